// The terminal front end as a person at a Linux terminal meets it, inside tmux: keys typed
// in a burst, Ctrl-C, and what is left on the terminal when the run ends.
#include <string>
#include <vector>

#include "browser_run_fixture.h"
#include "tmux_session.h"

namespace {

// 20 pictures PIC01..PIC20 in pics/; picture i is (10 + i) x (5 + i), so that the Info
// command tells which entry the cursor is on.
class TerminalBrowser : public BrowserRun {
  protected:
    void SetUp() override {
        BrowserRun::SetUp();
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        std::filesystem::create_directories(dir_ / "pics");
        for (int i = 1; i <= 20; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "pics/PIC%02d.GIF", i);
            make_gif(name, 10 + i, 5 + i, rgb(200, 0, 0));
        }
    }

    // Starts lumora in the terminal with `arguments`; the shell then prints the exit status
    // and whether the terminal is back in its cooked mode.
    void start(const std::string& arguments) {
        tmux_.start("cd " + quoted(dir_.string()) + " && LUMORA_HOME=home TERM=xterm-256color " +
                        quoted(binary_dir() + "/lumora") + " --display=terminal " + arguments +
                        "; echo EXIT=$?; stty -a | grep -o -w -e '-\\?icanon' -e '-\\?echo' | tr '\\n' ' '; "
                        "echo; sleep 60",
                    80, 25);
    }

    TmuxSession tmux_;
};

TEST_F(TerminalBrowser, ABurstOfKeysMovesOneEntryPerKey) {
    // The browser empties the keyboard buffer before each key it reads; three Downs that
    // reach the terminal in one write must still move the cursor three entries.
    start("-dmpics");
    std::string pane = tmux_.wait_for("PIC20");
    ASSERT_NE(pane.find("PIC20"), std::string::npos) << pane;
    tmux_.send_keys("Down Down Down");
    usleep(1000000);
    tmux_.send_keys("i");
    pane = tmux_.wait_for("x16");
    EXPECT_NE(pane.find("14x9x16"), std::string::npos) << "Info on entry 4\n" << pane;
    tmux_.send_keys("q");
    pane = tmux_.wait_for("EXIT=");
    EXPECT_NE(pane.find("EXIT=0"), std::string::npos) << pane;
}

TEST_F(TerminalBrowser, CtrlCEndsTheRunWith130AndGivesTheTerminalBack) {
    // Ctrl-C in the browser and while a picture is shown; Ctrl-Z and Ctrl-\ before it are
    // the program's keys (no signal stops or kills the run).
    struct Case {
        const char* arguments;
        const char* wait_for;  // on the screen before the keys are typed
    } cases[] = {{"-dmpics", "PIC20"}, {"-rn -t43200 pics/PIC05.GIF", "\xe2\x96\x80"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        start(c.arguments);
        std::string pane = tmux_.wait_for(c.wait_for);
        ASSERT_NE(pane.find(c.wait_for), std::string::npos) << pane;
        tmux_.send_keys("C-z 'C-\\'");
        usleep(500000);
        EXPECT_EQ(tmux_.pane().find("EXIT="), std::string::npos) << "Ctrl-Z and Ctrl-\\ are keys";
        tmux_.send_keys("C-c");
        pane = tmux_.wait_for("EXIT=");
        EXPECT_NE(pane.find("EXIT=130"), std::string::npos) << pane;
        pane = tmux_.wait_for("icanon");
        EXPECT_NE(pane.find("icanon echo"), std::string::npos) << "cooked mode and echo again\n" << pane;
        EXPECT_FALSE(tmux_.alternate_screen());
    }
}

}  // namespace

namespace {

class TerminalMessages : public TerminalBrowser {};

TEST_F(TerminalMessages, TheLastMessageIsLeftOnTheTerminal) {
    // The program shows a message, pauses, clears the screen and ends: the message stays.
    // A screen that a key answered (the browser left with Q) is not left behind.
    make_text("BAD.TIF", std::string("II*\0garbage", 11));
    struct Case {
        const char* arguments;
        const char* left;  // on the terminal after the run; empty: nothing
        const char* keys;  // typed once the screen shows `wait_for`
        const char* wait_for;
        int status;
    } cases[] = {
        {"nosuch.gif", "Cannot find file nosuch.gif", "", "", 3},
        {"-rn BAD.TIF", "BAD.TIF", "", "", 0},
        {"-dmpics", "", "q", "PIC20", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        start(c.arguments);
        if (*c.keys) {
            tmux_.wait_for(c.wait_for);
            tmux_.send_keys(c.keys);
        }
        std::string pane = tmux_.wait_for("EXIT=");
        EXPECT_NE(pane.find("EXIT=" + std::to_string(c.status)), std::string::npos) << pane;
        std::string before_exit = pane.substr(0, pane.find("EXIT="));
        if (*c.left) {
            EXPECT_NE(before_exit.find(c.left), std::string::npos) << pane;
        } else {
            EXPECT_EQ(before_exit.find_first_not_of(" \n"), std::string::npos) << pane;
        }
    }
}

}  // namespace
