// A terminal for end-to-end runs of the terminal front end: a detached tmux session on a
// server of its own, whose pane is read back as text, with colours when asked.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

class TmuxSession {
  public:
    TmuxSession() = default;
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;
    ~TmuxSession() {
        if (!socket_.empty()) command("kill-server");
    }

    static bool available() { return access("/usr/bin/tmux", X_OK) == 0; }

    // Runs `shell` (a sh command line) in a pane of columns x rows, on a new server each
    // time: a server just killed may still be shutting down.
    void start(const std::string& shell, int columns, int rows) {
        if (!socket_.empty()) command("kill-server");
        static int servers = 0;
        socket_ = "lumora_e2e_" + std::to_string(::getpid()) + "_" + std::to_string(++servers) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        command("new-session -d -s t -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " " +
                quoted(shell));
    }

    // A tmux command on this server; what it printed.
    std::string command(const std::string& arguments) {
        std::string out;
        std::string line = "tmux -L " + socket_ + " " + arguments + " 2>/dev/null";
        if (FILE* p = popen(line.c_str(), "r")) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
            pclose(p);
        }
        return out;
    }

    // Keys as tmux names them ("Down Down Down", "C-c"), all sent in one write.
    void send_keys(const std::string& keys) { command("send-keys -t t " + keys); }

    std::string pane(bool escapes = false) {
        return command(std::string("capture-pane -p ") + (escapes ? "-e " : "") + "-t t");
    }

    // The pane, polled for up to ten seconds until it holds `wanted`.
    std::string wait_for(const std::string& wanted, bool escapes = false) {
        std::string text;
        for (int i = 0; i < 100; ++i) {
            text = pane(escapes);
            if (text.find(wanted) != std::string::npos) break;
            usleep(100000);
        }
        return text;
    }

    bool alternate_screen() { return command("display -p -t t '#{alternate_on}'") == "1\n"; }

    static std::string quoted(const std::string& s) {
        std::string out = "'";
        for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }

  private:
    std::string socket_;
};
