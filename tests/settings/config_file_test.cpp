// The configuration file: reading it line by line (one option word a line, refused lines
// reported), writing the record in the option table's order, and a save that never leaves a
// broken file behind.
#include "settings/config_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/program_directory.h"
#include "common/text_screen.h"
#include "pc/clock.h"
#include "settings/options.h"
#include "settings/settings.h"
#include "video/bios_services.h"
#include "video/video_mode.h"

namespace {

// The fixture derives from `DirectoryTest`. Its files are written into `directory`, which the
// program sees as drive L:, as the saved file name in the failed-save test shows.
class ConfigFileTest : public DirectoryTest {
  protected:
    // Reads `content` as LUMORX.CFG from a fresh record on a cleared screen.
    void read(const std::string& content) {
        write_host_file("LUMORX.CFG", content);
        // The record is reset after the file is written and before reading, so each case is
        // compared against defaults and not against the previous case's result.
        // `set_video_mode(3)` gives the empty screen that `screen_text()` is checked against.
        reset_settings();
        set_video_mode(3);
        read_config_file();
    }
    std::vector<std::string> saved_lines() {
        std::vector<std::string> lines;
        std::stringstream in(read_host_file("LUMORX.CFG"));
        // The text is split on LF only, and each line must end in CR, which is then removed so
        // tests compare bare words. A file ending in CR LF gives no empty last element, but a
        // final line without an ending would fail the check.
        for (std::string line; std::getline(in, line, '\n');) {
            EXPECT_TRUE(!line.empty() && line.back() == '\r') << line << ": lines end in CR LF";
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    // A refused word fails the test at once with the word named. `quit` is set up but never
    // checked.
    void apply(const char* word) {
        uint16_t error = 0, quit = 0;
        apply_option(word, error, quit);
        ASSERT_EQ(error, 0) << word;
    }
};

struct ReadCase {
    const char* content;
    // `field` picks one member to check per case, so the same file content can appear twice to
    // check two fields.
    uint16_t Settings::*field;
    uint16_t expected;
    const char* screen;  // what the reading wrote
};

TEST_F(ConfigFileTest, EachLineIsOneOptionWordAndARefusedLineIsReportedAndPassed) {
    // The 120-character line is checked below: only its first 89 characters are applied, giving 86
    // uppercased letters, and the next line, "-ds2", is still read.
    const std::string long_line = "-dm" + std::string(117, 'a');  // 120 characters
    const ReadCase cases[] = {
        {"-b150\r\n", &Settings::brightness_percent, 150, ""},
        {"-b150 -bc90\r\n", &Settings::contrast_gamma, 100, ""},  // the rest of the line is the value's
        {"-b150 -bc90\r\n", &Settings::brightness_percent, 150, ""},
        {"  -fd5  \r\n", &Settings::display_dither, 5, ""},
        {"\r\n   \r\n\r\n-s4", &Settings::prescale_mode, 4, ""},  // blank lines, no end on the last
        {"-zp50\n-zf300\n", &Settings::zoom_factor_percent, 300, ""},  // LF alone
        {"; comment\r\n-b120\r\n", &Settings::brightness_percent, 120, "Error in Config File: ; comment"},
        {"-b0\r\n-fd3\r\n", &Settings::display_dither, 3, "-b0: should be 1 to 25500\nError in Config File: -b0"},
        {"-zz\r\n-zp40\r\n", &Settings::pan_percent, 40, "-zz: invalid option\nError in Config File: -zz"},
        {"-q\r\n-b130\r\n", &Settings::brightness_percent, 130, ""},  // quit has no effect here
        {"-s2\r\n\x1A-s3\r\n", &Settings::prescale_mode, 2, ""},       // Ctrl-Z ends a text file
    };
    for (const ReadCase& c : cases) {
        uint64_t before = pc::clock_elapsed();
        read(c.content);
        EXPECT_EQ(settings.*c.field, c.expected) << c.content;
        EXPECT_EQ(screen_text(), c.screen) << c.content;
        // A refused line must cost at least 200 clock units, while a file with no refused lines
        // must read in less. That makes the pause, and not just the message, part of what is
        // checked.
        bool reported = c.screen[0] != 0;
        EXPECT_EQ(pc::clock_elapsed() - before >= 200, reported) << c.content << ": two seconds per refused line";
    }

    read(long_line + "\r\n-ds2\r\n");
    EXPECT_EQ(std::string(settings.browse_path), std::string(86, 'A')) << "cut to 89 characters";
    EXPECT_EQ(settings.sort_order, 2);

    read("-dcc:\\my pics\\\r\n");
    EXPECT_STREQ(settings.file_directory, "C:\\MY PICS\\") << "blanks inside a line belong to the value";
}

// With no file present, reading leaves the record equal to a value-initialised `Settings` and
// writes nothing.
TEST_F(ConfigFileTest, NoFileIsNotAnError) {
    std::filesystem::remove(directory + "/LUMORX.CFG");
    reset_settings();
    set_video_mode(3);
    read_config_file();
    EXPECT_EQ(settings, Settings{});
    EXPECT_EQ(screen_text(), "");
}

// Forty-three lines, one per table entry. Yes/no values are saved as y or n, and empty strings as
// the bare option letters, for example "-dc" and "-dm".
TEST_F(ConfigFileTest, DefaultsAreSavedInTheTablesOrderWithItsValueForms) {
    save_config_file();
    const std::vector<std::string> expected = {
        "-b100", "-bc100", "-by",   "-dc",    "-dd0",    "-dl0",  "-dm",   "-ds1",  "-edry", "-fd2",  "-fp3",
        "-ibn",  "-idn",   "-igy",  "-iin",   "-kd18",   "-kg3",  "-km75", "-ko23", "-m0",   "-mc",   "-p1",
        "-pcn",  "-pdlpt1:", "-pfy", "-pl100", "-pt100", "-px640", "-py400", "-s1", "-sx100", "-sy100", "-t20",
        "-tauto", "-ul0", "-vdvesa", "-wcy", "-wox0",  "-woy0",  "-wx0",  "-wy0",  "-zf200", "-zp12",
    };
    EXPECT_EQ(saved_lines(), expected);
    EXPECT_NE(screen_text().find(" Saved"), std::string::npos);
}

TEST_F(ConfigFileTest, ModeMarksAreSavedInEntryOrderAfterTheVideoMode) {
    apply("-me11");
    apply("-md3");
    apply("-mx");
    apply("-tpcx");
    apply("-bn");
    save_config_file();
    std::vector<std::string> lines = saved_lines();
    // `at` returns `lines.size()` for a missing line, so the `ASSERT_LT` stops the test before a
    // missing mark could make the adjacency checks pass by accident.
    auto at = [&](const char* line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    ASSERT_LT(at("-md3"), lines.size());
    // -me11 was applied before -md3, yet it is saved after it, so marks follow table entry order.
    // "-bn" takes the place of "-by" directly after "-bc100".
    EXPECT_EQ(at("-m0") + 1, at("-md3"));
    EXPECT_EQ(at("-md3") + 1, at("-me11"));
    EXPECT_EQ(at("-me11") + 1, at("-mx"));
    EXPECT_EQ(at("-t20") + 1, at("-tpcx"));
    EXPECT_EQ(at("-bc100") + 1, at("-bn"));
}

TEST_F(ConfigFileTest, ASavedFileReadAtTheNextStartGivesTheSameRecord) {
    for (const char* word : {"-b150", "-bc0", "-bn", "-dcc:\\my pics\\", "-dd1", "-dl2", "-dmd:\\art\\*.pcx", "-ds3",
                             "-edry", "-fd8", "-fp1", "-iby", "-idy", "-ign", "-iiy", "-kd7", "-kg14", "-km112",
                             "-ko31", "-m7", "-md3", "-me11", "-mn", "-p14", "-pcy", "-pdcom2:", "-pfn", "-pl0",
                             "-pt32767", "-px0", "-py0", "-s6", "-sx999", "-sy1", "-t43200", "-ttxt", "-ul1", "-v",
                             "-wcn", "-wox20", "-woy30", "-wx300", "-wy200", "-zf101", "-zp100"})
        apply(word);
    const Settings before = settings;
    // The copy has `video_mode_entries + 1` slots because the table is used from entry 1. The loop
    // below compares entries 1 to `video_mode_entries` and skips slot 0.
    VideoMode marks_before[video_mode_entries + 1];
    std::copy(std::begin(video_mode_table), std::end(video_mode_table), marks_before);
    save_config_file();

    // The next start: a fresh record, the start-up colours, then the file.
    reset_settings();
    // `video_startup` stands in for the next start of the program, in place of `set_video_mode`,
    // before the file is read back.
    video_startup();
    read_config_file();
    EXPECT_EQ(settings, before);
    for (uint16_t entry = 1; entry <= video_mode_entries; ++entry)
        EXPECT_EQ(video_mode_table[entry].mode_user_choice, marks_before[entry].mode_user_choice) << entry;
    EXPECT_EQ(screen_text().find("Error in Config File"), std::string::npos) << screen_text();
}

TEST_F(ConfigFileTest, AFailedSaveKeepsTheOldFileWhole) {
    write_host_file("LUMORX.CFG", "-b150\r\n");
    // The new file cannot be written beside it.
    std::filesystem::create_directory(directory + "/LUMORX.$$$");
    set_video_mode(3);
    save_config_file();
    EXPECT_EQ(read_host_file("LUMORX.CFG"), "-b150\r\n");
    // The message starts on a new line, and the old file is left byte for byte unchanged.
    EXPECT_EQ(screen_text(), "\nError saving Configuration File: L:\\LUMORX.CFG");
    std::filesystem::remove(directory + "/LUMORX.$$$");

    // A saved file replaces the old one and leaves nothing else behind.
    save_config_file();
    EXPECT_EQ(saved_lines().front(), "-b100");
    // After a successful save, the directory must hold only the configuration file, with no
    // temporary file left behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"LUMORX.CFG"});
}

}  // namespace
