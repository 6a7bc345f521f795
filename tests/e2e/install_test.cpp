// `cmake --install` into a scratch prefix: both programs run from there (lumora finds the
// installed DVESA.VDR), both manual pages render without warnings and name every option
// --help lists, and the desktop entry is valid.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs a shell command; its exit status, with standard output and error in `out`.
int shell(const std::string& command, std::string& out) {
    out.clear();
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        int status = pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return -1;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string file_text(const fs::path& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// A page's roff source as a reader sees the words: font changes dropped, \- as -.
std::string plain_roff(const fs::path& page) {
    std::string text = std::regex_replace(file_text(page), std::regex(R"(\\f[BIRP])"), "");
    return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

// The option words (-b, -tauto, --far-heap ...) at the start of the lines of `help` that
// begin with two blanks and a dash, and each after a ", " on such a line.
std::set<std::string> listed_options(const std::string& help) {
    std::set<std::string> options;
    std::istringstream lines(help);
    const std::regex word(R"((?:^  |, |\.\.\. )(--?[a-z][a-z0-9-]*))");
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  -", 0) != 0) continue;
        line = line.substr(0, line.find("   ", 2));  // the explanation after the column gap
        for (std::sregex_iterator at(line.begin(), line.end(), word), end; at != end; ++at)
            options.insert((*at)[1]);
    }
    return options;
}

class Install : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(prefix_);
        std::string out;
        ASSERT_EQ(shell("'" + std::string(LUMORA_CMAKE_COMMAND) + "' --install '" + LUMORA_BINARY_DIR +
                            "' --prefix " + quoted(prefix_),
                        out),
                  0)
            << out;
    }
    void TearDown() override { fs::remove_all(prefix_); }
    const fs::path prefix_ = fs::temp_directory_path() / ("lumora_install_" + std::to_string(::getpid()));
};

TEST_F(Install, ProgramsRunFromThePrefixAndFindTheInstalledDriver) {
    for (const char* file :
         {"bin/lumora", "bin/deweave", "share/man/man1/lumora.1", "share/man/man1/deweave.1",
          "share/applications/lumora.desktop", "share/lumora/DVESA.VDR"})
        EXPECT_TRUE(fs::is_regular_file(prefix_ / file)) << file;
    const fs::path lumora = prefix_ / "bin/lumora";
    std::string out;
    EXPECT_EQ(shell(quoted(lumora) + " --version", out), 0);
    EXPECT_EQ(out.rfind("lumora ", 0), 0u) << out;
    EXPECT_EQ(shell(quoted(prefix_ / "bin/deweave") + " --version", out), 0);
    EXPECT_NE(out.find("deweave"), std::string::npos) << out;
    EXPECT_EQ(shell(quoted(prefix_ / "bin/deweave") + " </dev/null", out), 1);
    EXPECT_NE(out.find("Usage:  deweave [-n] infilename outfilename"), std::string::npos) << out;

    // The prefix is not the configured one, so the driver is found from the program's place;
    // -m16, a mode of the driver's, is valid only once it is loaded.
    const fs::path home = prefix_ / "home";
    EXPECT_EQ(
        shell("LUMORA_HOME=" + quoted(home) + " " + quoted(lumora) + " --display=none -m16 -vdvesa -q", out),
        0)
        << out;
    EXPECT_TRUE(fs::is_regular_file(home / "DVESA.VDR"));
}

TEST_F(Install, ManualPagesRenderCleanlyAndNameWhatHelpLists) {
    std::string lumora_help, deweave_help, out;
    ASSERT_EQ(shell(quoted(prefix_ / "bin/lumora") + " --help", lumora_help), 0);
    ASSERT_EQ(shell(quoted(prefix_ / "bin/deweave") + " --help", deweave_help), 0);
    struct Page {
        const char* name;
        const std::string& help;
        std::vector<std::string> sections;
    };
    const Page pages[] = {
        {"lumora.1",
         lumora_help,
         {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "HOST OPTIONS", "KEYS", "FILES", "EXIT STATUS",
          "EXAMPLES"}},
        {"deweave.1",
         deweave_help,
         {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "EXIT STATUS", "EXAMPLES"}},
    };
    const bool have_man = access("/usr/bin/man", X_OK) == 0;
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        const fs::path path = prefix_ / "share/man/man1" / page.name;
        ASSERT_TRUE(fs::exists(path));
        // Every warning groff has (unknown macros, fonts, escapes), not only man's default set.
        EXPECT_EQ(shell("groff -man -ww -z " + quoted(path), out), 0);
        EXPECT_EQ(out, "") << "groff warnings";
        if (have_man) {
            EXPECT_EQ(shell("MANWIDTH=80 man --warnings -l " + quoted(path) + " 2>&1 >/dev/null", out), 0);
            EXPECT_EQ(out, "") << "man warnings";
        }
        const std::string text = plain_roff(path);
        for (const std::string& section : page.sections)
            EXPECT_NE(text.find("\n.SH " + section + "\n"), std::string::npos) << section;
        for (const std::string& option : listed_options(page.help)) {
            const std::regex named("(^|[^a-z0-9-])" + option + "([^a-z0-9-]|$)");
            EXPECT_TRUE(std::regex_search(text, named)) << option << " is in --help but not in the page";
        }
    }
    // Every exit status deweave's usage lists has its entry in the page's EXIT STATUS.
    const std::string deweave_page = plain_roff(prefix_ / "share/man/man1/deweave.1");
    const std::string statuses = deweave_help.substr(deweave_help.find("Exit status:"));
    const std::regex status(R"((\d+) [a-z])");
    for (std::sregex_iterator at(statuses.begin(), statuses.end(), status), end; at != end; ++at)
        EXPECT_NE(deweave_page.find(".TP\n" + (*at)[1].str() + "\n"), std::string::npos)
            << "status " << (*at)[1];
}

TEST_F(Install, DesktopEntryOpensPicturesInTheWindow) {
    const fs::path desktop = prefix_ / "share/applications/lumora.desktop";
    ASSERT_TRUE(fs::exists(desktop));
    const std::string text = file_text(desktop);
    EXPECT_NE(text.find("\nExec=lumora --display=window "), std::string::npos) << text;
    EXPECT_NE(text.find(" %F\n"), std::string::npos) << text;
    for (const char* type : {"image/gif;", "image/tiff;", "image/x-pcx;"})
        EXPECT_NE(text.find(type), std::string::npos);
    std::string out;
    if (access("/usr/bin/desktop-file-validate", X_OK) == 0) {
        EXPECT_EQ(shell("desktop-file-validate " + quoted(desktop), out), 0) << out;
        EXPECT_EQ(out, "");
    }
}

}  // namespace
