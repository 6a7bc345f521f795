// The EGA/VGA planar writers, the plane read and the latch scrolls, observed through the
// graphics controller, the sequencer and the four planes as a real adapter holds them.
#include <gtest/gtest.h>

#include <vector>

#include "video/drawing.h"
#include "video_test_support.h"

namespace {

using video_test::boot;
using video_test::enter_mode;
using video_test::graphics_register;
using video_test::plane_byte;
using video_test::planar_pixel;
using video_test::sequencer_register;
using video_test::set_plane_byte;
using video_test::set_sequencer_register;

constexpr uint8_t old_colour = 0x9;  // what the screen held before the writes

void fill_row_bytes(uint16_t offset, uint16_t count, uint8_t colour) {
    for (uint16_t i = 0; i < count; ++i)
        for (int k = 0; k < 4; ++k) set_plane_byte(k, uint16_t(offset + i), (colour >> k) & 1 ? 0xFF : 0x00);
}

std::vector<uint8_t> colours_from(uint16_t x1, uint16_t x2) {
    std::vector<uint8_t> pixels;
    for (uint16_t x = x1; x <= x2; ++x) pixels.push_back(uint8_t(x % 16 == old_colour ? 3 : x % 16));
    return pixels;
}

struct PathCase {
    uint16_t x1, x2;
    uint16_t first_whole_pixel;  // pixels before it go out one at a time
};

// With the map mask cleared before the call, pixels written one at a time before the whole
// bytes reach no plane; the whole bytes set the map mask plane by plane and leave it at 0Fh, so
// everything from the first whole byte on is written. That shows which path each pixel took.
class PlanarPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(PlanarPaths, EdgePixelsInWriteMode2WholeBytesThroughTheMapMask) {
    const PathCase& c = GetParam();
    boot(pc::Adapter::vga);
    enter_mode(0x12);
    const uint16_t y = 10;
    fill_row_bytes(80 * y, 80, old_colour);
    const std::vector<uint8_t> pixels = colours_from(c.x1, c.x2);

    set_sequencer_register(2, 0x00);
    put_row(y, c.x1, c.x2, pixels.data());

