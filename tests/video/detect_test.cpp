// Display detection per fitted adapter, the marks it puts on the mode table, and the console
// colours chosen from it.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "pc/registers.h"
#include "settings/settings.h"
#include "video/detect.h"
#include "video/video_mode.h"
#include "video_test_support.h"

namespace {

// Describes one emulated adapter and its expected results. It holds the display code and name, the
// entries among 1 to 12 that should be marked detected, and which of the two console colour sets
// applies.
struct DetectionCase {
    pc::Adapter adapter;
    uint16_t code;
    const char* name;
    std::set<uint16_t> detected;  // entries marked detected
    bool monochrome_colours;
};

class Detection : public ::testing::TestWithParam<DetectionCase> {};

// Each run calls video_startup before build_mode_table. video_startup clears the user marks, and
// the rebuild then fills the built-in entries and their detected marks for the booted adapter.
TEST_P(Detection, CodeNameMarksAndConsoleColours) {
    const DetectionCase& c = GetParam();
    video_test::boot(c.adapter);
    video_startup();
    build_mode_table();

    // display_code is the value that build_mode_table records from detection; display_name turns
    // it into the text compared on the next line.
    EXPECT_EQ(display_code, c.code);
    EXPECT_STREQ(display_name(display_code), c.name);
    // Entries are numbered from 1, so with 12 built-in modes mode_count is 13, and loops stop
    // below it.
    EXPECT_EQ(mode_count, 13);
    EXPECT_EQ(builtin_mode_count, 12);
    for (uint16_t n = 1; n <= 12; ++n)
        EXPECT_EQ(video_mode_table[n].detected, c.detected.count(n) ? 1 : 0) << "entry " << n;

    // Monochrome displays get plain 07h and inverse 70h attributes for every console colour. All
    // other displays, including no adapter, get the colour set.
    if (c.monochrome_colours) {
        EXPECT_EQ(settings.general_text_colour, 0x07);
        EXPECT_EQ(settings.banner_colour, 0x07);
        EXPECT_EQ(settings.directory_colour, 0x07);
        EXPECT_EQ(settings.mode_display_colour, 0x70);
        EXPECT_EQ(settings.filenumber_colour, 0x70);
    } else {
        EXPECT_EQ(settings.general_text_colour, 0x03);
        EXPECT_EQ(settings.banner_colour, 0x03);
        EXPECT_EQ(settings.directory_colour, 0x12);
        EXPECT_EQ(settings.mode_display_colour, 0x4B);
        EXPECT_EQ(settings.filenumber_colour, 0x17);
    }
}

// Entry numbers follow the built-in list checked further down: 1 is mode 04h, 3 is the Hercules
// mode, 6 is mode 0Fh. The VGA marks every entry but 3, 11 and 12. A mono EGA marks only entry 6.
// The AT&T adapter is reported as CGA. With no adapter the code is 0 and nothing is marked.
INSTANTIATE_TEST_SUITE_P(
    EveryAdapter, Detection,
    ::testing::Values(
        DetectionCase{pc::Adapter::vga, 8, "VGA with Color monitor", {1, 2, 4, 5, 6, 7, 8, 9, 10}, false},
        DetectionCase{pc::Adapter::ega, 4, "EGA with EGA color monitor", {1, 2, 4, 5, 7}, false},
        DetectionCase{pc::Adapter::ega_mono, 5, "EGA with Mono monitor", {6}, true},
        DetectionCase{pc::Adapter::cga, 2, "CGA", {1, 2}, false},
        DetectionCase{pc::Adapter::mcga, 12, "MCGA with Color monitor", {1, 2, 8, 10}, false},
        DetectionCase{pc::Adapter::herc, 1, "MDA/Hercules", {3}, true},
        DetectionCase{pc::Adapter::att, 2, "CGA", {1, 2}, false},
        DetectionCase{pc::Adapter::none, 0, "??", {}, false}));

// detect_display returns 255 when nothing answers. The no-adapter case above shows that
// build_mode_table records this as display code 0.
TEST(DetectDisplay, NothingAnsweringGives255) {
    video_test::boot(pc::Adapter::none);
    EXPECT_EQ(detect_display(), 255);
    EXPECT_FALSE(crt_controller_present(0x3D4));
    EXPECT_FALSE(crt_controller_present(0x3B4));
}

TEST(DetectDisplay, CrtControllerProbesAnswerWhereTheCardIs) {
    video_test::boot(pc::Adapter::cga);
    EXPECT_TRUE(crt_controller_present(0x3D4));
    EXPECT_FALSE(crt_controller_present(0x3B4));
    video_test::boot(pc::Adapter::herc);
    EXPECT_TRUE(crt_controller_present(0x3B4));
    EXPECT_FALSE(crt_controller_present(0x3D4));
}

// The probe uses cursor register 0Fh, so the value 2Ah written beforehand must read back unchanged
// afterwards.
TEST(DetectDisplay, ProbeLeavesTheCursorRegisterAsItWas) {
    video_test::boot(pc::Adapter::cga);
    pc::port_out(0x3D4, 0x0F);
    pc::port_out(0x3D5, 0x2A);
    ASSERT_TRUE(crt_controller_present(0x3D4));
    pc::port_out(0x3D4, 0x0F);
    EXPECT_EQ(pc::port_in(0x3D5), 0x2A);
}

// The EGA BIOS reports its configuration switches (BIOS data byte 0088h) in CL; switch 1
// (bit 0) only tells 40 from 80 columns apart.
TEST(DetectDisplay, EgaSwitchSettingsWithoutDisplayCombinationCode) {
    // Switch values that differ only in bit 0 give the same code: 08h and 09h give 4, 0Ah and 0Bh
    // give 5, 06h and 07h give 3. 0Ch and 0Eh give 255.
    struct Case {
        uint8_t switches;
        uint16_t code;
    };
    const Case cases[] = {{0x09, 4}, {0x08, 4}, {0x02, 4}, {0x03, 4}, {0x0A, 5}, {0x0B, 5}, {0x04, 5},
                          {0x06, 3}, {0x07, 3}, {0x00, 3}, {0x01, 3}, {0x0C, 255}, {0x0E, 255}};
    for (const Case& c : cases) {
        video_test::boot(pc::Adapter::ega);
        // Only the low nibble of data byte 88h is replaced, and the high nibble is kept.
        pc::poke8(0x40, 0x88, uint8_t((pc::peek8(0x40, 0x88) & 0xF0) | c.switches));
        pc::Registers r;
        // INT 10h with AH=12h and BL=10h is the EGA information call. The test first checks that
        // CL echoes the switch bits it set, then runs detection.
        r.ax = 0x1200;
        r.bx = 0x0010;
        pc::raise_interrupt(0x10, r);
        ASSERT_EQ(r.cl(), c.switches) << "the EGA BIOS reports its switches";
        EXPECT_EQ(detect_display(), c.code) << "switches " << int(c.switches);
    }
}

TEST(DetectDisplay, UnknownSwitchesShowAsQuestionMarks) {
    video_test::boot(pc::Adapter::ega);
    pc::poke8(0x40, 0x88, uint8_t((pc::peek8(0x40, 0x88) & 0xF0) | 0x0C));
    build_mode_table();
    EXPECT_EQ(display_code, 0);
    EXPECT_STREQ(display_name(display_code), "??");
    for (uint16_t n = 1; n < mode_count; ++n) EXPECT_EQ(video_mode_table[n].detected, 0);
}

// video_startup records the mode in use at boot (07h on Hercules, 03h on VGA) as
// startup_video_mode. It also resets every entry's mode_user_choice to 0, including ones set to
// enabled beforehand.
TEST(VideoStartup, KeepsTheStartupModeAndClearsEveryMark) {
    video_test::boot(pc::Adapter::herc);
    for (uint16_t n = 1; n <= video_mode_entries; ++n) video_mode_table[n].mode_user_choice = mode_enabled;
    video_startup();
    EXPECT_EQ(startup_video_mode, 0x07);
    for (uint16_t n = 1; n <= video_mode_entries; ++n) EXPECT_EQ(video_mode_table[n].mode_user_choice, 0);

    video_test::boot(pc::Adapter::vga);
    video_startup();
    EXPECT_EQ(startup_video_mode, 0x03);
}

// Marks set between video_startup and build_mode_table survive the rebuild. The built-in fields
// are rewritten in list order, each with palette_kind 0.
TEST(BuildModeTable, BuiltInEntriesInListOrderAndMarksSurviveRebuilds) {
    video_test::boot(pc::Adapter::vga);
    video_startup();
    video_mode_table[3].mode_user_choice = mode_enabled;
    video_mode_table[9].mode_user_choice = mode_disabled;
    build_mode_table();
    struct Expected {
        uint16_t mode, width, height, colours;
        const char* family;
    };
    // Family names are four characters, padded with a trailing blank where shorter.
    const Expected expected[12] = {
        {0x04, 320, 200, 4, "CGA "},   {0x06, 640, 200, 2, "CGA "},  {0x07, 720, 348, 2, "HERC"},
        {0x0D, 320, 200, 16, "EGA "},  {0x0E, 640, 200, 16, "EGA "}, {0x0F, 640, 350, 2, "EGA "},
        {0x10, 640, 350, 16, "EGA "},  {0x11, 640, 480, 2, "MCGA"},  {0x12, 640, 480, 16, "VGA "},
        {0x13, 320, 200, 256, "MCGA"}, {0x40, 640, 400, 2, "ATT "},  {0x42, 640, 400, 16, "DEB "},
    };
    for (uint16_t n = 1; n <= 12; ++n) {
        const VideoMode& m = video_mode_table[n];
        const Expected& e = expected[n - 1];
        EXPECT_EQ(m.mode_number, e.mode);
        EXPECT_EQ(m.width, e.width);
        EXPECT_EQ(m.height, e.height);
        EXPECT_EQ(m.colours, e.colours);
        EXPECT_STREQ(m.family, e.family);
        EXPECT_EQ(m.palette_kind, 0);
    }
    EXPECT_EQ(video_mode_table[3].mode_user_choice, mode_enabled);
    EXPECT_EQ(video_mode_table[9].mode_user_choice, mode_disabled);
}

TEST(DisplayCodes, NamesAndFamilyMasks) {
    const uint16_t masks[13] = {0x0000, 0x0020, 0x0001, 0x0001, 0x0003, 0x0003, 0x0003,
                                0x001B, 0x001B, 0x0000, 0x0003, 0x000B, 0x000B};
    for (uint16_t code = 0; code < 13; ++code) EXPECT_EQ(display_family_mask(code), masks[code]);
    EXPECT_EQ(display_family_mask(13), 0);
    EXPECT_EQ(display_family_mask(255), 0);
    EXPECT_STREQ(display_name(9), "?");
    EXPECT_STREQ(display_name(200), "??");
    EXPECT_STREQ(display_name(10), "MCGA with EGA monitor");
}

}  // namespace
