// The mode setup (table, the user's BIOS entry, the text entry, the check of video_mode), the
// mode screen driven by typed keys, and the automatic choice of a mode for a picture.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "pc/keyboard.h"
#include "pc/memory.h"
#include "settings/settings.h"
#include "video/detect.h"
#include "video/mode_selection.h"
#include "video/video_mode.h"
#include "video_test_support.h"

namespace {

// Every test begins here, so each one sees a newly booted machine with the given adapter and
// default settings before the video startup runs.
void start(pc::Adapter adapter) {
    video_test::boot(adapter);
    reset_settings();
    video_startup();
}

// The text screen, one line per row with trailing blanks removed.
std::string screen_text() {
    // Reads the 80 x 25 text page at segment B800h, where each cell is two bytes: the character at
    // the even offset, its attribute at the odd one.
    std::string text;
    for (uint16_t row = 0; row < 25; ++row) {
        std::string line;
        for (uint16_t column = 0; column < 80; ++column)
            line += char(pc::peek8(0xB800, uint16_t(2 * (row * 80 + column))));
        // On an all-blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
        // line is erased and the row comes back as just "\n".
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    return text;
}

// Keys typed one at a time whenever the program waits for one.
void type(const std::string& keys) {
    // Static so that the captureless pump lambda can reach it; each call to type replaces whatever
    // keys are still pending.
    static std::string pending;
    pending = keys;
    pc::set_input_pump([](bool will_block) {
        // The pump is also called when the program only polls; a key is pushed only when it is
        // about to block waiting for one.
        if (!will_block) return;
        // Throwing turns an unexpected prompt into a test failure instead of a hang.
        if (pending.empty()) throw std::logic_error("the program waits for a key the test did not type");
        // PC keyboard scan codes indexed by digit: '0' is 0Bh and '1' to '9' are 02h to 0Ah.
        static const uint8_t digit_scan[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
        const char c = pending.front();
        pending.erase(0, 1);
        uint16_t scan = 0;
        if (c >= '0' && c <= '9') scan = digit_scan[c - '0'];
        if (c == '\r') scan = 0x1C;
        // The pushed word holds the scan code in the high byte and the ASCII code in the low byte;
        // characters other than digits and carriage return get scan code 0.
        pc::keyboard_push(uint16_t(scan << 8 | uint8_t(c)));
    });
}

// `expected` is a table entry number, not a BIOS mode: the mode screen lists entry 10 as MCGA
// 320x200 256-color and entry 4 as EGA 320x200 16-color.
struct ChoiceCase {
    const char* name;
    uint16_t width, height, colours;
    uint16_t disabled, enabled;  // entry to mark, 0 for none
    uint16_t expected;
};

class AutomaticChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(AutomaticChoice, OnAVgaWithColourMonitor) {
    const ChoiceCase& c = GetParam();
    start(pc::Adapter::vga);
    if (c.disabled) video_mode_table[c.disabled].mode_user_choice = mode_disabled;
    if (c.enabled) video_mode_table[c.enabled].mode_user_choice = mode_enabled;
    // Starts at 1 so the assertion proves that the setup clears it.
    uint16_t error_flag = 1;
    video_mode_setup(0, error_flag);
    ASSERT_EQ(error_flag, 0);
    // Cleared first so the result shows what choose_mode_automatically stored.
    settings.video_mode = 0;
    choose_mode_automatically(c.width, c.height, c.colours);
    EXPECT_EQ(settings.video_mode, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, AutomaticChoice,
    ::testing::Values(ChoiceCase{"320x200x256 gets 13h", 320, 200, 256, 0, 0, 10},
                      ChoiceCase{"320x200x16 also gets 13h", 320, 200, 16, 0, 0, 10},
                      ChoiceCase{"640x480x2 keeps 11h over 12h", 640, 480, 2, 0, 0, 8},
                      ChoiceCase{"1024x768x16 fits nothing: largest", 1024, 768, 16, 0, 0, 9},
                      ChoiceCase{"13h disabled: colour target drops to 16", 320, 200, 256, 10, 0, 4},
                      ChoiceCase{"640x350x16 gets 10h", 640, 350, 16, 0, 0, 7},
                      ChoiceCase{"4 colours at 320x200 get 13h, not the fixed CGA colours", 320, 200, 4, 0, 0,
                                 10},
                      ChoiceCase{"4 colours, 13h disabled: 0Dh", 320, 200, 4, 10, 0, 4},
                      ChoiceCase{"AT&T enabled wins at 640x400x2", 640, 400, 2, 0, 11, 11},
                      ChoiceCase{"user BIOS mode enabled, 13h disabled", 320, 200, 256, 10, 13, 13},
                      ChoiceCase{"100x100x2: first of the smallest modes", 100, 100, 2, 0, 0, 1}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(AutomaticChoice, NoCandidateLeavesVideoModeAlone) {
    // With no adapter and error_flag starting at 0, the choice finds no entry to pick, and
    // settings.video_mode must keep the 0 set just before it.
    start(pc::Adapter::none);
    uint16_t error_flag = 0;
    video_mode_setup(0, error_flag);
    settings.video_mode = 0;
    choose_mode_automatically(320, 200, 256);
    EXPECT_EQ(settings.video_mode, 0);
}

TEST(ModeSetup, FillsTheBiosAndTextEntries) {
    start(pc::Adapter::vga);
    settings.bios_mode_number = 0x5C;
    settings.bios_mode_columns = 800;
    settings.bios_mode_rows = 600;
    settings.bios_mode_colours = 16;
    video_mode_table[13].mode_user_choice = mode_enabled;
    uint16_t error_flag = 1;
    video_mode_setup(0, error_flag);
    EXPECT_EQ(error_flag, 0);
    // The count ends at entry 13, the user's BIOS entry; the text entry at 50 lies outside the
    // counted range.
    EXPECT_EQ(mode_count, 13);
    const VideoMode& bios = video_mode_table[13];
    EXPECT_EQ(bios.mode_number, 0x5C);
    EXPECT_EQ(bios.width, 800);
    EXPECT_EQ(bios.height, 600);
    EXPECT_EQ(bios.colours, 16);
    EXPECT_STREQ(bios.family, "BIOS");
    EXPECT_EQ(bios.detected, 0);
    // The user's enabled mark set before the setup is still there after the entry is filled.
    EXPECT_EQ(bios.mode_user_choice, mode_enabled);
    const VideoMode& text = video_mode_table[50];
    EXPECT_EQ(text.mode_number, 0x03);
    EXPECT_EQ(text.width, 80);
    EXPECT_EQ(text.height, 24);
    EXPECT_EQ(text.colours, 1);
    EXPECT_STREQ(text.family, "TEXT");
}

TEST(ModeSetup, VideoModeBeyondTheTableIsReported) {
    start(pc::Adapter::vga);
    settings.video_mode = 20;
    uint16_t error_flag = 0;
    video_mode_setup(0, error_flag);
    EXPECT_EQ(error_flag, 1);
    EXPECT_EQ(settings.video_mode, 20) << "left as it was";
    EXPECT_EQ(screen_text().substr(0, 27), "-m20: should be 13 or less\n");
    // The message's first character carries the general text colour as its attribute.
    EXPECT_EQ(pc::peek8(0xB800, 1), settings.general_text_colour);

    // 13 is accepted, so the limit is inclusive and the flag goes back to 0.
    settings.video_mode = 13;
    video_mode_setup(0, error_flag);
    EXPECT_EQ(error_flag, 0);
}

TEST(ModeScreen, ListsTheTableAndDisablingModeZeroChangesNothing) {
    start(pc::Adapter::vga);
    video_mode_table[4].mode_user_choice = mode_disabled;
    video_mode_table[11].mode_user_choice = mode_enabled;
    // "1" chooses disable, "0" names mode 0, and the final Enter answers "Press Enter to
    // Continue".
    type("1\r0\r\r");
    uint16_t error_flag = 0;
    video_mode_setup(1, error_flag);
    const std::string screen = screen_text();
    const std::string expected =
        "See the manual for information on SuperVGA/Extended display mode support.\n"
        "\n"
        "Display detected: VGA with Color monitor\n"
        "Extended video driver:\n"  // none loaded: no name
        "\n"
        "* Mode detected    -/+ Mode disabled/enabled by user for autoselect\n"
        "\n"
        "*   1. CGA   320x200    4-color  *   2. CGA   640x200    2-color\n"
        "    3. HERC  720x348    2-color  *-  4. EGA   320x200   16-color\n"
        "*   5. EGA   640x200   16-color  *   6. EGA   640x350    2-color\n"
        "*   7. EGA   640x350   16-color  *   8. MCGA  640x480    2-color\n"
        "*   9. VGA   640x480   16-color  *  10. MCGA  320x200  256-color\n"
        " + 11. ATT   640x400    2-color     12. DEB   640x400   16-color\n"
        "\n"
        "  13. BIOS Supported Video Modes (slow)\n"
        "   0. Automatically select mode\n"
        "\n"
        "0. Select mode  1. Disable mode  2. Enable mode    Selection: 1\n"
        "\n"
        "Mode (0..13) : 0\n"
        "\n"
        "Press Enter to Continue\n";
    // Only the start of the screen is compared; the rows below the expected text are not checked.
    EXPECT_EQ(screen.substr(0, expected.size()), expected);
    // Only the marks set before the screen remain (4 disabled, 11 enabled), so disabling mode 0
    // left every entry alone.
    for (uint16_t n = 1; n <= 13; ++n)
        EXPECT_EQ(video_mode_table[n].mode_user_choice, n == 4 ? mode_disabled : n == 11 ? mode_enabled : 0);
    EXPECT_EQ(settings.video_mode, 0);
}

TEST(ModeScreen, EnablingMarksTheEntry) {
    start(pc::Adapter::vga);
    // "2" chooses enable, "12" names the entry, and the last Enter leaves the screen.
    type("2\r12\r\r");
    uint16_t error_flag = 0;
    video_mode_setup(1, error_flag);
    EXPECT_EQ(video_mode_table[12].mode_user_choice, mode_enabled);
    EXPECT_EQ(settings.video_mode, 0);
}

TEST(ModeScreen, SelectingTheBiosModeAsksForItAndInsistsOn16Or256Colours) {
    start(pc::Adapter::vga);
    // Select 13; mode number 98; columns and rows as shown; colours 20 (asked again), then 16.
    type("0\r13\r98\r\r480\r20\r16\r\r");
    uint16_t error_flag = 0;
    video_mode_setup(1, error_flag);
    EXPECT_EQ(error_flag, 0);
    EXPECT_EQ(settings.video_mode, 13);
    EXPECT_EQ(settings.bios_mode_number, 98);
    // The empty answer for the columns keeps the value the prompt shows, 320.
    EXPECT_EQ(settings.bios_mode_columns, 320);
    EXPECT_EQ(settings.bios_mode_rows, 480);
    EXPECT_EQ(settings.bios_mode_colours, 16);
    EXPECT_EQ(video_mode_table[13].mode_number, 98);
    EXPECT_EQ(video_mode_table[13].colours, 16);
    const std::string screen = screen_text();
    // The rejected answer stays on its own line and the question is asked again on the next line.
    EXPECT_NE(screen.find("Number of colors (16 or 256): 20\nNumber of colors (16 or 256): 16\n"), std::string::npos)
        << screen;
}

}  // namespace
