#include "run/slideshow.h"

#include <string>

#include "common/program_directory.h"
#include "common/text_screen.h"
#include "common/typed_keys.h"
#include "pc/clock.h"
#include "pc/display.h"
#include "run/file_list.h"
#include "run/line_files.h"
#include "settings/settings.h"
#include "viewer/viewer_loop.h"

namespace {

class SlideshowTest : public DirectoryTest {
  protected:
    void TearDown() override {
        stop_typing();
        close_script_file();
        DirectoryTest::TearDown();
    }
    void write_script(const std::string& text) {
        std::ofstream out(directory + "/SHOW.TXT", std::ios::binary);
        out << text;
    }
    uint16_t run(const char* name = "L:\\SHOW.TXT") {
        uint16_t status = 99;
        run_slideshow(name, status);
        return status;
    }
};

TEST_F(SlideshowTest, StatusesAndTheirMessages) {
    struct Case {
        const char* script;  // nullptr: no script file
        const char* name;
        uint16_t status;
        const char* message;
    } cases[] = {
        {nullptr, "", 12, "No slideshow file specified"},
        {nullptr, "L:\\NOSUCH.TXT", 13, "Error in file L:\\NOSUCH.TXT"},
        {"; settings\r\n-b150\r\n-zz\r\n", "L:\\SHOW.TXT", 14, "Error on line 3 of L:\\SHOW.TXT"},
        {":g nowhere\r\n", "L:\\SHOW.TXT", 15, "nowhere : Label not found"},
        {"::a\r\n:g A_label_longer_than_nineteen\r\n", "L:\\SHOW.TXT", 15,
         "A_label_longer_than : Label not found"},
    };
    for (const auto& c : cases) {
        SetUp();
        if (c.script) write_script(c.script);
        EXPECT_EQ(run(c.name), c.status) << c.name;
        EXPECT_EQ(screen_row(0), c.message) << c.name;
    }
}

TEST_F(SlideshowTest, TheOptionErrorNamesItsLine) {
    write_script("-b150\r\n\r\n-b0 x.gif\r\n");
    EXPECT_EQ(run(), 14);
    // The parser's own message comes first; the text screen then starts afresh.
    EXPECT_EQ(screen_row(0), "Error on line 3 of L:\\SHOW.TXT");
}

TEST_F(SlideshowTest, AScriptThatShowsNothingEnds) {
    // Settings lines, comments, labels, a jump and a capital-G line (not a jump): the script
    // reaches its end without a picture and the show is over.
    write_script("; brightness first\r\n-b150 ; a comment\r\n::START\r\n:G start\r\n-b140\r\n:gnothing\r\n");
    // ":gnothing" has no blank: its label is empty and no label line can match it.
    EXPECT_EQ(run(), 15);
    write_script("-b150 ; a comment\r\n::START\r\n:G start\r\n-bc130\r\n");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(settings.brightness_percent, 150);
    EXPECT_EQ(settings.contrast_gamma, 130);
}

TEST_F(SlideshowTest, AJumpLoopThatShowsNothingEnds) {
    write_script("::TOP\r\n-b120\r\n:g top\r\n");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(settings.brightness_percent, 120);
}

// A print line whose printer is missing says so and pauses, and the script goes on.
TEST_F(SlideshowTest, APrintLineThatCannotPrintSaysSo) {
    write_script("-rty -pdLPT2 not printed\r\n-b120\r\n-q\r\n");
    const uint64_t start = pc::clock_elapsed();
    EXPECT_EQ(run(), 0);
    EXPECT_NE(screen_text().find("Error writing to print device"), std::string::npos) << screen_text();
    EXPECT_GE(pc::clock_elapsed() - start, 200u) << "two seconds to read it";
    EXPECT_EQ(settings.brightness_percent, 120);
}

TEST_F(SlideshowTest, QuitEndsTheScript) {
    write_script("-b120\r\n-q\r\n-b0\r\n");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(settings.brightness_percent, 120);
}

TEST_F(SlideshowTest, ReadingLines) {
    write_script("  -b150 x.gif ; shown at 150  \r\n;only a comment\r\n\r\n::Start\r\n");
    ASSERT_TRUE(open_script_file("L:\\SHOW.TXT"));
    char line[90];
    const char* expected[] = {"-b150 x.gif", "", "", "::Start"};
    for (uint16_t i = 0; i < 4; ++i) {
        show_named_files = 1;
        ASSERT_EQ(read_script_line(line), 1);
        EXPECT_STREQ(line, expected[i]);
        EXPECT_EQ(script_line_number, i + 1);
        EXPECT_EQ(show_named_files, 0);
    }
    EXPECT_EQ(read_script_line(line), 0);
}

TEST_F(SlideshowTest, LabelsMatchInAnyCase) {
    write_script("a.gif\r\n::start\r\nb.gif\r\n::START2\r\n");
    ASSERT_TRUE(open_script_file("L:\\SHOW.TXT"));
    EXPECT_EQ(find_label("Start2"), 1);
    EXPECT_EQ(script_line_number, 4);
    EXPECT_EQ(find_label("START"), 1);
    EXPECT_EQ(script_line_number, 2);
    char line[90];
    read_script_line(line);
    EXPECT_STREQ(line, "b.gif");
}

TEST_F(SlideshowTest, SteppingBackAppliesTheEarlierLinesAgain) {
    write_script("-b150\r\na*.gif\r\n-rm5 hello\r\n-b120\r\n-b90 b.gif\r\n");
    ASSERT_TRUE(open_script_file("L:\\SHOW.TXT"));
    last_show_line = 5;
    settings.brightness_percent = 90;
    step_back();
    // Lines 1-4 again: the brightness of line 4, the picture line 2 remembered (the
    // message line 3 does not count), and line 5 next, from its last picture.
    EXPECT_EQ(settings.brightness_percent, 120);
    EXPECT_EQ(last_show_line, 2);
    EXPECT_EQ(start_at_last, 1);
    char line[90];
    read_script_line(line);
    EXPECT_EQ(script_line_number, 5);
    step_back();
    step_back();  // no line before 2 showed pictures: back to the top
    EXPECT_EQ(last_show_line, 0);
    EXPECT_EQ(start_at_last, 0);
    EXPECT_EQ(script_line_number, 0);
}

class FileListTest : public SlideshowTest {};

TEST_F(FileListTest, AnEmptyListIsStatusTwo) {
    const char* key_text = "";
    uint16_t key_result = 0, status = 0;
    show_file_list(key_text, key_result, status, "   ", 0);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(screen_row(0), "No file specified");
}

TEST_F(FileListTest, AWordWithoutMatchesIsStatusThree) {
    const char* key_text = "";
    uint16_t key_result = 0, status = 0;
    type_when_asked("");
    show_file_list(key_text, key_result, status, "L:\\NONE.GIF", 0);
    EXPECT_EQ(status, 3);
}

TEST_F(FileListTest, AMessageLineWaitsForAKey) {
    struct Case {
        const char* keys;
        uint16_t key_result;
    } cases[] = {
        {"", key_result_next},  // the timeout
        {"x", key_result_next},          {"{Esc}", key_result_stop},
        {"{PgUp}", key_result_previous}, {"{Bksp}", key_result_previous},
    };
    for (const auto& c : cases) {
        SetUp();
        settings.timeout_seconds = 3;
        message_position = 9;
        type_when_asked(c.keys);
        const char* key_text = "";
        uint16_t key_result = 0, status = 7;
        show_file_list(key_text, key_result, status, "Hello there", 0);
        EXPECT_EQ(key_result, c.key_result) << c.keys;
        EXPECT_EQ(status, 7) << c.keys;  // a message line leaves the status alone
        // No picture is on the screen yet: the text goes on the text screen.
        EXPECT_EQ(screen_row(0), "Hello there");
    }
}

TEST_F(FileListTest, AnEmptyMessageIsOnlyAPause) {
    // "-rm9 -rl": a message line without text draws nothing and waits as any message does.
    settings.timeout_seconds = 3;
    message_position = 9;
    type_when_asked("");
    const char* key_text = "";
    uint16_t key_result = 0, status = 0;
    uint64_t before = pc::clock_elapsed();
    show_file_list(key_text, key_result, status, "", 0);
    EXPECT_GE(pc::clock_elapsed() - before, 300u);
    EXPECT_EQ(key_result, key_result_next);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(screen_row(0), "");
}

}  // namespace
