// What every drawing mode shares: selection, the limits that drop rows and refuse scrolls,
// put_row -> get_row round trips, whole-screen scrolls, and the picture the monitor shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pc/display.h"
#include "video/drawing.h"
#include "video_test_support.h"

namespace {

using video_test::boot;
using video_test::enter_mode;
using video_test::pattern_row;

// One parameter set: SetUp boots the adapter and enters the mode, width and height must equal the
// drawing limits, and colours bounds the values that readback expects.
struct ModeCase {
    pc::Adapter adapter;
    uint16_t mode;
    uint16_t width, height, colours;
    bool two_colour_planes;  // 0Fh, 11h: a lit pixel reads back as 5 or 15
};

// Names each case by its mode in two hex digits and the adapter's enum value. Modes 04h, 0Dh, 0Fh
// and 11h each appear under two adapters, so the adapter part keeps the names distinct.
std::string case_name(const ::testing::TestParamInfo<ModeCase>& info) {
    char name[32];
    std::snprintf(name, sizeof name, "mode%02Xh_adapter%d", info.param.mode, int(info.param.adapter));
    return name;
}

const ModeCase builtin_cases[] = {
    {pc::Adapter::cga, 0x04, 320, 200, 4, false},   {pc::Adapter::vga, 0x04, 320, 200, 4, false},
    {pc::Adapter::cga, 0x06, 640, 200, 2, false},   {pc::Adapter::herc, 0x07, 720, 348, 2, false},
    {pc::Adapter::ega, 0x0D, 320, 200, 16, false},  {pc::Adapter::vga, 0x0D, 320, 200, 16, false},
    {pc::Adapter::ega, 0x0E, 640, 200, 16, false},  {pc::Adapter::ega_mono, 0x0F, 640, 350, 2, true},
    {pc::Adapter::vga, 0x0F, 640, 350, 2, true},    {pc::Adapter::ega, 0x10, 640, 350, 16, false},
    {pc::Adapter::vga, 0x11, 640, 480, 2, true},    {pc::Adapter::vga, 0x12, 640, 480, 16, false},
    {pc::Adapter::vga, 0x13, 320, 200, 256, false}, {pc::Adapter::att, 0x40, 640, 400, 2, false},
    {pc::Adapter::att, 0x42, 640, 400, 16, false},
    // The MCGA has no graphics controller: its mode 11h is one plain bit a pixel.
    {pc::Adapter::mcga, 0x11, 640, 480, 2, false},
};

// Value a pixel written as `written` is expected to read back as. In the two-colour-plane modes
// only bit 0 counts, so 0xFE reads 0 and 0x03 reads 1. Otherwise the value is taken modulo
// colours, so in a 4-colour mode 0x06 gives 2, and 256 colours leave it unchanged.
uint8_t readback(const ModeCase& c, uint8_t written) {
    if (c.two_colour_planes) return written & 1;
    return uint8_t(written % c.colours);
}

// Brings a value read back into readback's scale. In the two-colour-plane modes any nonzero value
// becomes 1, so one comparison works for every mode.
uint8_t as_written(const ModeCase& c, uint8_t got) { return c.two_colour_planes ? uint8_t(got != 0) : got; }

class EveryMode : public ::testing::TestWithParam<ModeCase> {
protected:
    // Every test starts from a freshly booted adapter, and the mode is entered only after the
    // boot.
    void SetUp() override {
        boot(GetParam().adapter);
        enter_mode(GetParam().mode);
    }
    // Row y drawn in three pieces that start and end inside bytes.
    void draw_row(uint16_t y, const std::vector<uint8_t>& row) {
        const uint16_t w = GetParam().width;
        // The cuts move with y: a runs 13..19 and b runs w/2..w/2+4. For y = 9 the pieces are
        // 0..15, 16..w/2+4 and w/2+5..w-1. Each piece passes the row from its own x1, so pixel x
        // always takes row[x].
        const uint16_t a = uint16_t(13 + y % 7), b = uint16_t(w / 2 + y % 5);
        put_row(y, 0, a, row.data());
        put_row(y, uint16_t(a + 1), b, row.data() + a + 1);
        put_row(y, uint16_t(b + 1), uint16_t(w - 1), row.data() + b + 1);
    }
    // The same call rebuilds the expected row later, with values kept below the mode's colour
    // count.
    std::vector<uint8_t> screen_row(uint16_t y) { return pattern_row(GetParam().width, GetParam().colours, y); }
};

TEST_P(EveryMode, SelectionSetsTheLimits) {
    const ModeCase& c = GetParam();
    const DrawingModeLimits limits = current_drawing_limits();
    EXPECT_EQ(limits.mode_number, c.mode);
    EXPECT_EQ(limits.width_limit, c.width);
    EXPECT_EQ(limits.height_limit, c.height);
}

TEST_P(EveryMode, RowsRoundTripThroughGetRow) {
    const ModeCase& c = GetParam();
    struct Span {
        uint16_t y, x1, x2;
    };
    // The spans cover the full first and last rows, short spans inside one or two bytes, a single
    // pixel, a span ending one short of the right edge, and the last pixel alone.
    const Span spans[] = {{0, 0, uint16_t(c.width - 1)},
                          {uint16_t(c.height - 1), 0, uint16_t(c.width - 1)},
                          {1, 3, 21},
                          {2, 5, 5},
                          {3, 7, 8},
                          {uint16_t(c.height / 2), 9, uint16_t(c.width - 2)},
                          {5, uint16_t(c.width - 1), uint16_t(c.width - 1)}};
    for (const Span& s : spans) {
        const uint16_t count = uint16_t(s.x2 - s.x1 + 1);
        // Values go up to 255 whatever the mode, so readback must drop the bits a mode does not
        // keep. The seed x1 + y differs for each span.
        const std::vector<uint8_t> row = pattern_row(count, 256, s.x1 + s.y);
        put_row(s.y, s.x1, s.x2, row.data());
        // The extra 0xEE byte after count catches any read past x2.
        std::vector<uint8_t> got(count + 1, 0xEE);
        EXPECT_EQ(get_row(s.y, s.x1, s.x2, got.data()), 0);
        for (uint16_t i = 0; i < count; ++i)
            ASSERT_EQ(as_written(c, got[i]), readback(c, row[i])) << "y " << s.y << " x " << s.x1 + i;
        EXPECT_EQ(got[count], 0xEE) << "nothing read past x2";
    }
}

TEST_P(EveryMode, RowsOutsideTheLimitsAreDroppedWhole) {
    const ModeCase& c = GetParam();
    const std::vector<uint8_t> zeros(c.width, 0);
    // Rows 0..2 are cleared first, so any pixel written by the refused calls below would read as
    // nonzero.
    for (uint16_t y = 0; y < 3; ++y) put_row(y, 0, uint16_t(c.width - 1), zeros.data());
    // Holds width + 1 values, so the first call's x2 = width is backed by data.
    const std::vector<uint8_t> ones(c.width + 1, 1);
    put_row(0, 0, c.width, ones.data());                        // x2 at the width limit
    put_row(1, 10, 9, ones.data());                             // x1 > x2
    put_row(c.height, 0, 3, ones.data());                       // y at the height limit
    put_row(2, c.width, c.width, ones.data());                  // x1 at the width limit
    // Every pixel must still be 0. Each bad call is dropped whole, not clipped to the part inside
    // the limits.
    for (uint16_t y = 0; y < 3; ++y) {
        std::vector<uint8_t> got(c.width);
        get_row(y, 0, uint16_t(c.width - 1), got.data());
        for (uint16_t x = 0; x < c.width; ++x) ASSERT_EQ(got[x], 0) << "y " << y << " x " << x;
    }
}

TEST_P(EveryMode, ScrollsRefuseZeroAndTheFullSize) {
    const ModeCase& c = GetParam();
    EXPECT_EQ(scroll_up(0), scroll_not_done);
    EXPECT_EQ(scroll_down(0), scroll_not_done);
    EXPECT_EQ(scroll_left(0), scroll_not_done);
    EXPECT_EQ(scroll_right(0), scroll_not_done);
    EXPECT_EQ(scroll_up(c.height), scroll_not_done);
    EXPECT_EQ(scroll_down(c.height), scroll_not_done);
    EXPECT_EQ(scroll_left(c.width), scroll_not_done);
    EXPECT_EQ(scroll_right(c.width), scroll_not_done);
}

// After a scroll by n, pixel (x, y) shows what (x, y + n) or (x + n, y) showed; the strip that
// became free keeps its old contents, apart from the one byte built from the next row's bits.
TEST_P(EveryMode, ScrollsMoveTheWholeScreen) {
    const ModeCase& c = GetParam();
    // Mode 42h refuses scrolls, so only the refusal is checked for it.
    if (c.mode == 0x42) {
        EXPECT_EQ(scroll_up(1), scroll_not_done);
        EXPECT_EQ(scroll_left(1), scroll_not_done);
        return;
    }
    // Mode 13h holds one pixel per byte, 04h four two-bit pixels, and the other modes eight pixels
    // per byte or per plane byte.
    const uint16_t pixels_per_byte = c.mode == 0x13 ? 1 : c.mode == 0x04 ? 4 : 8;
    struct Move {
        uint16_t (*scroll)(uint16_t);
        bool vertical, forward;  // forward: contents move towards 0
        uint16_t n;
    };
    // Shifts of 8 and 16 move whole bytes; 3, 5, 7 and 13 need bit shifts. The screen is redrawn
    // before each move.
    const Move moves[] = {{scroll_up, true, true, 7},      {scroll_down, true, false, 3},
                          {scroll_left, false, true, 13},  {scroll_right, false, false, 5},
                          {scroll_left, false, true, 8},   {scroll_right, false, false, 16}};
    for (const Move& m : moves) {
        for (uint16_t y = 0; y < c.height; ++y) draw_row(y, screen_row(y));
        ASSERT_EQ(m.scroll(m.n), scroll_done);
        std::vector<uint8_t> got(c.width);
        // Checks every row among the first ten and last ten, and every 17th row in between.
        for (uint16_t y = 0; y < c.height; y = uint16_t(y + (y < 10 || y + 10 > c.height ? 1 : 17))) {
            get_row(y, 0, uint16_t(c.width - 1), got.data());
            for (uint16_t x = 0; x < c.width; ++x) {
                int sx = x, sy = y;
                bool fixed = true;
                if (m.vertical) {
                    sy = m.forward ? y + m.n : y - m.n;
                    if (sy < 0 || sy >= c.height) sy = y;  // the freed strip
                } else {
                    sx = m.forward ? x + m.n : x - m.n;
                    // Left scrolls: the first pixel of the bytes that receive nothing from the
                    // row. At width 640, n = 13, 8 pixels per byte, this gives (80 - 1) * 8 = 632.
                    // Right scrolls: moved bytes start at n / ppb * ppb, which is 0 for n = 5 and
                    // 16 for n = 16.
                    const int free_from = (c.width / pixels_per_byte - m.n / pixels_per_byte) * pixels_per_byte;
                    const bool in_moved_bytes = m.forward ? x < free_from : x >= m.n / pixels_per_byte * pixels_per_byte;
                    // Left 13 at width 640: x = 627 gives sx = 640. Since 627 < 632 that pixel
                    // lies in a moved byte fed from the next row, so it is skipped. x = 635 lies
                    // in a byte that kept its contents, so it is compared with itself.
                    if (sx < 0 || sx >= c.width) {
                        // Bits carried in from the neighbouring row, or a byte that kept its contents.
                        fixed = !in_moved_bytes;
                        sx = x;
                    }
                }
                if (!fixed) continue;
                // For a fixed pixel in the freed strip, sy and sx were reset to the pixel itself,
                // so it must still show the value drawn there.
                const uint8_t expected = readback(c, screen_row(uint16_t(sy))[sx]);
                ASSERT_EQ(as_written(c, got[x]), expected)
                    << "n " << m.n << (m.vertical ? " vertical" : " horizontal") << " y " << y << " x " << x;
            }
        }
    }
}

// The test pattern drawn through put_row appears on the monitor: each pattern value shows as
// one colour, distinct values as distinct colours, 0 as black.
TEST_P(EveryMode, MonitorShowsThePattern) {
    const ModeCase& c = GetParam();
    // DAC entry i gets red 4 * i, so the 16 entries all differ and entry 0 is black, as the final
    // checks require.
    if (c.adapter == pc::Adapter::vga && c.colours == 16) {
        uint8_t dac[48];
        for (int i = 0; i < 16; ++i) {
            dac[3 * i] = uint8_t(i * 4);
            dac[3 * i + 1] = uint8_t((i & 1) * 40);
            dac[3 * i + 2] = uint8_t((i & 2) * 20);
        }
        set_dac_16(dac);
    }
    // Entry i = 64 * g + r gets red and blue r and green 21 * g, so every entry differs and entry
    // 0 is black. For example, 65 gives (1, 21, 1).
    if (c.colours == 256) {
        uint8_t dac[768];
        for (int i = 0; i < 256; ++i) {
            dac[3 * i] = uint8_t(i & 0x3F);
            dac[3 * i + 1] = uint8_t((i >> 6) * 21);
            dac[3 * i + 2] = uint8_t(i & 0x3F);
        }
        set_dac_256(dac);
    }
    for (uint16_t y = 0; y < c.height; ++y) draw_row(y, screen_row(y));

    pc::Frame frame;
    pc::display_render(frame);
    ASSERT_EQ(frame.width, c.width);
    ASSERT_EQ(frame.height, c.height);
    // Maps each readback value to the first colour seen for it.
    std::map<uint8_t, uint32_t> colour_of;
    for (uint16_t y = 0; y < c.height; ++y) {
        const std::vector<uint8_t> row = screen_row(y);
        for (uint16_t x = 0; x < c.width; ++x) {
            const uint8_t value = readback(c, row[x]);
            const uint32_t rgb = frame.pixels[size_t(y) * frame.width + x];
            // emplace leaves an existing entry alone, so it->second is the first colour seen for
            // this value. Any pixel of the same value that shows another colour fails here.
            auto [it, fresh] = colour_of.emplace(value, rgb);
            ASSERT_EQ(it->second, rgb) << "value " << int(value) << " at " << x << "," << y;
        }
    }
    // If two values share a colour, the set ends up smaller than the map.
    std::set<uint32_t> distinct;
    for (const auto& [value, rgb] : colour_of) distinct.insert(rgb);
    EXPECT_EQ(distinct.size(), colour_of.size()) << "distinct values show as distinct colours";
    EXPECT_EQ(colour_of[0], 0x000000u);
}

// Runs every EveryMode test once for each builtin_cases entry, named by case_name.
INSTANTIATE_TEST_SUITE_P(BuiltInModes, EveryMode, ::testing::ValuesIn(builtin_cases), case_name);

TEST(SelectDrawingMode, UnknownNumberKeepsTheCurrentMode) {
    boot(pc::Adapter::vga);
    enter_mode(0x12);
    // Mode 0Ah is not in the built-in list. The call returns 1 and keeps mode 12h and its 640
    // width; selecting 13h returns 0 and switches the limit to 320.
    EXPECT_EQ(select_drawing_mode(0x0A), 1);
    EXPECT_EQ(current_drawing_limits().mode_number, 0x12);
    EXPECT_EQ(current_drawing_limits().width_limit, 640);
    EXPECT_EQ(select_drawing_mode(0x13), 0);
    EXPECT_EQ(current_drawing_limits().width_limit, 320);
}

TEST(BiosPixelMode, DrawsAndReadsThroughTheBiosWithoutLimits) {
    boot(pc::Adapter::vga);
    set_video_mode(0x13);
    ASSERT_EQ(select_drawing_mode(drawing_mode_bios), 0);
    // The BIOS mode has a width limit of 65535, so it refuses no coordinate. In mode 13h each
    // pixel lands at A000:320 * y + x.
    EXPECT_EQ(current_drawing_limits().width_limit, 65535);
    const uint8_t pixels[] = {7, 0, 255, 128};
    put_row(199, 316, 319, pixels);
    EXPECT_EQ(pc::peek8(0xA000, 320 * 199 + 316), 7);
    EXPECT_EQ(pc::peek8(0xA000, 320 * 199 + 318), 255);
    uint8_t got[5] = {1, 1, 1, 1, 0xEE};
    get_row(199, 316, 319, got);
    EXPECT_EQ(0, std::memcmp(got, pixels, 4));
    EXPECT_EQ(got[4], 0xEE);
    uint8_t untouched = 0xEE;
    // Even without limits, a span with x1 > x2 reads nothing.
    get_row(0, 10, 9, &untouched);
    EXPECT_EQ(untouched, 0xEE) << "x1 > x2 reads nothing";
    EXPECT_EQ(scroll_up(1), scroll_not_done);
    EXPECT_EQ(scroll_right(1), scroll_not_done);
}

TEST(DriverMode, WithoutADriverNothingIsDrawnReadOrScrolled) {
    boot(pc::Adapter::vga);
    enter_mode(0x13);
    // With no driver loaded, selecting driver mode still returns 0. put_row, get_row and the
    // scrolls then leave screen, buffer and contents as they were.
    ASSERT_EQ(select_drawing_mode(drawing_mode_driver), 0);
    const uint8_t pixels[] = {9, 9, 9};
    put_row(0, 0, 2, pixels);
    EXPECT_EQ(pc::peek8(0xA000, 0), 0);
    uint8_t got[3] = {0xEE, 0xEE, 0xEE};
    get_row(0, 0, 2, got);
    EXPECT_EQ(got[0], 0xEE);
    EXPECT_EQ(scroll_up(1), scroll_not_done);
    EXPECT_EQ(scroll_down(1), scroll_not_done);
    EXPECT_EQ(scroll_left(1), scroll_not_done);
    EXPECT_EQ(scroll_right(1), scroll_not_done);
}

TEST(BuiltinModeList, FirstThenNextUntilModeNumberZero) {
    uint16_t width = 0, height = 0, colours = 0;
    const char* family = nullptr;
    std::vector<uint16_t> modes;
    // Argument 0 returns the first built-in mode and 1 the next, filling width, height, colours
    // and family each time. Mode number 0 ends the list.
    for (uint16_t m = builtin_mode(0, width, height, colours, family); m != 0;
         m = builtin_mode(1, width, height, colours, family))
        modes.push_back(m);
    EXPECT_EQ(modes, (std::vector<uint16_t>{0x04, 0x06, 0x07, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x40, 0x42}));
    // Past the end, "next" keeps returning 0. "First" starts over at 04h and refills the outputs.
    EXPECT_EQ(builtin_mode(1, width, height, colours, family), 0) << "stays at the end";
    EXPECT_EQ(builtin_mode(0, width, height, colours, family), 0x04) << "first starts again";
    EXPECT_EQ(width, 320);
    EXPECT_EQ(colours, 4);
    EXPECT_STREQ(family, "CGA ");
}

}  // namespace
