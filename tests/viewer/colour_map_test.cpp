// The colour mapping: adjusted colours, the contrast curve, and the mapping each kind of
// display mode gets, checked in the tables and in the adapter's palette registers and DAC.
#include <array>

#include "pc/registers.h"
#include "viewer_fixture.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

class ColourMapTest : public ViewerTest {
  protected:
    // A palette of the given colours; the rest black.
    static void use_palette(std::initializer_list<Rgb> colours, uint8_t background = 0) {
        image_info = ImageInfo{};
        image_info.screen_width = image_info.image_width = 8;
        image_info.screen_height = image_info.image_height = 8;
        image_info.bits_per_output_pixel = 8;
        image_info.background_index = background;
        uint16_t i = 0;
        for (const Rgb& c : colours) image_info.palette[i++] = {c[0], c[1], c[2]};
        image_info.colour_count = i;
    }

    static void map_for_mode(uint16_t bios_mode) {
        settings.video_mode = entry_of(bios_mode);
        ASSERT_NE(settings.video_mode, 0);
        enter_image_mode();
    }

    static Rgb dac_register(uint8_t index) {
        pc::Registers r;
        r.ax = 0x1015;
        r.bx = index;
        pc::raise_interrupt(0x10, r);
        return {r.dh(), r.ch(), r.cl()};
    }

    static uint8_t palette_register(uint8_t index) {
        pc::Registers r;
        r.ax = 0x1007;
        r.bx = index;
        pc::raise_interrupt(0x10, r);
        return r.bh();
    }

    static Rgb adjusted(int i) {
        return {display_palette[i][0], display_palette[i][1], display_palette[i][2]};
    }
};

TEST_F(ColourMapTest, UnchangedSettingsKeepTheColours) {
    use_palette({{0, 0, 0}, {255, 255, 255}, {12, 200, 99}, {250, 3, 128}});
    map_for_mode(0x13);
    for (int i = 0; i < 4; ++i) {
        const PaletteEntry& p = image_info.palette[i];
        EXPECT_EQ(adjusted(i), (Rgb{p.red, p.green, p.blue})) << i;
    }
}

struct AdjustCase {
    uint16_t brightness;
    uint16_t contrast;
    uint16_t invert;
    uint8_t in;
    uint8_t out;
};

class AdjustTest : public ColourMapTest, public ::testing::WithParamInterface<AdjustCase> {};

TEST_P(AdjustTest, ComponentAfterBrightnessAndContrast) {
    const AdjustCase& c = GetParam();
    settings.brightness_percent = c.brightness;
    settings.contrast_gamma = c.contrast;
    settings.invert_image = c.invert;
    use_palette({{c.in, c.in, c.in}, {0, 0, 0}, {255, 255, 255}});
    map_for_mode(0x13);
    EXPECT_EQ(display_palette[0][0], c.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdjustTest,
                         ::testing::Values(AdjustCase{200, 100, 0, 200, 255},  // 400 limited to 255
                                           AdjustCase{150, 100, 0, 100, 150}, AdjustCase{50, 100, 0, 101, 50},
                                           AdjustCase{25500, 100, 0, 255, 255},  // far beyond 255
                                           AdjustCase{100, 200, 0, 0, 0}, AdjustCase{100, 200, 0, 128, 158},
                                           AdjustCase{100, 200, 0, 255, 255},
                                           AdjustCase{100, 50, 0, 128, 111},
                                           AdjustCase{100, 100, 1, 55, 200}));

TEST_F(ColourMapTest, ContrastCurveIsTheIdentityAt100) {
    settings.contrast_gamma = 100;
    for (int v = 0; v < 256; ++v) EXPECT_EQ(contrast_curve(uint8_t(v)), v);
}

TEST_F(ColourMapTest, GreyLevelsAndTheirAverage) {
    use_palette({{100, 100, 100}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}});
    map_for_mode(0x13);
    // (R x 90 / 100 + G x 177 / 100 + B x 33 / 100) / 3
    EXPECT_EQ(grey_level[0], 100);
    EXPECT_EQ(grey_level[1], 76);
    EXPECT_EQ(grey_level[2], 150);
    EXPECT_EQ(grey_level[3], 28);
    EXPECT_EQ(average_grey, (100 + 76 + 150 + 28) / 4);
}

