// `cmake --install` into a scratch prefix: both programs run from there, both manual pages
// render without warnings, and the desktop entry is valid.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

TEST(Install, ProgramsManualPagesAndDesktopEntryInTheirPlaces) {
    const fs::path prefix = fs::temp_directory_path() / ("lumora_install_" + std::to_string(::getpid()));
    fs::remove_all(prefix);
    std::string out;
    ASSERT_EQ(shell(std::string("'") + LUMORA_CMAKE_COMMAND + "' --install '" + LUMORA_BINARY_DIR +
                        "' --prefix '" + prefix.string() + "'",
                    out),
              0)
        << out;

    EXPECT_EQ(shell("'" + (prefix / "bin/lumora").string() + "' --version", out), 0);
    EXPECT_EQ(out.rfind("lumora ", 0), 0u) << out;
    EXPECT_EQ(shell("'" + (prefix / "bin/deweave").string() + "' --version", out), 0);
    EXPECT_NE(out.find("deweave"), std::string::npos) << out;

    if (access("/usr/bin/man", X_OK) == 0) {
        for (const char* page : {"lumora.1", "deweave.1"}) {
            SCOPED_TRACE(page);
            const fs::path path = prefix / "share/man/man1" / page;
            ASSERT_TRUE(fs::exists(path));
            // Warnings go to standard error, which is kept apart here.
            EXPECT_EQ(shell("MANWIDTH=80 man --warnings -l '" + path.string() + "' 2>&1 >/dev/null", out), 0);
            EXPECT_EQ(out, "") << "groff warnings";
            EXPECT_EQ(shell("MANWIDTH=80 man -l '" + path.string() + "'", out), 0);
            for (const char* section : {"NAME", "SYNOPSIS", "OPTIONS", "EXIT STATUS", "EXAMPLES"})
                EXPECT_NE(out.find(section), std::string::npos) << section;
        }
    }

    const fs::path desktop = prefix / "share/applications/lumora.desktop";
    ASSERT_TRUE(fs::exists(desktop));
    if (access("/usr/bin/desktop-file-validate", X_OK) == 0) {
        EXPECT_EQ(shell("desktop-file-validate '" + desktop.string() + "'", out), 0) << out;
        EXPECT_EQ(out, "");
    }
    fs::remove_all(prefix);
}

}  // namespace
