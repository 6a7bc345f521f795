/*
 * Tests the option parser by driving `apply_option` one word at a time and `apply_option_line`
 * over whole lines, then reading back the `Settings` record, a few globals, the video mode table
 * and the text screen. `OptionTest::apply` resets the record and clears the screen before each
 * word, so every case starts from defaults and row 0 holds at most that word's message. The word
 * table and the colour table check three things together: the error flag, the value the field ends
 * with, and the exact message text. `OptionLineTest` covers the walk over a line, which takes
 * options up to the first plain word, hands back the rest and stops at quit or at the first
 * refused word.
 */
#include "settings/options.h"

#include <gtest/gtest.h>

#include <string>

#include "common/machine_fixture.h"
#include "pc/clock.h"
#include "settings/settings.h"
#include "video/video_mode.h"

namespace {

// The fixture derives from `MachineTest`, and each `apply` call starts from a reset record and a
// cleared screen.
class OptionTest : public MachineTest {
  protected:
    // Applies one word on a cleared screen; returns its error flag.
    uint16_t apply(const char* word) {
        reset_settings();
        set_video_mode(3);
        // The error flag is preset to 7 so the tests can tell that `apply_option` wrote 0 or 1
        // into it. `quit` is zeroed here for each word, which is why the quit test calls
        // `apply_option` directly for its second word.
        uint16_t error = 7;
        quit = 0;
        apply_option(word, error, quit);
        return error;
    }
    // `quit` is a member rather than a local so tests can read it after `apply` returns and pass
    // it back into later calls.
    uint16_t quit = 0;
};

// A word, the field it aims at, the value the field holds afterwards (the default when the
// word is refused) and the message written (empty when the word is taken).
struct WordCase {
    const char* word;
    // The field is a pointer to a `Settings` member, so one table can check any 16-bit field.
    uint16_t Settings::*field;
    uint16_t expected;
    const char* message;
};

// Some rows mark rules that are easy to break. "-b25501" gets the range message, but "-b65536" is
// an invalid option, so a number too big for 16 bits is refused before the range check. For yes/no
// letters, anything other than Y counts as no: "-wc", "-wcx", "-ig" and "-bnothing" all give 0.
// "-edr" with no letter after it also gives 0. Keywords after -t must match the whole rest, so
// "-tgifs" is refused, while a digit after -t reads a time-out. "-wo5" and "-u1" show that O and U
// each need their sub-letter first.
const WordCase word_cases[] = {
    // B: Y, N, C, else brightness from the sub-letter on.
    {"-B150", &Settings::brightness_percent, 150, ""},
    {"-b150", &Settings::brightness_percent, 150, ""},
    {"-b150xyz", &Settings::brightness_percent, 150, ""},
    {"-b25500", &Settings::brightness_percent, 25500, ""},
    {"-b", &Settings::brightness_percent, 100, "-b: invalid option"},
    {"-bx", &Settings::brightness_percent, 100, "-bx: invalid option"},
    {"-b0", &Settings::brightness_percent, 100, "-b0: should be 1 to 25500"},
    {"-B0", &Settings::brightness_percent, 100, "-B0: should be 1 to 25500"},
    {"-b25501", &Settings::brightness_percent, 100, "-b25501: should be 1 to 25500"},
    {"-b65536", &Settings::brightness_percent, 100, "-b65536: invalid option"},
    {"-b 5", &Settings::brightness_percent, 5, ""},  // a blank inside a configuration line
    {"-bc0", &Settings::contrast_gamma, 0, ""},
    {"-BC25500", &Settings::contrast_gamma, 25500, ""},
    {"-bc25501", &Settings::contrast_gamma, 100, "-bc25501: should be 0 to 25500"},
    {"-bcy", &Settings::contrast_gamma, 100, "-bcy: invalid option"},
    {"-bn", &Settings::beep_at_end, 0, ""},
    {"-bnothing", &Settings::beep_at_end, 0, ""},
    {"-byes", &Settings::beep_at_end, 1, ""},
    // D
    {"-ds3", &Settings::sort_order, 3, ""},
    {"-ds4", &Settings::sort_order, 1, "-ds4: should be 0 to 3"},
    {"-dl2", &Settings::list_form, 2, ""},
    {"-dl3", &Settings::list_form, 0, "-dl3: should be 0 to 2"},
    {"-dd1", &Settings::date_form, 1, ""},
    {"-dd2", &Settings::date_form, 0, "-dd2: should be 0 to 1"},
    {"-dx", &Settings::sort_order, 1, "-dx: invalid option"},
    // E
    {"-edr", &Settings::overtype_default, 0, ""},
    {"-edry", &Settings::overtype_default, 1, ""},
    {"-EDRN", &Settings::overtype_default, 0, ""},
    {"-ed", &Settings::overtype_default, 1, "-ed: invalid option"},
    {"-e", &Settings::overtype_default, 1, "-e: invalid option"},
    {"-erd", &Settings::overtype_default, 1, "-erd: invalid option"},
    // F
    {"-fd8", &Settings::display_dither, 8, ""},
    {"-fd0", &Settings::display_dither, 2, "-fd0: should be 1 to 8"},
    {"-fp1", &Settings::print_dither, 1, ""},
    {"-fp9", &Settings::print_dither, 3, "-fp9: should be 1 to 8"},
    {"-fq", &Settings::display_dither, 2, "-fq: invalid option"},
    // I
    {"-iiy", &Settings::invert_image, 1, ""},
    {"-ibY", &Settings::info_brief, 1, ""},
    {"-idy", &Settings::info_detailed, 1, ""},
    {"-ign", &Settings::show_gif_comments, 0, ""},
    {"-ig", &Settings::show_gif_comments, 0, ""},
    {"-ix", &Settings::invert_image, 0, "-ix: invalid option"},
    // M
    {"-mn", &Settings::preload_mode, 0, ""},
    {"-mc", &Settings::preload_mode, 1, ""},
    {"-mx", &Settings::preload_mode, 2, ""},
    {"-m0", &Settings::video_mode, 0, ""},
    {"-m100", &Settings::video_mode, 100, ""},
    {"-m101", &Settings::video_mode, 0, "-m101: should be 0 to 100"},
    {"-mq", &Settings::video_mode, 0, "-mq: invalid option"},
    {"-m", &Settings::video_mode, 0, "-m: invalid option"},
    // P
    {"-pcy", &Settings::print_keys_disabled, 1, ""},
    {"-pfn", &Settings::form_feed_after_print, 0, ""},
    {"-pl0", &Settings::print_left_margin, 0, ""},
    {"-pt32767", &Settings::print_top_margin, 32767, ""},
    {"-px0", &Settings::print_width, 0, ""},
    {"-py32768", &Settings::print_height, 400, "-py32768: should be 0 to 32767"},
    {"-p14", &Settings::printer_number, 14, ""},
    {"-p15", &Settings::printer_number, 1, "-p15: should be 1 to 14"},
    {"-p0", &Settings::printer_number, 1, "-p0: should be 1 to 14"},
    {"-pz", &Settings::printer_number, 1, "-pz: invalid option"},
    // S
    {"-s8", &Settings::prescale_mode, 8, ""},
    {"-s9", &Settings::prescale_mode, 1, "-s9: should be 1 to 8"},
    {"-s0", &Settings::prescale_mode, 1, "-s0: should be 1 to 8"},
    {"-sx999", &Settings::scale_x_percent, 999, ""},
    {"-sx1000", &Settings::scale_x_percent, 100, "-sx1000: should be 1 to 999"},
    {"-sy1", &Settings::scale_y_percent, 1, ""},
    {"-sy0", &Settings::scale_y_percent, 100, "-sy0: should be 1 to 999"},
    {"-sq", &Settings::prescale_mode, 1, "-sq: invalid option"},
    // T: keywords, then a time-out when a digit follows.
    {"-tgif", &Settings::image_type, 1, ""},
    {"-tGIF", &Settings::image_type, 1, ""},
    {"-ttif", &Settings::image_type, 2, ""},
    {"-tpcx", &Settings::image_type, 3, ""},
    {"-tTxt", &Settings::image_type, 4, ""},
    {"-tauto", &Settings::image_type, 0, ""},
    {"-tjpg", &Settings::image_type, 0, "-tjpg: invalid option"},
    {"-tgifs", &Settings::image_type, 0, "-tgifs: invalid option"},
    {"-t", &Settings::image_type, 0, "-t: invalid option"},
    {"-t600", &Settings::timeout_seconds, 600, ""},
    {"-t43200", &Settings::timeout_seconds, 43200, ""},
    {"-t43201", &Settings::timeout_seconds, 20, "-t43201: should be 0 to 43200"},
    // U
    {"-ul1", &Settings::print_unit, 1, ""},
    {"-ul2", &Settings::print_unit, 0, "-ul2: should be 0 to 1"},
    {"-u1", &Settings::print_unit, 0, "-u1: invalid option"},
    // W: C, X, Y directly; O then X or Y.
    {"-wcy", &Settings::center_image, 1, ""},
    {"-wc", &Settings::center_image, 0, ""},
    {"-wcn", &Settings::center_image, 0, ""},
    {"-wcx", &Settings::center_image, 0, ""},
    {"-wx32767", &Settings::window_width, 32767, ""},
    {"-wx32768", &Settings::window_width, 0, "-wx32768: should be 0 to 32767"},
    {"-wy5", &Settings::window_height, 5, ""},
    {"-wox20", &Settings::window_offset_x, 20, ""},
    {"-woy7", &Settings::window_offset_y, 7, ""},
    {"-wo", &Settings::window_offset_x, 0, "-wo: invalid option"},
    {"-wo5", &Settings::window_offset_x, 0, "-wo5: invalid option"},
    {"-wq", &Settings::window_offset_x, 0, "-wq: invalid option"},
    // Z
    {"-zf101", &Settings::zoom_factor_percent, 101, ""},
    {"-zf100", &Settings::zoom_factor_percent, 200, "-zf100: should be 101 to 400"},
    {"-zf401", &Settings::zoom_factor_percent, 200, "-zf401: should be 101 to 400"},
    {"-zp100", &Settings::pan_percent, 100, ""},
    {"-zp0", &Settings::pan_percent, 12, "-zp0: should be 1 to 100"},
    {"-zz", &Settings::pan_percent, 12, "-zz: invalid option"},
    // Run control (letters of our own).
    {"-rgy", &Settings::stay_in_graphics, 1, ""},
    {"-ren", &Settings::stop_at_list_end, 0, ""},
    {"-rky", &Settings::keep_display_mode, 1, ""},
    {"-rbn", &Settings::show_print_progress, 0, ""},
    {"-cfy", &Settings::fixed_palette_256, 1, ""},
    {"-cx", &Settings::fixed_palette_256, 0, "-cx: invalid option"},
    {"-rz", &Settings::stay_in_graphics, 0, "-rz: invalid option"},
    // Letters the table leaves free.
    {"-a", &Settings::brightness_percent, 100, "-a: invalid option"},
    {"-g1", &Settings::brightness_percent, 100, "-g1: invalid option"},
    {"-h", &Settings::brightness_percent, 100, "-h: invalid option"},
    {"-j", &Settings::brightness_percent, 100, "-j: invalid option"},
    {"-l", &Settings::brightness_percent, 100, "-l: invalid option"},
    {"-n", &Settings::brightness_percent, 100, "-n: invalid option"},
    {"-o", &Settings::brightness_percent, 100, "-o: invalid option"},
    {"-x", &Settings::brightness_percent, 100, "-x: invalid option"},
    {"-y", &Settings::brightness_percent, 100, "-y: invalid option"},
    {"-1", &Settings::brightness_percent, 100, "-1: invalid option"},
    {"-", &Settings::brightness_percent, 100, "-: invalid option"},
    {"--", &Settings::brightness_percent, 100, "--: invalid option"},
};

// For a refused word the expected value is the field's default, because `apply` reset the record.
// The error must be exactly 1 whenever a message is expected. Row 1 must stay empty so that a word
// never writes a second line, and no word other than -q may set `quit`.
TEST_F(OptionTest, EveryWordSetsItsFieldOrIsRefusedWithItsMessage) {
    for (const auto& c : word_cases) {
        uint16_t error = apply(c.word);
        bool refused = c.message[0] != 0;
        EXPECT_EQ(error, refused ? 1 : 0) << c.word;
        EXPECT_EQ(settings.*c.field, c.expected) << c.word;
        EXPECT_EQ(screen_row(0), c.message) << c.word;
        EXPECT_EQ(screen_row(1), "") << c.word << ": one message only";
        EXPECT_EQ(quit, 0) << c.word;
    }
}

// `apply` is not used here because its reset would undo the colour set just above.
// `set_video_mode(3)` comes after the colour is set, and the test checks the attribute at column 0
// and at column 10 of the message.
TEST_F(OptionTest, MessagesAreInTheGeneralTextColour) {
    settings.general_text_colour = 0x1E;
    set_video_mode(3);
    uint16_t error = 0;
    apply_option("-b0", error, quit);
    EXPECT_EQ(attribute_at(0, 0), 0x1E);
    EXPECT_EQ(attribute_at(0, 10), 0x1E);
}

struct ColourCase {
    const char* word;
    // The colour fields are bytes, so this table needs its own pointer-to-member type apart from
    // `WordCase`.
    uint8_t Settings::*field;
    uint8_t expected;
    const char* message;
};

// The "-kz" rows show the order of checks. "-kz300" gets the range message and "-kz119" gets
// "invalid color", even though Z is not a colour letter. Only "-kz5", a number that passes both
// checks, is refused for its letter. A word with no number, such as "-kd" or "-kdx", is an invalid
// option.
TEST_F(OptionTest, ColourOptionsReadTheNumberThenVisibilityThenTheLetter) {
    const ColourCase cases[] = {
        {"-kd7", &Settings::directory_colour, 7, ""},
        {"-ko112", &Settings::filenumber_colour, 112, ""},
        {"-km127", &Settings::mode_display_colour, 127, ""},  // 7Fh: bright on grey
        {"-kg8", &Settings::general_text_colour, 8, ""},
        {"-kd119", &Settings::directory_colour, 0x12, "-kd119:invalid color"},
        {"-kg0", &Settings::general_text_colour, 0x03, "-kg0:invalid color"},
        {"-kd300", &Settings::directory_colour, 0x12, "-kd300: should be 0 to 255"},
        {"-kd", &Settings::directory_colour, 0x12, "-kd: invalid option"},
        {"-k", &Settings::directory_colour, 0x12, "-k: invalid option"},
        {"-kdx", &Settings::directory_colour, 0x12, "-kdx: invalid option"},
        {"-kz5", &Settings::directory_colour, 0x12, "-kz5: invalid option"},
        {"-kz300", &Settings::directory_colour, 0x12, "-kz300: should be 0 to 255"},
        {"-kz119", &Settings::directory_colour, 0x12, "-kz119:invalid color"},
    };
    for (const auto& c : cases) {
        uint16_t error = apply(c.word);
        // The colours start from what video_startup found on the VGA.
        EXPECT_EQ(error, c.message[0] != 0 ? 1 : 0) << c.word;
        EXPECT_EQ(settings.*c.field, c.expected) << c.word;
        EXPECT_EQ(screen_row(0), c.message) << c.word;
        EXPECT_EQ(screen_row(1), "") << c.word;
    }
}

// Each string value is uppercased as it is stored. "-dm" with nothing after it stores an empty
// string.
TEST_F(OptionTest, StringValuesAreStoredInUpperCase) {
    apply("-dmc:\\pics\\*.gif");
    EXPECT_STREQ(settings.browse_path, "C:\\PICS\\*.GIF");
    apply("-dcd:\\art\\");
    EXPECT_STREQ(settings.file_directory, "D:\\ART\\");
    apply("-pdcom1:");
    EXPECT_STREQ(settings.print_device, "COM1:");
    apply("-dm");
    EXPECT_STREQ(settings.browse_path, "");
}

// The longest word taken is 89 characters: "-dm" plus 86 letters. One more letter is refused as an
// invalid option, and `browse_path` keeps its empty default, so nothing is cut short and stored.
TEST_F(OptionTest, OverlongWordsAreRefusedAndNothingOverruns) {
    std::string longest = "-dm" + std::string(86, 'a');  // 89 characters: taken
    EXPECT_EQ(apply(longest.c_str()), 0);
    EXPECT_EQ(std::string(settings.browse_path), std::string(86, 'A'));

    std::string too_long = "-dm" + std::string(87, 'a');
    EXPECT_EQ(apply(too_long.c_str()), 1);
    EXPECT_STREQ(settings.browse_path, "");
    EXPECT_NE(screen_text().find(": invalid option"), std::string::npos);
}

// A mark is read as its number first, in the range 1 to 50. "-ma" puts an entry back to unmarked.
// The last two checks show that a refused mark word leaves `preload_mode` and `video_mode` at
// their defaults even though it starts with -m.
TEST_F(OptionTest, ModeMarksReadTheirNumberFirst) {
    apply("-md3");
    EXPECT_EQ(video_mode_table[3].mode_user_choice, mode_disabled);
    apply("-me50");
    EXPECT_EQ(video_mode_table[50].mode_user_choice, mode_enabled);
    apply("-ma3");
    EXPECT_EQ(video_mode_table[3].mode_user_choice, mode_unmarked);
    EXPECT_EQ(apply("-md0"), 1);
    EXPECT_EQ(screen_row(0), "-md0: should be 1 to 50");
    EXPECT_EQ(apply("-me51"), 1);
    EXPECT_EQ(screen_row(0), "-me51: should be 1 to 50");
    EXPECT_EQ(apply("-mdx"), 1);
    EXPECT_EQ(screen_row(0), "-mdx: invalid option");
    EXPECT_EQ(settings.preload_mode, 1);
    EXPECT_EQ(settings.video_mode, 0);
}

// The second word goes straight to `apply_option`, not through `apply`, so the check shows that
// `apply_option` leaves a set quit flag alone while still applying the word.
TEST_F(OptionTest, QuitSetsItsFlagAndNothingElseClearsIt) {
    EXPECT_EQ(apply("-q"), 0);
    EXPECT_EQ(quit, 1);
    uint16_t error = 0;
    apply_option("-b50", error, quit);
    EXPECT_EQ(quit, 1);
    EXPECT_EQ(settings.brightness_percent, 50);
}

// An empty word is taken with no error. A word without a leading dash is refused with error 1, but
// nothing is written to the screen.
TEST_F(OptionTest, EmptyWordsAreTakenAndPlainWordsRefusedSilently) {
    EXPECT_EQ(apply(""), 0);
    EXPECT_EQ(apply("pic.gif"), 1);
    EXPECT_EQ(screen_text(), "");
}

// These run-control words set globals, not `Settings` fields. "-rm10" is refused because the
// message position only runs from 0 to 9.
TEST_F(OptionTest, RunControlFlags) {
    apply("-rs");
    EXPECT_EQ(slideshow_requested, 1);
    apply("-rn");
    EXPECT_EQ(no_title, 1);
    apply("-rm9");
    EXPECT_EQ(message_position, 9);
    EXPECT_EQ(apply("-rm10"), 1);
    EXPECT_EQ(screen_row(0), "-rm10: should be 0 to 9");
    apply("-rty");
    EXPECT_EQ(print_named_text, 1);
    apply("-rfy");
    EXPECT_EQ(print_listed_files, 1);
}

// A driver file that is not there (the user's program directory may hold DVESA.VDR, so the
// name is one no directory has).
TEST_F(OptionTest, DriverOptionWithoutALoadableDriverIsRefused) {
    // The name after -v is uppercased and given ".VDR" before it is looked up. The test expects a
    // not-found line followed by the usual invalid-option line, with the stored driver name still
    // empty. A bare "-v" is taken with no error.
    EXPECT_EQ(apply("-vnodrv"), 1);
    EXPECT_STREQ(settings.video_driver_name, "");
    EXPECT_NE(screen_text().find("NODRV.VDR: driver - file not found"), std::string::npos);
    EXPECT_NE(screen_text().find("-vnodrv: invalid option"), std::string::npos);
    EXPECT_EQ(apply("-v"), 0);
}

// The text is copied into a writable 256-byte `line` before the call. `rest` starts as "junk" and
// `error` and `quit` start as 9, so every test also shows that `apply_option_line` overwrote all
// three.
class OptionLineTest : public MachineTest {
  protected:
    void apply_line(const char* text) {
        std::snprintf(line, sizeof line, "%s", text);
        apply_option_line(line, rest, error, quit);
    }
    char line[256] = "";
    char rest[90] = "junk";
    uint16_t error = 9, quit = 9;
};

// The walk stops at the first plain word, and everything after it goes into `rest` verbatim, so
// the trailing "-b90" is never applied. A non-empty rest sets `show_named_files`.
TEST_F(OptionLineTest, OptionsComeBeforeTheFirstName) {
    apply_line("-b120 pic.gif -b90");
    EXPECT_EQ(settings.brightness_percent, 120);
    EXPECT_STREQ(rest, "pic.gif -b90");
    EXPECT_EQ(error, 0);
    EXPECT_EQ(quit, 0);
    EXPECT_EQ(show_named_files, 1);
}

// Quit stops the walk at once. The name after it is dropped, so `rest` is empty and
// `show_named_files` stays 0.
TEST_F(OptionLineTest, QuitEndsTheWalkWithAnEmptyRest) {
    apply_line("-b120 -q pic.gif");
    EXPECT_EQ(settings.brightness_percent, 120);
    EXPECT_EQ(quit, 1);
    EXPECT_STREQ(rest, "");
    EXPECT_EQ(show_named_files, 0);
}

// The refused "-zz" ends the walk before "-b120", so brightness keeps its default of 100. The walk
// takes at least 200 clock units, the pause given to the message. In the second line "-b1" is
// applied, "-b0" is refused, and "-b7" is never reached, so brightness stays 1.
TEST_F(OptionLineTest, TheFirstRefusedWordStopsTheWalkAfterTwoSeconds) {
    uint64_t before = pc::clock_elapsed();
    apply_line("-zz -b120");
    EXPECT_EQ(error, 1);
    EXPECT_EQ(settings.brightness_percent, 100);
    EXPECT_STREQ(rest, "");
    EXPECT_EQ(screen_row(0), "-zz: invalid option");
    EXPECT_GE(pc::clock_elapsed() - before, 200u);

    apply_line("-b1 -b0 -b7");
    EXPECT_EQ(settings.brightness_percent, 1);
    EXPECT_EQ(error, 1);
}

// Blanks before and after the words are dropped, but the double blank between the two names is
// kept in `rest`. A line with no options hands back the whole text as `rest`.
TEST_F(OptionLineTest, BlanksAroundAndBetweenWords) {
    apply_line("     ");
    EXPECT_STREQ(rest, "");
    EXPECT_EQ(error, 0);
    apply_line(" -s3   a.gif  b.gif ");
    EXPECT_EQ(settings.prescale_mode, 3);
    EXPECT_STREQ(rest, "a.gif  b.gif");
    apply_line("c.pcx");
    EXPECT_STREQ(rest, "c.pcx");
}

// `message_position`, `print_named_text` and `show_named_files` go back to 0 at the start of each
// line. `slideshow_requested` and `no_title`, once set, survive later lines.
TEST_F(OptionLineTest, PerLineFlagsAreClearedAtTheStart) {
    apply_line("-rm3 -rty a.gif");
    EXPECT_EQ(message_position, 3);
    EXPECT_EQ(print_named_text, 1);
    EXPECT_EQ(show_named_files, 1);
    apply_line("-b90");
    EXPECT_EQ(message_position, 0);
    EXPECT_EQ(print_named_text, 0);
    EXPECT_EQ(show_named_files, 0);
    apply_line("-rs -rn");
    apply_line("-b80");
    EXPECT_EQ(slideshow_requested, 1);  // kept for the run
    EXPECT_EQ(no_title, 1);
}

// Ten names of 13 characters each, counting the leading blank, make a rest too long for the
// 90-byte `rest` buffer. The line is refused and `rest` is left empty, but "-b50", met before the
// names, has already been applied.
TEST_F(OptionLineTest, ARestTooLongForTheFileSpecificationIsRefused) {
    std::string names = "-b50";
    for (int i = 0; i < 10; ++i) names += " picture" + std::to_string(i) + ".gif";  // 130 characters of names
    apply_line(names.c_str());
    EXPECT_EQ(error, 1);
    EXPECT_STREQ(rest, "");
    EXPECT_EQ(settings.brightness_percent, 50);
    EXPECT_NE(screen_text().find(": invalid option"), std::string::npos);
}

}  // namespace
