// End-to-end runs of the built lumora with --display=none, each in its own temporary
// directory (with its own program directory, so no user configuration is read).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A non-empty LUMORA_BINARY_DIR in the environment wins; an unset or empty one falls back to the
// directory compiled into the test.
std::string binary_dir() {
    const char* dir = std::getenv("LUMORA_BINARY_DIR");
    return dir && *dir ? dir : LUMORA_BINARY_DIR;
}

// Reads the whole file in binary mode; a file that cannot be opened gives an empty string, which
// the tests then see as missing output.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Wraps `s` in single quotes for the shell, turning each embedded quote into '\'' (close, escaped
// quote, reopen): it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class LumoraRun : public testing::Test {
  protected:
    // The process id and the test's name keep every test's directory apart, and the first
    // remove_all clears what an earlier run with the same name left behind.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lumora_e2e_" + std::to_string(::getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "home");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs lumora with `arguments` in the test's directory; returns the exit status.
    int run(const std::vector<std::string>& arguments) {
        // The cd makes relative outputs such as s.png and out.txt land in dir_, and LUMORA_HOME
        // points the program at the test's own home directory.
        std::string command = "cd " + quoted(dir_.string()) +
                              " && LUMORA_HOME=" + quoted((dir_ / "home").string()) + " " +
                              quoted(binary_dir() + "/lumora");
        for (const std::string& a : arguments) command += " " + quoted(a);
        // Standard input from /dev/null means no key can arrive from the terminal; the two output
        // files are read back into out_ and err_ after the run.
        command += " </dev/null >out.txt 2>err.txt";
        int status = std::system(command.c_str());
        out_ = read_file(dir_ / "out.txt");
        err_ = read_file(dir_ / "err.txt");
        // A run ended by a signal reports -1, so it never matches an expected exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
    std::string out_, err_;
};

// Width and height from a PNG's IHDR chunk.
bool png_size(const std::string& png, int& width, int& height) {
    // The 8-byte signature, the 4-byte chunk length and the 4-byte IHDR type come first, so width
    // sits at offset 16 and height at 20; fewer than 24 bytes cannot hold both.
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || png.compare(12, 4, "IHDR") != 0)
        return false;
    // Each byte goes through uint8_t so that a byte of 80h or more is not sign-extended before
    // shifting.
    auto be32 = [&](size_t at) {
        return int(uint8_t(png[at])) << 24 | int(uint8_t(png[at + 1])) << 16 |
               int(uint8_t(png[at + 2])) << 8 | int(uint8_t(png[at + 3]));
    };
    width = be32(16);
    height = be32(20);
    return true;
}

TEST_F(LumoraRun, SnapWritesPictureAndTextOfTheStartScreen) {
    int status = run({"--display=none", "--keys={snap s}"});
    EXPECT_EQ(status, 124) << err_;  // the browser then waits for a key nobody types
    std::string png = read_file(dir_ / "s.png");
    int width = 0, height = 0;
    ASSERT_TRUE(png_size(png, width, height));
    EXPECT_EQ(width, 720);  // VGA text mode
    EXPECT_EQ(height, 400);
    std::string text = read_file(dir_ / "s.txt");
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines.size(), 25u);
    // True only if the text holds some character other than spaces and newlines.
    EXPECT_FALSE(text.find_first_not_of(" \n") == std::string::npos) << "the start screen shows something";
}

TEST_F(LumoraRun, UsedUpScriptEndsWith124) {
    EXPECT_EQ(run({"--display=none", "--keys="}), 124);
    EXPECT_NE(err_.find("key script used up"), std::string::npos) << err_;
    // With no --keys at all the script counts as empty and ends the same way.
    EXPECT_EQ(run({"--display=none"}), 124);
    EXPECT_NE(err_.find("key script used up"), std::string::npos) << err_;
}

TEST_F(LumoraRun, SnapOnExit) {
    run({"--display=none", "--snap-on-exit=last"});
    int width = 0, height = 0;
    EXPECT_TRUE(png_size(read_file(dir_ / "last.png"), width, height));
}

TEST_F(LumoraRun, BadHostOptionExits2WithAMessage) {
    EXPECT_EQ(run({"--display=tv"}), 2);
    EXPECT_EQ(err_, "lumora: --display=tv: should be window, terminal or none\n");
    EXPECT_EQ(run({"--frobnicate", "x.gif"}), 2);
    EXPECT_EQ(err_, "lumora: --frobnicate: unknown host option (try --help)\n");
    EXPECT_EQ(run({"--keys={Nope}"}), 2);
    EXPECT_EQ(err_, "lumora: key script: unknown key {Nope}\n");
}

TEST_F(LumoraRun, HelpAndVersion) {
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out_.find("--display=window|terminal|none"), std::string::npos);
    // The program's options come from the option table, ranges included.
    EXPECT_NE(out_.find("  -zf n          zoom step, percent (101 to 400)\n"), std::string::npos) << out_;
    EXPECT_NE(out_.find("  -by, -bn "), std::string::npos) << out_;
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_EQ(out_.rfind("lumora ", 0), 0u);
}

TEST_F(LumoraRun, WindowWithoutADisplayEndsAtOnceWithAMessage) {
    // Not some other video driver running the program where nobody sees it.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    // std::system passes the environment changed above to the child; status 2 shows the program
    // stops before running any of the script's keys.
    EXPECT_EQ(run({"--display=window", "--keys={wait 100}{Esc}", "nosuch.gif"}), 2);
    EXPECT_EQ(err_,
              "lumora: --display=window: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
              "use --display=terminal or --display=none\n");
}

TEST_F(LumoraRun, TerminalFrontEndNeedsATerminal) {
    EXPECT_EQ(run({"--display=terminal"}), 2);
    EXPECT_NE(err_.find("needs a terminal"), std::string::npos);
}

}  // namespace
