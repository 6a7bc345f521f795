// Row writes and scrolls in the modes that pack pixels into ordinary video memory:
// CGA 04h and 06h, Hercules 720 x 348, AT&T 40h, the four bit planes of 42h, and mode 13h.
#include <gtest/gtest.h>

#include <vector>

#include "video/drawing.h"
#include "video_test_support.h"

namespace {

using video_test::boot;
using video_test::enter_mode;

struct PackedWriteCase {
    const char* name;
    pc::Adapter adapter;
    uint16_t mode;
    uint16_t segment;
    uint16_t y;
    uint16_t row_offset;  // where row y starts
    uint16_t x1;
    std::vector<uint8_t> pixels;
    uint8_t fill;                   // what the bytes held before
    std::vector<uint8_t> expected;  // the row's first bytes afterwards
};

class PackedWrite : public ::testing::TestWithParam<PackedWriteCase> {};

TEST_P(PackedWrite, ChangesOnlyThePixelsBits) {
    const PackedWriteCase& c = GetParam();
    boot(c.adapter);
    enter_mode(c.mode);
    for (uint16_t i = 0; i < c.expected.size() + 1; ++i) pc::poke8(c.segment, uint16_t(c.row_offset + i), c.fill);
    put_row(c.y, c.x1, uint16_t(c.x1 + c.pixels.size() - 1), c.pixels.data());
    for (uint16_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(pc::peek8(c.segment, uint16_t(c.row_offset + i)), c.expected[i]) << c.name << " byte " << i;
    EXPECT_EQ(pc::peek8(c.segment, uint16_t(c.row_offset + c.expected.size())), c.fill) << c.name << " after";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PackedWrite,
    ::testing::Values(
        // Pixels 1..6 = 1, 2, 3, 0, 1, 2: bits 5-0 of the first byte, bits 7-2 of the second.
        PackedWriteCase{"04h over zeros", pc::Adapter::cga, 0x04, 0xB800, 0, 0, 1, {1, 2, 3, 0, 1, 2}, 0x00,
                        {0x1B, 0x18}},
        PackedWriteCase{"04h over ones", pc::Adapter::cga, 0x04, 0xB800, 0, 0, 1, {1, 2, 3, 0, 1, 2}, 0xFF,
                        {0xDB, 0x1B}},
        // Only the low two bits of a pixel count.
        PackedWriteCase{"04h high bits ignored", pc::Adapter::cga, 0x04, 0xB800, 3, 0x2000 + 80, 4,
                        {0xFD, 0x06, 0x0B, 0x80}, 0x00, {0x00, 0x6C}},
        PackedWriteCase{"06h odd row", pc::Adapter::cga, 0x06, 0xB800, 1, 0x2000, 3,
                        {1, 0, 1, 1, 0, 0, 1, 0, 1, 1}, 0x00, {0x16, 0x58}},
        PackedWriteCase{"06h keeps neighbours", pc::Adapter::cga, 0x06, 0xB800, 4, 160, 3,
                        {0, 1, 0, 0, 1, 1, 0, 1, 0, 0}, 0xFF, {0xE9, 0xA7}},
        PackedWriteCase{"Hercules bank 1", pc::Adapter::herc, 0x07, 0xB000, 5, 0x2000 + 90, 6,
                        {1, 1, 0, 1, 0xFE}, 0x00, {0x03, 0x40}},
        PackedWriteCase{"Hercules bank 3", pc::Adapter::herc, 0x07, 0xB000, 347, 0x6000 + 90 * 86, 0,
                        {1, 0, 1, 0, 1, 0, 1, 0, 1}, 0x00, {0xAA, 0x80}},
        PackedWriteCase{"AT&T bank 2", pc::Adapter::att, 0x40, 0xB800, 6, 0x4000 + 80, 7, {1, 0, 1}, 0xFF,
                        {0xFF, 0x7F}},
        PackedWriteCase{"13h bytes", pc::Adapter::vga, 0x13, 0xA000, 2, 640, 3, {9, 200, 255}, 0x11,
                        {0x11, 0x11, 0x11, 9, 200, 255}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(FourPlaneBits, EachPlaneGetsItsBitEightThousandHexApart) {
    boot(pc::Adapter::att);
    enter_mode(0x42);
    // Row 5 lies in bank 1: 2000h + 80 x 1.
    const uint16_t row = 0x2000 + 80;
    for (uint16_t k = 0; k < 4; ++k) {
        pc::poke8(uint16_t(0xA000 + 0x800 * k), row, 0xFF);
        pc::poke8(uint16_t(0xA000 + 0x800 * k), row + 1, 0x00);
    }
    const uint8_t pixels[] = {0x0, 0x5, 0xA, 0xF, 0x1};  // x = 6 .. 10
    put_row(5, 6, 10, pixels);
    // Plane k: bits of pixels x=6,7 in byte 0 (bits 1, 0); x=8,9,10 in byte 1 (bits 7, 6, 5).
    const uint8_t expected[4][2] = {{0xFC | 0x1, 0x40 | 0x20}, {0xFC | 0x0, 0x80 | 0x40},
                                    {0xFC | 0x1, 0x40}, {0xFC | 0x0, 0x80 | 0x40}};
    for (uint16_t k = 0; k < 4; ++k) {
        EXPECT_EQ(pc::peek8(uint16_t(0xA000 + 0x800 * k), row), expected[k][0]) << "plane " << k;
        EXPECT_EQ(pc::peek8(uint16_t(0xA000 + 0x800 * k), row + 1), expected[k][1]) << "plane " << k;
    }
}

TEST(ByteCopy, ScrollUpByOneMovesRowOneToRowZeroAndKeepsTheBottomRow) {
    boot(pc::Adapter::vga);
    enter_mode(0x13);
    for (uint16_t y = 0; y < 200; ++y) {
        std::vector<uint8_t> row(320, uint8_t(y));
        row[y % 320] = 0xEE;
        put_row(y, 0, 319, row.data());
    }
    ASSERT_EQ(scroll_up(1), scroll_done);
    std::vector<uint8_t> got(320);
    get_row(0, 0, 319, got.data());
    EXPECT_EQ(got[0], 1);
    EXPECT_EQ(got[1], 0xEE);
    get_row(198, 0, 319, got.data());
    EXPECT_EQ(got[0], 199);
    get_row(199, 0, 319, got.data());
    EXPECT_EQ(got[0], 199) << "the freed bottom row keeps its old contents";
    EXPECT_EQ(got[199], 0xEE);
}

// A left scroll by 3 pixels in mode 06h shifts every byte by 3 bits, taking the low bits from
// the next byte; the row's last byte takes them from the byte after the row.
TEST(PackedScroll, LeftByThreeInMode06hShiftsAcrossByteBoundaries) {
    boot(pc::Adapter::cga);
    enter_mode(0x06);
    for (uint16_t i = 0; i < 0x4000; ++i) pc::poke8(0xB800, i, uint8_t(i * 37 + 11));
    std::vector<uint8_t> before(0x4000);
    for (uint16_t i = 0; i < 0x4000; ++i) before[i] = pc::peek8(0xB800, i);

    ASSERT_EQ(scroll_left(3), scroll_done);
    for (uint16_t y : {0, 1, 2, 199}) {
        const uint16_t start = uint16_t(0x2000 * (y % 2) + 80 * (y / 2));
        for (uint16_t i = 0; i < 80; ++i) {
            const uint16_t pair = uint16_t(before[start + i] << 8 | before[start + i + 1]);
            EXPECT_EQ(pc::peek8(0xB800, uint16_t(start + i)), uint8_t(pair << 3 >> 8)) << "row " << y << " byte " << i;
        }
    }
}

TEST(PackedScroll, RightByFiveInMode04hMovesOneByteAndTwoBitPairs) {
    boot(pc::Adapter::cga);
    enter_mode(0x04);
    for (uint16_t i = 0; i < 0x4000; ++i) pc::poke8(0xB800, i, uint8_t(i * 91 + 5));
    std::vector<uint8_t> before(0x4000);
    for (uint16_t i = 0; i < 0x4000; ++i) before[i] = pc::peek8(0xB800, i);

    ASSERT_EQ(scroll_right(5), scroll_done);
    const uint16_t start = 0x2000 + 80 * 3;  // row 7
    EXPECT_EQ(pc::peek8(0xB800, start), before[start]) << "the byte left of the moved ones keeps its contents";
    // Byte 1 takes its high bits from the byte before the row, which belongs to a row already
    // moved: part of the strip the caller redraws.
    for (uint16_t i = 2; i < 80; ++i) {
        const uint16_t pair = uint16_t(before[start + i - 2] << 8 | before[start + i - 1]);
        EXPECT_EQ(pc::peek8(0xB800, uint16_t(start + i)), uint8_t(pair >> 2)) << "byte " << i;
    }
}

TEST(PackedScroll, WholeBytesMoveWithoutBitShift) {
    boot(pc::Adapter::herc);
    enter_mode(0x07);
    for (uint16_t i = 0; i < 0x8000; ++i) pc::poke8(0xB000, i, uint8_t(i * 13 + 1));
    std::vector<uint8_t> before(0x8000);
    for (uint16_t i = 0; i < 0x8000; ++i) before[i] = pc::peek8(0xB000, i);
    ASSERT_EQ(scroll_left(16), scroll_done);
    const uint16_t start = 0x4000 + 90 * 20;  // row 82
    for (uint16_t i = 0; i < 88; ++i) EXPECT_EQ(pc::peek8(0xB000, uint16_t(start + i)), before[start + i + 2]);
    EXPECT_EQ(pc::peek8(0xB000, uint16_t(start + 88)), before[start + 88]);
    EXPECT_EQ(pc::peek8(0xB000, uint16_t(start + 89)), before[start + 89]);
}

TEST(PackedScroll, RowCopyDownFollowsTheInterleavedBanks) {
    boot(pc::Adapter::att);
    enter_mode(0x40);
    for (uint16_t y = 0; y < 400; ++y) {
        std::vector<uint8_t> row(640);
        for (uint16_t x = 0; x < 640; ++x) row[x] = uint8_t(((x + y) % 5) == 0);
        put_row(y, 0, 639, row.data());
    }
    ASSERT_EQ(scroll_down(3), scroll_done);
    std::vector<uint8_t> got(640);
    for (uint16_t y : {0, 2, 3, 4, 101, 399}) {
        get_row(y, 0, 639, got.data());
        const uint16_t source = y >= 3 ? uint16_t(y - 3) : y;  // the top strip keeps its old rows
        for (uint16_t x = 0; x < 640; ++x)
            ASSERT_EQ(got[x], uint8_t(((x + source) % 5) == 0)) << "row " << y << " x " << x;
    }
}

}  // namespace