TEST_F(ColourMapTest, TrueColourImagesGetTheFixed332Palette) {
    use_palette({});
    image_info.bits_per_output_pixel = 24;
    image_info.colour_count = 256;
    map_for_mode(0x13);
    const PaletteEntry& p = image_info.palette[0x25];  // 001 001 01
    EXPECT_EQ(p.red, 0x20);
    EXPECT_EQ(p.green, 0x20);
    EXPECT_EQ(p.blue, 0x40);
    EXPECT_EQ(image_info.palette[0xFF].red, 0xE0);
    EXPECT_EQ(image_info.palette[0xFF].blue, 0xC0);
}

TEST_F(ColourMapTest, TwoColourImageKeepsItsBrighterColourWhite) {
    use_palette({{255, 255, 255}, {0, 0, 0}});
    map_for_mode(0x11);
    EXPECT_EQ(colour_map[0], 1);
    EXPECT_EQ(colour_map[1], 0);
    use_palette({{0, 0, 0}, {255, 255, 255}});
    map_for_mode(0x11);
    EXPECT_EQ(colour_map[0], 0);
    EXPECT_EQ(colour_map[1], 1);
}

TEST_F(ColourMapTest, ManyColoursOnTwoColoursSplitAtTheAverageGrey) {
    settings.display_dither = 1;
    use_palette({{0, 0, 0}, {90, 90, 90}, {110, 110, 110}, {200, 200, 200}});  // average 100
    map_for_mode(0x11);
    EXPECT_EQ(dither_active, 0);
    EXPECT_EQ((std::array<uint8_t, 4>{colour_map[0], colour_map[1], colour_map[2], colour_map[3]}),
              (std::array<uint8_t, 4>{0, 0, 1, 1}));
}

TEST_F(ColourMapTest, DitheringTurnsTheMapIntoGreyLevels) {
    settings.display_dither = 5;
    use_palette({{0, 0, 0}, {100, 100, 100}, {255, 255, 255}});
    map_for_mode(0x11);
    EXPECT_EQ(dither_active, 1);
    EXPECT_EQ(cell_width, 4);
    EXPECT_EQ(cell_height, 4);
    EXPECT_EQ(colour_map[1], 100);
    image_info.interlaced = 1;  // interlaced pictures are never dithered
    build_colour_mapping();
    EXPECT_EQ(dither_active, 0);
}

TEST_F(ColourMapTest, FourCgaColoursByGreyAndHue) {
    use_palette({{0, 0, 0}, {200, 200, 200}, {200, 20, 20}, {20, 120, 40}, {60, 20, 40}, {128, 0, 0}, {0, 0, 128}});
    map_for_mode(0x04);
    EXPECT_EQ(colour_map[0], 0);  // grey below 42
    EXPECT_EQ(colour_map[1], 3);  // grey above 85
    EXPECT_EQ(colour_map[2], 2);  // red over green
    EXPECT_EQ(colour_map[3], 1);
    EXPECT_EQ(colour_map[4], 0);  // dark in every component
    // A CGA picture's dark red and dark blue (grey 38 and 14) are colours, not the black of
    // the background: magenta and cyan.
    EXPECT_EQ(colour_map[5], 2);
    EXPECT_EQ(colour_map[6], 1);
}

TEST_F(ColourMapTest, FixedSixteenColoursUseTheRgbiTable) {
    use_palette({{255, 0, 0}, {128, 128, 128}, {0, 0, 170}, {255, 255, 255}, {0, 90, 90}});
    map_for_mode(0x0E);
    EXPECT_EQ(colour_map[0], 12);  // r 2, g 0, b 0
    EXPECT_EQ(colour_map[1], 7);   // 1, 1, 1
    EXPECT_EQ(colour_map[2], 1);   // 0, 0, 1
    EXPECT_EQ(colour_map[3], 15);  // 2, 2, 2
    EXPECT_EQ(colour_map[4], 3);   // 0, 1, 1
}

