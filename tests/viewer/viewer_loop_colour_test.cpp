// Brightness, contrast, inversion and the dither from the viewer's keys: the colours the
// screen shows afterwards, the values the keys reach, and the user's values back after
// the picture.
#include <set>

#include "viewer_loop_fixture.h"

namespace {

// Four stripes 80 pixels wide, entries 0 to 3.
const std::vector<Rgb> stripe_colours = {{0, 0, 0}, {128, 128, 128}, {200, 200, 200}, {40, 80, 120}};

std::vector<uint8_t> stripes_gif() {
    std::vector<uint8_t> pixels(320 * 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) pixels[size_t(y * 320 + x)] = uint8_t(x / 80);
    GifWriter w;
    w.header(320, 200, stripe_colours);
    w.image(0, 0, 320, 200, pixels);
    w.trailer();
    return w.bytes;
}

class ViewerColourTest : public ViewerLoopTest {
  protected:
    void SetUp() override {
        ViewerLoopTest::SetUp();
        make_current(write_file("STRIPES.GIF", stripes_gif()));
        settings.video_mode = entry_of(0x13);
    }
    static uint32_t stripe(const Snap& s, int i) { return pixel_at(s.frame, 40 + 80 * i, 100); }
};

struct ColourCase {
    uint16_t brightness, contrast;
    const char* keys;
    uint16_t brightness_after, contrast_after, invert_after;
    Rgb shown[4];
};

const ColourCase colour_cases[] = {
    {100, 100, "", 100, 100, 0, {{0, 0, 0}, {128, 128, 128}, {200, 200, 200}, {40, 80, 120}}},
    // A step is a twenty-fifth of the value: 100 + 5.
    {100, 100, "b", 105, 100, 0, {{0, 0, 0}, {134, 134, 134}, {210, 210, 210}, {42, 84, 126}}},
    {100, 100, "bB", 100, 100, 0, {{0, 0, 0}, {128, 128, 128}, {200, 200, 200}, {40, 80, 120}}},
    {100, 100, "bb{Ctrl-B}", 100, 100, 0, {{0, 0, 0}, {128, 128, 128}, {200, 200, 200}, {40, 80, 120}}},
    {25490, 100, "b", 25500, 100, 0, {{0, 0, 0}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}}},
    {1, 100, "B", 1, 100, 0, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 1}}},
    // Contrast 200 raises the dark components: 128 becomes 158, white stays white.
    {100, 192, "g", 100, 200, 0, {{0, 0, 0}, {158, 158, 158}, {208, 208, 208}, {68, 117, 153}}},
    {100, 100, "gG", 100, 100, 0, {{0, 0, 0}, {128, 128, 128}, {200, 200, 200}, {40, 80, 120}}},
    {100, 100, "gg{Ctrl-G}", 100, 100, 0, {{0, 0, 0}, {128, 128, 128}, {200, 200, 200}, {40, 80, 120}}},
    {100, 100, "i", 100, 100, 1, {{255, 255, 255}, {127, 127, 127}, {55, 55, 55}, {215, 175, 135}}},
    {100, 100, "ii", 100, 100, 0, {{0, 0, 0}, {128, 128, 128}, {200, 200, 200}, {40, 80, 120}}},
};

class ViewerColourCaseTest : public ViewerColourTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ViewerColourCaseTest, KeysChangeTheColoursShown) {
    const ColourCase& c = GetParam();
    settings.brightness_percent = c.brightness;
    settings.contrast_gamma = c.contrast;
    script(std::string(c.keys) + "{snap after}{Esc}");
    run_view_file();
    const Snap& s = snap("after");
    EXPECT_EQ(s.brightness, c.brightness_after);
    EXPECT_EQ(s.contrast, c.contrast_after);
    EXPECT_EQ(s.invert, c.invert_after);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(stripe(s, i), rgb_of(c.shown[i])) << "stripe " << i;
    // Only while the picture is shown.
    EXPECT_EQ(settings.brightness_percent, c.brightness);
    EXPECT_EQ(settings.contrast_gamma, c.contrast);
    EXPECT_EQ(settings.invert_image, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ViewerColourCaseTest, ::testing::ValuesIn(colour_cases));

// On the CGA's four fixed colours a change of brightness moves colours to other display
// colours, so the picture is drawn again: the dark blue stripe turns white when inverted.
TEST_F(ViewerColourTest, FixedColoursAreDrawnAgain) {
    settings.video_mode = entry_of(0x04);
    ASSERT_NE(settings.video_mode, 0);
    script("{snap before}i{snap inverted}{Esc}");
    run_view_file();
    const Snap& before = snap("before");
    const Snap& inverted = snap("inverted");
    EXPECT_NE(stripe(before, 3), stripe(before, 1));
    EXPECT_EQ(stripe(inverted, 3), stripe(before, 1));  // white
    EXPECT_EQ(stripe(inverted, 0), stripe(before, 1));  // black became white
}

struct DitherCase {
    uint16_t dither;
    const char* keys;
    uint16_t after;
};

const DitherCase dither_cases[] = {{2, "f", 3}, {7, "f", 8}, {8, "f", 1}, {1, "ff", 3}};

class ViewerDitherCaseTest : public ViewerColourTest, public ::testing::WithParamInterface<DitherCase> {};

TEST_P(ViewerDitherCaseTest, FCyclesTheDither) {
    const DitherCase& c = GetParam();
    settings.display_dither = c.dither;
    script(std::string(c.keys) + "{snap after}{Esc}");
    run_view_file();
    EXPECT_EQ(snap("after").dither, c.after);
    // The dither stays as the user left it.
    EXPECT_EQ(settings.display_dither, c.after);
}

INSTANTIATE_TEST_SUITE_P(Table, ViewerDitherCaseTest, ::testing::ValuesIn(dither_cases));

// On a two-colour mode the dither shows: kind 1 (none) maps each colour to black or
// white, the next kind draws a 2 x 2 pattern in the mid grey.
TEST_F(ViewerColourTest, DitherChangesTheTwoColourPicture) {
    settings.video_mode = entry_of(0x06);
    ASSERT_NE(settings.video_mode, 0);
    settings.display_dither = 8;
    script("f{snap plain}f{snap cells}{Esc}");
    run_view_file();
    const Snap& plain = snap("plain");
    const Snap& cells = snap("cells");
    // The picture is centred on the 640-pixel-wide screen: 161 columns to its left. The grey
    // stripe (entry 1) shows one colour without dither, two with it.
    auto colours_in = [](const Snap& s, int x0) {
        std::set<uint32_t> seen;
        for (int y = 100; y < 104; ++y)
            for (int x = x0; x < x0 + 4; ++x) seen.insert(pixel_at(s.frame, x, y));
        return seen.size();
    };
    EXPECT_EQ(colours_in(plain, 161 + 100), 1u);
    EXPECT_EQ(colours_in(cells, 161 + 100), 2u);
}

}  // namespace