    EXPECT_EQ(graphics_register(5) & 0x03, 0) << "write mode 0 afterwards";
    EXPECT_EQ(graphics_register(8), 0xFF) << "bit mask FFh afterwards";
    // The whole bytes leave the map mask at 0Fh; a row without them does not touch it.
    EXPECT_EQ(sequencer_register(2), c.first_whole_pixel <= c.x2 ? 0x0F : 0x00);
    for (uint16_t x = 0; x < 40; ++x) {
        uint8_t expected = old_colour;
        if (x >= c.first_whole_pixel && x >= c.x1 && x <= c.x2) expected = pixels[x - c.x1];
        EXPECT_EQ(planar_pixel(80, x, y), expected) << "x " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PlanarPaths,
                         ::testing::Values(PathCase{3, 21, 8},    // five single, one whole byte, six single
                                           PathCase{0, 23, 8},    // eight single, two whole bytes
                                           PathCase{5, 12, 99},   // no whole byte at all
                                           PathCase{9, 9, 99}));  // one pixel

TEST(Planar16, WritesEveryPixelAndKeepsItsNeighbours) {
    boot(pc::Adapter::vga);
    enter_mode(0x12);
    const uint16_t y = 479;
    fill_row_bytes(80 * y, 80, old_colour);
    const std::vector<uint8_t> pixels = colours_from(3, 21);
    put_row(y, 3, 21, pixels.data());
    EXPECT_EQ(graphics_register(5) & 0x03, 0);
    EXPECT_EQ(graphics_register(8), 0xFF);
    for (uint16_t x = 0; x < 32; ++x) {
        const uint8_t expected = x >= 3 && x <= 21 ? pixels[x - 3] : old_colour;
        EXPECT_EQ(planar_pixel(80, x, y), expected) << "x " << x;
    }
}

TEST(Planar16, FullRowOf640PixelsInMode10h) {
    boot(pc::Adapter::ega);
    enter_mode(0x10);
    const std::vector<uint8_t> pixels = video_test::pattern_row(640, 16, 1);
    put_row(349, 0, 639, pixels.data());
    for (uint16_t x = 0; x < 640; x += 37) EXPECT_EQ(planar_pixel(80, x, 349), pixels[x]) << "x " << x;
    EXPECT_EQ(planar_pixel(80, 639, 349), pixels[639]);
}

// Mode 0Fh shows planes 0 and 2: single pixels light them with colour 5, whole bytes write the
// packed bits to all four planes at once.
TEST(Planar2, WholeBytesGoToAllPlanesSinglePixelsWriteColour5) {
    boot(pc::Adapter::vga);
    enter_mode(0x0F);
    const uint16_t y = 100;
    fill_row_bytes(80 * y, 4, 0);
    std::vector<uint8_t> ones(16, 0xFF);  // only bit 0 counts
    put_row(y, 4, 19, ones.data());
    EXPECT_EQ(graphics_register(5) & 0x03, 0);
    EXPECT_EQ(graphics_register(8), 0xFF);
    EXPECT_EQ(sequencer_register(2), 0x0F);
    const uint16_t row = 80 * y;
    const uint8_t expected[4][3] = {
        {0x0F, 0xFF, 0xF0},  // plane 0
        {0x00, 0xFF, 0x00},  // plane 1: only the whole byte
        {0x0F, 0xFF, 0xF0},  // plane 2
        {0x00, 0xFF, 0x00},  // plane 3: only the whole byte
    };
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(plane_byte(k, uint16_t(row + i)), expected[k][i]) << "plane " << k << " byte " << i;
}

TEST(Planar2, ZerosClearAndKeepNeighbours) {
    boot(pc::Adapter::vga);
    enter_mode(0x11);
    const uint16_t y = 7;
    fill_row_bytes(80 * y, 3, 0x5);
    std::vector<uint8_t> zeros(14, 0x02);  // bit 0 clear
    put_row(y, 5, 18, zeros.data());
    for (uint16_t x = 0; x < 24; ++x) {
        const bool written = x >= 5 && x <= 18;
        EXPECT_EQ(planar_pixel(80, x, y) & 0x5, written ? 0 : 0x5) << "x " << x;
    }
}

TEST(PlaneRead, ComposesFourPlanesAndStopsAtTheRightEdge) {
    boot(pc::Adapter::vga);
    enter_mode(0x0D);
    const uint16_t y = 199;
    set_plane_byte(0, uint16_t(40 * y + 39), 0x81);
    set_plane_byte(1, uint16_t(40 * y + 39), 0x01);
    set_plane_byte(2, uint16_t(40 * y + 39), 0x80);
    set_plane_byte(3, uint16_t(40 * y + 39), 0xFF);
    std::vector<uint8_t> got(20, 0xEE);
    EXPECT_EQ(get_row(y, 312, 330, got.data()), 0);
    EXPECT_EQ(got[0], 0xD);  // x 312: planes 0, 2, 3
    for (int i = 1; i < 7; ++i) EXPECT_EQ(got[i], 0x8);
    EXPECT_EQ(got[7], 0xB);  // x 319: planes 0, 1, 3
    EXPECT_EQ(got[8], 0xEE) << "nothing read beyond the right edge";
}

TEST(LatchScroll, UpMovesAllFourPlanesAndLeavesWriteMode1) {
    boot(pc::Adapter::vga);
    enter_mode(0x12);
    for (uint16_t y = 0; y < 480; y += 1) {
        const std::vector<uint8_t> row = video_test::pattern_row(640, 16, y);
        put_row(y, 0, 639, row.data());
    }
    ASSERT_EQ(scroll_up(5), scroll_done);
    EXPECT_EQ(graphics_register(5) & 0x03, 1);
    std::vector<uint8_t> got(640);
    for (uint16_t y : {0, 1, 300, 474, 475, 479}) {
        get_row(y, 0, 639, got.data());
        const uint16_t source = y < 475 ? uint16_t(y + 5) : y;  // the bottom strip keeps its rows
        EXPECT_EQ(got, video_test::pattern_row(640, 16, source)) << "row " << y;
    }
}

TEST(LatchScroll, DownMovesBackwardsFromTheLastByte) {
    boot(pc::Adapter::vga);
    enter_mode(0x0E);
    for (uint16_t y = 0; y < 200; ++y) {
        const std::vector<uint8_t> row = video_test::pattern_row(640, 16, y);
        put_row(y, 0, 639, row.data());
    }
    ASSERT_EQ(scroll_down(199), scroll_done);
    EXPECT_EQ(graphics_register(5) & 0x03, 1);
    std::vector<uint8_t> got(640);
    get_row(199, 0, 639, got.data());
    EXPECT_EQ(got, video_test::pattern_row(640, 16, 0));
    get_row(198, 0, 639, got.data());
    EXPECT_EQ(got, video_test::pattern_row(640, 16, 198));
}

TEST(PlanarScroll, BitShiftGoesPlaneByPlaneAndRestoresReadMapAndMapMask) {
    boot(pc::Adapter::vga);
    enter_mode(0x12);
    for (uint16_t y = 0; y < 480; ++y) {
        const std::vector<uint8_t> row = video_test::pattern_row(640, 16, y);
        put_row(y, 0, 639, row.data());
    }
    ASSERT_EQ(scroll_right(11), scroll_done);
    EXPECT_EQ(graphics_register(4), 0);
    EXPECT_EQ(sequencer_register(2), 0x0F);
    std::vector<uint8_t> got(640);
    get_row(33, 0, 639, got.data());
    const std::vector<uint8_t> old = video_test::pattern_row(640, 16, 33);
    for (uint16_t x = 11; x < 640; ++x) ASSERT_EQ(got[x], old[x - 11]) << "x " << x;
    for (uint16_t x = 0; x < 8; ++x) EXPECT_EQ(got[x], old[x]) << "the first byte keeps its contents, x " << x;
}

}  // namespace
