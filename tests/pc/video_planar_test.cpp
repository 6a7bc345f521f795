// The EGA/VGA graphics controller as a program drives it: set/reset, write modes 0-3,
// the logical functions with the latches, bit mask, map mask, read map select, read mode 1.
#include "video_fixture.h"

namespace {

constexpr uint16_t a000 = 0xA000;

// Plane contents at an offset, read back through read map select.
uint8_t plane(int p, uint16_t offset) {
    gc(4, uint8_t(p));
    return pc::peek8(a000, offset);
}

void fill_planes(uint16_t offset, uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3) {
    const uint8_t values[4] = {p0, p1, p2, p3};
    for (int p = 0; p < 4; ++p) {
        seq(2, uint8_t(1 << p));
        pc::poke8(a000, offset, values[p]);
    }
    seq(2, 0x0F);
}

class Planar : public ::testing::TestWithParam<pc::Adapter> {
protected:
    void SetUp() override {
        boot_with(GetParam());
        int10(GetParam() == pc::Adapter::ega_mono ? 0x000F : 0x0010);
    }
};

TEST_P(Planar, MapMaskChoosesThePlanesAWriteReaches) {
    seq(2, 0x05);
    pc::poke8(a000, 10, 0xA5);
    seq(2, 0x0F);
    EXPECT_EQ(plane(0, 10), 0xA5);
    EXPECT_EQ(plane(1, 10), 0x00);
    EXPECT_EQ(plane(2, 10), 0xA5);
    EXPECT_EQ(plane(3, 10), 0x00);
}

TEST_P(Planar, SetResetWithBitMaskPlotsOnePixelAndKeepsTheRestFromTheLatches) {
    fill_planes(0, 0xFF, 0x00, 0xF0, 0x0F);
    gc(0, 0x0A);  // colour 1010b
    gc(1, 0x0F);
    gc(8, 0x10);  // pixel 3 of the byte
    pc::peek8(a000, 0);  // load the latches
    pc::poke8(a000, 0, 0x00);  // CPU data ignored: every plane takes set/reset
    gc(1, 0x00);
    gc(8, 0xFF);
    EXPECT_EQ(plane(0, 0), 0xEF);  // bit 4 cleared (colour bit 0 = 0)
    EXPECT_EQ(plane(1, 0), 0x10);  // bit 4 set
    EXPECT_EQ(plane(2, 0), 0xE0);
    EXPECT_EQ(plane(3, 0), 0x1F);
}

TEST_P(Planar, StaleLatchesFillTheMaskedBits) {
    fill_planes(0, 0x81, 0x81, 0x81, 0x81);
    fill_planes(1, 0x00, 0x00, 0x00, 0x00);
    pc::peek8(a000, 0);  // latches = 81h
    gc(8, 0x0F);
    pc::poke8(a000, 1, 0x00);  // no read of offset 1 first
    gc(8, 0xFF);
    EXPECT_EQ(plane(0, 1), 0x80);  // high nibble from the latch of offset 0
}

TEST_P(Planar, WriteModeOneCopiesAllFourPlanes) {
    fill_planes(5, 0x12, 0x34, 0x56, 0x78);
    gc(5, 0x01);
    uint8_t ignored = pc::peek8(a000, 5);
    (void)ignored;
    pc::poke8(a000, 300, 0xFF);  // CPU byte ignored
    gc(5, 0x00);
    EXPECT_EQ(plane(0, 300), 0x12);
    EXPECT_EQ(plane(1, 300), 0x34);
    EXPECT_EQ(plane(2, 300), 0x56);
    EXPECT_EQ(plane(3, 300), 0x78);
}

TEST_P(Planar, WriteModeTwoTakesTheCpuByteAsAColour) {
    fill_planes(7, 0x00, 0xFF, 0x00, 0xFF);
    gc(5, 0x02);
    gc(8, 0xC0);
    pc::peek8(a000, 7);
    pc::poke8(a000, 7, 0x05);  // colour 0101b into the two leftmost pixels
    gc(5, 0x00);
    gc(8, 0xFF);
    EXPECT_EQ(plane(0, 7), 0xC0);
    EXPECT_EQ(plane(1, 7), 0x3F);
    EXPECT_EQ(plane(2, 7), 0xC0);
    EXPECT_EQ(plane(3, 7), 0x3F);
}

TEST_P(Planar, RotateAndLogicalFunctionsCombineWithTheLatches) {
    struct Case {
        uint8_t rotate;  // GC 3
        uint8_t cpu, latch, expected;
    } cases[] = {
        {0x00, 0x0F, 0xF0, 0x0F},  // replace
        {0x08, 0x0F, 0x3C, 0x0C},  // AND
        {0x10, 0x0F, 0x30, 0x3F},  // OR
        {0x18, 0xFF, 0x55, 0xAA},  // XOR
        {0x04, 0x0F, 0x00, 0xF0},  // rotate right by 4
    };
    for (const Case& c : cases) {
        fill_planes(20, c.latch, c.latch, c.latch, c.latch);
        pc::peek8(a000, 20);
        gc(3, c.rotate);
        pc::poke8(a000, 20, c.cpu);
        gc(3, 0x00);
        EXPECT_EQ(plane(2, 20), c.expected) << int(c.rotate);
    }
}

TEST_P(Planar, ReadModeOneComparesColours) {
    fill_planes(9, 0xF0, 0xCC, 0xAA, 0x00);
    gc(5, 0x08);
    gc(2, 0x03);  // colour 0011b
    gc(7, 0x0F);
    EXPECT_EQ(pc::peek8(a000, 9), 0x40);  // the one pixel whose colour is 3 (plane bits 1,1,0,0)
    gc(7, 0x00);
    EXPECT_EQ(pc::peek8(a000, 9), 0xFF);  // nothing compared: every bit matches
    gc(5, 0x00);
}

TEST_P(Planar, WriteModeThreeIsTheVgasOnly) {
    fill_planes(30, 0x00, 0x00, 0x00, 0x00);
    gc(0, 0x0F);
    gc(5, 0x03);
    pc::peek8(a000, 30);
    pc::poke8(a000, 30, 0x3C);  // CPU byte narrows the bit mask
    gc(5, 0x00);
    if (GetParam() == pc::Adapter::vga) {
        EXPECT_EQ(plane(0, 30), 0x3C);
    } else {
        // The EGA has write modes 0-2 only; mode 3 writes are dropped.
        EXPECT_EQ(plane(0, 30), 0x00);
    }
}

INSTANTIATE_TEST_SUITE_P(Adapters, Planar,
                         ::testing::Values(pc::Adapter::vga, pc::Adapter::ega, pc::Adapter::ega_mono),
                         [](const auto& info) { return std::string(adapter_name(info.param)); });

TEST(VideoRegisters, EgaRegistersAreWriteOnlyVgaReadsThemBack) {
    boot_with(pc::Adapter::ega);
    gc(8, 0x42);
    pc::port_out(0x3CE, 8);
    EXPECT_EQ(pc::port_in(0x3CF), 0xFF);
    boot_with(pc::Adapter::vga);
    gc(8, 0x42);
    pc::port_out(0x3CE, 8);
    EXPECT_EQ(pc::port_in(0x3CF), 0x42);
    seq(2, 0x05);
    pc::port_out(0x3C4, 2);
    EXPECT_EQ(pc::port_in(0x3C5), 0x05);
}

TEST(VideoRegisters, AttributeFlipFlopIsResetByTheStatusRead) {
    boot_with(pc::Adapter::vga);
    pc::port_in(0x3DA);
    pc::port_out(0x3C0, 0x05);       // index 5 (palette writes allowed: bit 5 clear)
    pc::port_out(0x3C0, 0x2A);       // data
    pc::port_out(0x3C0, 0x06);       // index again
    pc::port_in(0x3DA);              // reset: next byte is an index
    pc::port_out(0x3C0, 0x07);
    pc::port_out(0x3C0, 0x11);
    pc::port_out(0x3C0, 0x20);       // display on
    pc::Registers r = int10(0x1007, 0x0005);
    EXPECT_EQ(r.bh(), 0x2A);
    r = int10(0x1007, 0x0007);
    EXPECT_EQ(r.bh(), 0x11);
    r = int10(0x1007, 0x0006);
    EXPECT_EQ(r.bh(), 0x14);  // untouched
}

TEST(VideoRegisters, DacIndexesAdvanceAfterBlue) {
    boot_with(pc::Adapter::vga);
    pc::port_out(0x3C8, 0x10);
    for (uint8_t v : {1, 2, 3, 4, 5, 0xFF}) pc::port_out(0x3C9, v);
    EXPECT_EQ(pc::port_in(0x3C8), 0x12);
    pc::port_out(0x3C7, 0x10);
    EXPECT_EQ(pc::port_in(0x3C7), 3);
    uint8_t got[6];
    for (uint8_t& g : got) g = pc::port_in(0x3C9);
    const uint8_t want[6] = {1, 2, 3, 4, 5, 0x3F};  // 6 bits kept
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], want[i]);
    pc::Registers r = int10(0x1015, 0x0011);
    EXPECT_EQ(r.dh(), 4);
    EXPECT_EQ(r.ch(), 5);
    EXPECT_EQ(r.cl(), 0x3F);
    uint8_t table[6] = {10, 11, 12, 13, 14, 15};
    pc::Registers set;
    set.ax = 0x1012;
    set.bx = 0xFE;
    set.cx = 2;
    set.pointer = table;
    pc::raise_interrupt(0x10, set);
    r = int10(0x1015, 0x00FF);
    EXPECT_EQ(r.dh(), 13);
    EXPECT_EQ(r.cl(), 15);
}

}  // namespace
