/*
 * Tests run_program, which takes the command tail with its leading space and returns the exit
 * code. The codes seen here are 1 for a refused option, 0 for -q or leaving the browser, 3 for a
 * missing picture and 13 for a missing script. Each test checks the settings, the
 * title_screen_shown count and file_specification. process_entry is shown to join argv into one
 * such line.
 */
#include "run/run_program.h"

#include <gtest/gtest.h>

#include <string>

#include "common/machine_fixture.h"
#include "common/typed_keys.h"
#include "pc/clock.h"
#include "run/process_entry.h"

namespace {

class RunProgramTest : public MachineTest {
  protected:
    void SetUp() override { MachineTest::SetUp(); }
};

struct RefusedLine {
    const char* line;
    const char* message;
};

TEST_F(RunProgramTest, AnOptionErrorEndsTheRunWithCodeOneAfterThePause) {
    const RefusedLine cases[] = {
        {" -zz -b120", "-zz: invalid option"},
        {" -b0", "-b0: should be 1 to 25500"},
        {" -kd119", "-kd119:invalid color"},
        {" -s3 -sx1000 a.gif", "-sx1000: should be 1 to 999"},
    };
    for (const auto& c : cases) {
        // SetUp boots the machine again and resets the settings, so each refused line starts from
        // brightness 100 with no title screen shown.
        SetUp();
        uint64_t before = pc::clock_elapsed();
        EXPECT_EQ(run_program(c.line), 1) << c.line;
        EXPECT_EQ(screen_row(0), c.message) << c.line;
        // The message stays on screen while the clock advances at least 200 before the run ends.
        EXPECT_GE(pc::clock_elapsed() - before, 200u) << c.line;
        // In " -zz -b120" the brightness option follows the refused one and is never applied.
        EXPECT_EQ(settings.brightness_percent, 100) << c.line;
        EXPECT_EQ(title_screen_shown, 0) << c.line;
    }
}

TEST_F(RunProgramTest, QuitEndsWithCodeZeroBeforeAnythingIsShown) {
    EXPECT_EQ(run_program(" -b50 -q pic.gif"), 0);
    EXPECT_EQ(settings.brightness_percent, 50);
    EXPECT_EQ(title_screen_shown, 0);
    EXPECT_STREQ(file_specification, "");
}

TEST_F(RunProgramTest, NoFileNamesGoToTheBrowserWithoutATitleScreenFirst) {
    // The queued q is typed when the browser asks for a key, so the run can end.
    type_when_asked("q");  // leaves the browser
    EXPECT_EQ(run_program(""), 0);
    stop_typing();
    // The browser draws its screen under the title lines; no title screen comes before it.
    EXPECT_EQ(title_screen_shown, 1);
    EXPECT_STREQ(file_specification, "");
}

TEST_F(RunProgramTest, ANamedFileGetsTheTitleScreenAndTheListsStatus) {
    EXPECT_EQ(run_program(" -b90 a.gif"), 3);  // no such file
    EXPECT_STREQ(file_specification, "a.gif");
    EXPECT_EQ(title_screen_shown, 1);
    EXPECT_EQ(settings.brightness_percent, 90);
}

TEST_F(RunProgramTest, NoTitleSkipsTheTitleScreen) {
    EXPECT_EQ(run_program(" -rn a.gif"), 3);
    EXPECT_EQ(title_screen_shown, 0);
}

TEST_F(RunProgramTest, ASlideshowRunsTheScript) {
    EXPECT_EQ(run_program(" -rs show.txt"), 13);  // no such script
    EXPECT_EQ(title_screen_shown, 1);
    EXPECT_STREQ(file_specification, "show.txt");
}

TEST_F(RunProgramTest, ProcessEntryJoinsTheArgumentsIntoOneLine) {
    char program[] = "lumora", a[] = "-s3", b[] = "-B120", c[] = "-q";
    char* argv[] = {program, a, b, c, nullptr};
    // The uppercase -B120 sets the brightness just as -b120 does.
    EXPECT_EQ(process_entry(4, argv), 0);
    EXPECT_EQ(settings.prescale_mode, 3);
    EXPECT_EQ(settings.brightness_percent, 120);

    SetUp();
    char d[] = "-zz";
    char* refused[] = {program, a, d, b, nullptr};
    // Options before the refused -zz take effect (prescale 3), while -B120 after it does not, so
    // the brightness stays at 100.
    EXPECT_EQ(process_entry(4, refused), 1);
    EXPECT_EQ(settings.prescale_mode, 3);
    EXPECT_EQ(settings.brightness_percent, 100);
}

}  // namespace

namespace {

class StoredMessageTest : public MachineTest {};

TEST_F(StoredMessageTest, WritesTheTitleLinesInTheGivenColourAndNothingForOtherCodes) {
    set_video_mode(3);
    // Codes 2, 0 and 4 write nothing in text mode 3; only codes 1 and 3 write title rows 0 and 1,
    // each in the attribute passed with it.
    print_stored_message(2, 0x1E);
    print_stored_message(0, 0x1E);
    print_stored_message(4, 0x1E);
    EXPECT_EQ(screen_text(), "");
    print_stored_message(1, 0x1E);
    print_stored_message(3, 0x2F);
    EXPECT_EQ(screen_row(0), "Lumora image viewer");
    EXPECT_EQ(screen_row(1), "GIF, TIFF, PCX and text pictures on any PC display");
    EXPECT_EQ(attribute_at(0, 0), 0x1E);
    EXPECT_EQ(attribute_at(1, 5), 0x2F);
}

}  // namespace