TEST_F(ColourMapTest, SixteenColourGifOnEgaGetsItsOwnColours) {
    // Sixteen colours, one in each of sixteen different bins; the background is entry 5.
    std::initializer_list<Rgb> colours = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                          {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                          {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                          {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    use_palette(colours, 5);
    map_for_mode(0x10);
    EXPECT_EQ(colour_map[5], 0);  // the background is display colour 0
    EXPECT_EQ(colour_map[contrast_index], 1);
    bool used[16] = {};
    for (int i = 0; i < 16; ++i) {
        const PaletteEntry& p = image_info.palette[i];
        const uint8_t slot = colour_map[i];
        ASSERT_LT(slot, 16);
        EXPECT_FALSE(used[slot]) << i;
        used[slot] = true;
        auto bits = [](uint8_t v, int bit) { return (v >> bit) & 1; };
        const uint8_t expected = uint8_t(4 * bits(p.red, 7) + 2 * bits(p.green, 7) + bits(p.blue, 7) +
                                         32 * bits(p.red, 6) + 16 * bits(p.green, 6) + 8 * bits(p.blue, 6));
        EXPECT_EQ(palette_register(slot), expected) << "entry " << i;
    }
}

TEST_F(ColourMapTest, SixteenFrom256RefinesSparseBinsWithExactColours) {
    // Two bins used: black and dark grey share the dark corner, red has its own.
    std::vector<Rgb> colours;
    for (int i = 0; i < 10; ++i) colours.push_back({0, 0, 0});
    for (int i = 0; i < 5; ++i) colours.push_back({255, 0, 0});
    for (int i = 0; i < 5; ++i) colours.push_back({40, 40, 40});
    use_palette({});
    for (size_t i = 0; i < colours.size(); ++i)
        image_info.palette[i] = {colours[i][0], colours[i][1], colours[i][2]};
    image_info.colour_count = uint16_t(colours.size());
    map_for_mode(0x12);
    // Candidates: bin centres (31,31,31) and (223,31,31), then dark grey and red (mask E0h),
    // then black (mask F0h); black, the background, becomes colour 0 and red, the contrast
    // colour, colour 1.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(colour_map[i], 0) << i;
    for (int i = 10; i < 15; ++i) EXPECT_EQ(colour_map[i], 1) << i;
    for (int i = 15; i < 20; ++i) EXPECT_EQ(colour_map[i], 2) << i;
    EXPECT_EQ(dac_register(0), (Rgb{0, 0, 0}));
    EXPECT_EQ(dac_register(1), (Rgb{63, 0, 0}));
    EXPECT_EQ(dac_register(2), (Rgb{10, 10, 10}));
    EXPECT_EQ(dac_register(3), (Rgb{55, 7, 7}));
    EXPECT_EQ(dac_register(4), (Rgb{7, 7, 7}));
    EXPECT_EQ(palette_register(3), 3);  // the 16-colour DAC page: register i holds i
}

TEST_F(ColourMapTest, SingleColourOnSixteenColours) {
    // The only colour is both the background and the contrast colour: it ends up on display
    // colour 1, and colours 0 and 1 both hold it.
    use_palette({{10, 200, 30}});
    map_for_mode(0x12);
    EXPECT_EQ(colour_map[0], 1);
    EXPECT_EQ(dac_register(0), (Rgb{2, 50, 7}));
    EXPECT_EQ(dac_register(1), (Rgb{2, 50, 7}));
}

TEST_F(ColourMapTest, TwoHundredFiftySixColoursPutBackgroundAndContrastFirst) {
    use_palette({{9, 9, 9}, {255, 255, 250}, {40, 80, 120}, {250, 4, 4}, {0, 0, 0}}, 4);
    map_for_mode(0x13);
    // Background 4 (black) swaps with 0; the colour nearest white (1) is already 1.
    EXPECT_EQ(colour_map[4], 0);
    EXPECT_EQ(colour_map[0], 4);
    EXPECT_EQ(colour_map[2], 2);
    EXPECT_EQ(dac_register(0), (Rgb{0, 0, 0}));
    EXPECT_EQ(dac_register(4), (Rgb{2, 2, 2}));
    EXPECT_EQ(dac_register(2), (Rgb{10, 20, 30}));
    EXPECT_EQ(dac_register(1), (Rgb{63, 63, 62}));
}

TEST_F(ColourMapTest, FixedPalette256MapsBy332) {
    settings.fixed_palette_256 = 1;
    use_palette({{0xFF, 0x00, 0x00}, {0x24, 0x48, 0xC0}});
    map_for_mode(0x13);
    EXPECT_EQ(colour_map[0], 0xE0);
    EXPECT_EQ(colour_map[1], 0x20 + 0x08 + 0x03);
    EXPECT_EQ(dac_register(0xFF), (Rgb{0x38, 0x38, 0x30}));
}

TEST_F(ColourMapTest, SwappingAColourWithItselfChangesNothing) {
    use_palette({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    map_for_mode(0x13);
    // Entry 2 stands out most against the background, so it already shows as colour 1.
    ASSERT_EQ(colour_map[2], 1);
    swap_display_colours(1, 1);
    EXPECT_EQ(colour_map[2], 1);
    swap_display_colours(1, 0);
    EXPECT_EQ(colour_map[2], 0);
    EXPECT_EQ(colour_map[0], 1);
}

TEST_F(ColourMapTest, OnlyAChangedMapAsksForARedraw) {
    use_palette({{0, 0, 0}, {255, 255, 255}, {100, 100, 100}});
    map_for_mode(0x13);
    settings.brightness_percent = 150;
    EXPECT_FALSE(colour_map_changed());  // the DAC alone shows the change
    map_for_mode(0x11);
    settings.invert_image = 1;
    EXPECT_TRUE(colour_map_changed());
}

}  // namespace

namespace {

struct DriverKindCase {
    uint16_t palette_kind;
    uint16_t colours;
    uint8_t map_of_2;  // colour_map entry of (200, 100, 40)
    Rgb dac_of_map_2;  // the DAC table entry that colour uses
    uint8_t pixel_bits;
};

class DriverModeMappingTest : public ColourMapTest, public ::testing::WithParamInterface<DriverKindCase> {};

TEST_P(DriverModeMappingTest, MappedByPaletteKind) {
    const DriverKindCase& c = GetParam();
    use_palette({{0, 0, 0}, {255, 255, 255}, {200, 100, 40}});
    // One driver mode after the built-in ones, then the user's BIOS entry.
    const uint16_t driver_entry = uint16_t(builtin_mode_count + 1);
    VideoMode& mode = video_mode_table[driver_entry];
    mode = VideoMode{};
    mode.mode_number = 0x101;
    mode.width = 640;
    mode.height = 480;
    mode.colours = c.colours;
    mode.palette_kind = c.palette_kind;
    mode_count = uint16_t(driver_entry + 1);
    settings.video_mode = driver_entry;
    std::memset(dac_table, 0, sizeof dac_table);
    build_colour_mapping();
    EXPECT_EQ(colour_map[2], c.map_of_2);
    EXPECT_EQ((Rgb{dac_table[colour_map[2]][0], dac_table[colour_map[2]][1], dac_table[colour_map[2]][2]}),
              c.dac_of_map_2);
    EXPECT_EQ(display_pixel_bits, c.pixel_bits);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DriverModeMappingTest,
    ::testing::Values(DriverKindCase{10, 16, 12, {0, 0, 0}, 8},         // RGBI: r 2, g 1, b 0
                      DriverKindCase{42, 16, 2, {50, 25, 10}, 8},       // 16 chosen, 6-bit DAC
                      DriverKindCase{43, 256, 2, {50, 25, 10}, 8},      // 256 colours, 6-bit DAC
                      DriverKindCase{100, 16, 2, {200, 100, 40}, 8},    // 16 chosen, 8-bit values
                      DriverKindCase{101, 256, 2, {200, 100, 40}, 8},   // own colours, 8-bit values
                      DriverKindCase{200, 256 + 15, 2, {0, 0, 0}, 15},  // direct colour
                      DriverKindCase{7, 16, 2, {50, 25, 10}, 8},        // other kinds: by colour count
                      DriverKindCase{7, 256, 2, {50, 25, 10}, 8}));

TEST_F(ColourMapTest, UserBiosModeBySixteenOrMoreColours) {
    use_palette({{0, 0, 0}, {255, 255, 255}, {200, 100, 40}, {201, 100, 40}});
    settings.video_mode = mode_count;
    video_mode_table[mode_count].colours = 16;
    build_colour_mapping();
    // 16 chosen: the two near-identical colours get their own exact slots.
    EXPECT_EQ(colour_map[2], 2);
    EXPECT_EQ(colour_map[3], 3);
    video_mode_table[mode_count].colours = 256;
    build_colour_mapping();
    EXPECT_EQ(dac_table[3][0], 201 / 4);
}

}  // namespace
