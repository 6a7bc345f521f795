// Pictures in a terminal that speaks sixel: xterm as a VT340 on a virtual X screen runs
// lumora on a picture of 200 rows going from red to blue (62 colours once the VGA's DAC
// has them in 6 bits); a screenshot shows every one when the picture came as sixel, and
// a few when it came as half blocks.
#include <signal.h>

#include <chrono>
#include <thread>

#include "browser_run_fixture.h"

namespace {

class XtermRun : public BrowserRun {
  protected:
    void SetUp() override {
        BrowserRun::SetUp();
        if (access("/usr/bin/xterm", X_OK) != 0 || access("/usr/bin/Xvfb", X_OK) != 0 ||
            std::system("import -version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xterm, Xvfb or ImageMagick is not installed";
        ASSERT_EQ(shell("convert -size 320x200 'gradient:#FF0000-#0000FF' +dither -colors 256 PIC.GIF"), 0);
        // Xvfb picks a free display and writes its number.
        ASSERT_EQ(shell("(Xvfb -displayfd 1 -screen 0 640x400x24 -nolisten tcp >display 2>/dev/null & echo "
                        "$! >xvfb.pid)"),
                  0);
        for (int i = 0; i < 100 && display_.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::string text = read_file(dir_ / "display");
            if (!text.empty() && text.back() == '\n') display_ = ":" + text.substr(0, text.size() - 1);
        }
        ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
    }

    void TearDown() override {
        for (const char* name : {"xterm.pid", "xvfb.pid"}) {
            std::string pid = read_file(dir_ / name);
            if (!pid.empty()) kill(std::stoi(pid), SIGTERM);
        }
        BrowserRun::TearDown();
    }

    int shell(const std::string& command) {
        return std::system(("cd " + quoted(dir_.string()) + " && " + command).c_str());
    }

    // Distinct colours down one column through the picture, once the screen has settled.
    int colours_shown(const std::string& host_options) {
        shell("(DISPLAY=" + display_ +
              " xterm -ti vt340 -xrm 'XTerm*numColorRegisters: 256' -geometry 80x24+0+0 -e sh -c " +
              quoted("LUMORA_HOME=home TERM=xterm " + quoted(binary_dir() + "/lumora") +
                     " --display=terminal " + host_options + " -t43200 PIC.GIF") +
              " >/dev/null 2>&1 & echo $! >xterm.pid)");
        int last = -1;
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            shell("import -display " + display_ + " -window root shot.png 2>/dev/null");
            shell("convert shot.png -crop 1x290+200+4 +repage -format %k info: >count 2>/dev/null");
            std::string count = read_file(dir_ / "count");
            int n = count.empty() ? 0 : std::atoi(count.c_str());
            if (n > 1 && n == last) break;
            last = n;
        }
        kill(std::stoi(read_file(dir_ / "xterm.pid")), SIGTERM);
        return last;
    }

    std::string display_;
};

TEST_F(XtermRun, SixelWhenTheTerminalSaysSoHalfBlocksWhenForced) {
    // Asked, xterm lists sixel in its device attributes: every colour of the picture shows.
    EXPECT_GE(colours_shown(""), 55);
    // Half blocks: the sixteen colours of a plain xterm at most.
    EXPECT_LE(colours_shown("--terminal-graphics=blocks"), 16);
}

}  // namespace
