/*
 * Tests the line reader and the configuration, print and script file slots on a fresh host
 * directory that is drive L:. The helper lines_of writes bytes to a host file, opens it by its DOS
 * path and collects each line read_line returns until it returns null. The configuration slot is
 * written with text and read back line by line. The print slot is checked to store bytes
 * unchanged, and the script slot is read to its end and rewound.
 */
#include "run/line_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/program_directory.h"

namespace {

class LineFileTest : public DosDriveTest {
  protected:
    // Every line read_line gives for the file's bytes, with `capacity`.
    std::vector<std::string> lines_of(const std::string& bytes, uint16_t capacity = 90) {
        write_host_file("LINES.TXT", bytes);
        LineStream* stream = open_line_stream("L:\\LINES.TXT", "r");
        EXPECT_NE(stream, nullptr);
        std::vector<std::string> lines;
        if (stream == nullptr) return lines;
        char buffer[300];
        // The guard stops after 100 lines, so a read_line that never returns null ends the loop
        // instead of hanging the test; the 300-byte buffer is larger than any capacity used here.
        for (int guard = 0; guard < 100 && read_line(buffer, capacity, stream) != nullptr; ++guard)
            lines.push_back(buffer);
        close_line_stream(stream);
        return lines;
    }
};

TEST_F(LineFileTest, LineEndsAndTheLastLine) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(lines_of("one\r\ntwo\r\n"), (Lines{"one", "two"}));  // no extra empty line
    EXPECT_EQ(lines_of("one\r\ntwo"), (Lines{"one", "two"}));      // no final line feed
    EXPECT_EQ(lines_of("one\ntwo\n"), (Lines{"one", "two"}));
    EXPECT_EQ(lines_of("\r\n"), (Lines{""}));  // CR LF alone is an empty line
    EXPECT_EQ(lines_of("a\r\n\r\nb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(lines_of(""), (Lines{}));
    // The lone CR between a and b is dropped without ending the line, so the two letters join.
    EXPECT_EQ(lines_of("a\rb\r\n"), (Lines{"ab"}));       // a lone CR is skipped too
    EXPECT_EQ(lines_of("a\r\n\x1A junk"), (Lines{"a"}));  // Ctrl-Z ends a text file
}

TEST_F(LineFileTest, ALongLineKeepsItsStartAndTheNextReadGivesTheNextLine) {
    std::string long_line;
    for (int i = 0; i < 200; ++i) long_line += char('a' + i % 26);
    // With capacity 90 the first line keeps 89 characters, leaving one byte for the terminator;
    // the other 111 of the 200 are passed over rather than returned as a second line.
    auto lines = lines_of(long_line + "\r\nnext\r\n", 90);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], long_line.substr(0, 89));
    EXPECT_EQ(lines[1], "next");
}

TEST_F(LineFileTest, ConfigurationSlotReadsAndWrites) {
    ASSERT_TRUE(open_config_file("L:\\LUMORX.CFG", "w"));
    write_config_text("-b120\n");
    write_config_text("-dmC:\\PICS\\*.GIF\n");
    close_config_file();
    // Each "\n" given to write_config_text lands on disk as CR LF.
    EXPECT_EQ(read_host_file("LUMORX.CFG"), "-b120\r\n-dmC:\\PICS\\*.GIF\r\n");

    ASSERT_TRUE(open_config_file("L:\\LUMORX.CFG", "r"));
    char line[90];
    // read_config_line returns 1 for each line it delivers, without the CR LF, and 0 at the end of
    // the file.
    ASSERT_EQ(read_config_line(line, sizeof line), 1);
    EXPECT_STREQ(line, "-b120");
    ASSERT_EQ(read_config_line(line, sizeof line), 1);
    EXPECT_STREQ(line, "-dmC:\\PICS\\*.GIF");
    EXPECT_EQ(read_config_line(line, sizeof line), 0);
    close_config_file();
    // A failed open leaves no file in the slot, and reading from it then returns 0 rather than a
    // line.
    EXPECT_FALSE(open_config_file("L:\\MISSING.CFG", "r"));
    EXPECT_EQ(read_config_line(line, sizeof line), 0);
}

TEST_F(LineFileTest, PrintFileIsBinary) {
    ASSERT_TRUE(open_print_file("L:\\OUT.PRN", "wb"));
    // LF, NUL, 0xFF and CR are all stored as given; no CR is added before the LF.
    for (int byte : {0x1B, int('@'), int('\n'), 0x00, 0xFF, int('\r')}) put_print_byte(uint8_t(byte));
    close_print_file();
    EXPECT_EQ(read_host_file("OUT.PRN"), std::string("\x1B@\n\x00\xFF\r", 6));
}

TEST_F(LineFileTest, ScriptRewindStartsAgainAtTheFirstLine) {
    write_host_file("SHOW.SCR", "first\r\nsecond\r\n");
    ASSERT_TRUE(open_script_file("L:\\SHOW.SCR"));
    char line[90];
    ASSERT_NE(read_line(line, sizeof line, script_stream), nullptr);
    ASSERT_NE(read_line(line, sizeof line, script_stream), nullptr);
    EXPECT_EQ(read_line(line, sizeof line, script_stream), nullptr);
    // The line number is set to 2 here so that the check below shows rewind_script resets it to 0
    // along with the read position.
    script_line_number = 2;
    rewind_script();
    EXPECT_EQ(script_line_number, 0);
    ASSERT_NE(read_line(line, sizeof line, script_stream), nullptr);
    EXPECT_STREQ(line, "first");
    close_script_file();
}

}  // namespace
