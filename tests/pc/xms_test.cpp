// The XMS driver: presence through INT 2Fh, allocate, move both ways, free, errors.
#include "pc/xms.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "pc/machine.h"
#include "pc/memory.h"

namespace {

class Xms : public ::testing::Test {
  protected:
    // Every test starts on a freshly booted machine with 1024 KB of extended memory.
    void SetUp() override {
        pc::MachineConfig config;
        config.xms_kilobytes = 1024;
        pc::boot(config);
    }
    pc::Registers call(uint16_t ax, uint16_t dx = 0, void* pointer = nullptr) {
        pc::Registers r;
        r.ax = ax;
        r.dx = dx;
        // BX starts at 00FFh, so a check of BL only passes if the driver wrote the error code
        // there.
        r.bx = 0x00FF;
        r.pointer = pointer;
        pc::xms_call(r);
        return r;
    }
    uint16_t allocate(uint16_t kilobytes) {
        // Function 09h takes the size in kilobytes in DX; AX = 1 on success with the handle in DX.
        pc::Registers r = call(0x0900, kilobytes);
        EXPECT_EQ(r.ax, 1);
        return r.dx;
    }
};

TEST_F(Xms, FoundThroughTheMultiplexInterrupt) {
    pc::Registers r;
    r.ax = 0x4300;
    pc::raise_interrupt(0x2F, r);
    // AL = 80h from INT 2Fh AX=4300h means an XMS driver is installed; 4310h then gives its entry
    // point in ES:BX.
    EXPECT_EQ(r.al(), 0x80);
    r.ax = 0x4310;
    pc::raise_interrupt(0x2F, r);
    EXPECT_EQ(r.es, pc::xms_entry_segment);
    EXPECT_EQ(r.bx, pc::xms_entry_offset);
    r = call(0x0000);
    // Function 00h reports the XMS version, here 3.00.
    EXPECT_EQ(r.ax, 0x0300);

    pc::MachineConfig none;
    none.xms_kilobytes = 0;
    pc::boot(none);
    r = {};
    r.ax = 0x4300;
    pc::raise_interrupt(0x2F, r);
    EXPECT_NE(r.al(), 0x80);
}

TEST_F(Xms, AllocateQueryAndFree) {
    // Function 08h: AX is the largest free block and DX the total free, both in KB.
    pc::Registers r = call(0x0800);
    EXPECT_EQ(r.ax, 1024);
    EXPECT_EQ(r.dx, 1024);
    uint16_t a = allocate(629);
    uint16_t b = allocate(300);
    EXPECT_NE(a, 0);
    EXPECT_NE(a, b);
    r = call(0x0800);
    EXPECT_EQ(r.dx, 1024 - 929);
    // 1024 - 629 - 300 leaves 95 KB, so 96 KB cannot be allocated.
    r = call(0x0900, 96);
    EXPECT_EQ(r.ax, 0);
    EXPECT_EQ(r.bl(), 0xA0) << "not enough left";
    EXPECT_EQ(call(0x0A00, a).ax, 1);
    r = call(0x0A00, a);
    EXPECT_EQ(r.ax, 0);
    EXPECT_EQ(r.bl(), 0xA2) << "freed twice";
    EXPECT_EQ(call(0x0800).dx, 1024 - 300);
    // Function 01h asks for the HMA, which this driver does not implement.
    r = call(0x0100);
    EXPECT_EQ(r.ax, 0);
    EXPECT_EQ(r.bl(), 0x80) << "no HMA function";
}

TEST_F(Xms, MovesRowsInAndOut) {
    uint16_t handle = allocate(4);
    std::vector<uint8_t> row(644);
    std::iota(row.begin(), row.end(), uint8_t(7));
    pc::XmsMove in;
    in.length = 644;
    in.source_pointer = row.data();
    in.destination_handle = handle;
    // Offset 3 x 644 = 1932; the row ends at 2576, inside the 4096-byte block.
    in.destination_offset = 3 * 644;
    ASSERT_EQ(call(0x0B00, 0, &in).ax, 1);

    std::vector<uint8_t> back(644);
    pc::XmsMove out;
    out.length = 644;
    out.source_handle = handle;
    out.source_offset = 3 * 644;
    out.destination_pointer = back.data();
    ASSERT_EQ(call(0x0B00, 0, &out).ax, 1);
    EXPECT_EQ(back, row);

    // Conventional memory named by segment:offset.
    pc::poke16(0x1000, 0x0010, 0xBEEF);
    pc::XmsMove from_memory;
    from_memory.length = 2;
    // Conventional memory is named with the segment in the high word and the offset in the low
    // word.
    from_memory.source_offset = 0x10000010;  // 1000:0010
    from_memory.destination_handle = handle;
    ASSERT_EQ(call(0x0B00, 0, &from_memory).ax, 1);
    pc::XmsMove to_memory;
    to_memory.length = 2;
    to_memory.source_handle = handle;
    to_memory.destination_offset = 0x20000000;  // 2000:0000
    ASSERT_EQ(call(0x0B00, 0, &to_memory).ax, 1);
    EXPECT_EQ(pc::peek16(0x2000, 0), 0xBEEF);
}

TEST_F(Xms, MoveErrors) {
    uint16_t handle = allocate(1);
    // 1026 bytes so that the 1026-byte move reads only inside the buffer; only the 1024-byte block
    // bound is exceeded.
    uint8_t buffer[1026] = {};
    struct Case {
        const char* what;
        pc::XmsMove move;
        uint8_t error;
    };
    auto to_block = [&](uint32_t length, uint16_t h, uint32_t offset) {
        pc::XmsMove m;
        m.length = length;
        m.source_pointer = buffer;
        m.destination_handle = h;
        m.destination_offset = offset;
        return m;
    };
    auto from_block = [&](uint32_t length, uint16_t h, uint32_t offset) {
        pc::XmsMove m;
        m.length = length;
        m.source_handle = h;
        m.source_offset = offset;
        m.destination_pointer = buffer;
        return m;
    };
    // Each case breaks one rule of a 1 KB block, and the move must fail with that case's code in
    // BL.
    const Case cases[] = {
        {"odd length", to_block(3, handle, 0), 0xA9},
        {"bad source handle", from_block(2, 77, 0), 0xA3},
        {"bad destination handle", to_block(2, 77, 0), 0xA5},
        {"source offset past the end", from_block(2, handle, 1024), 0xA4},
        {"destination offset past the end", to_block(2, handle, 1024), 0xA6},
        {"length past the end", to_block(1026, handle, 0), 0xA7},
    };
    for (const Case& c : cases) {
        pc::XmsMove move = c.move;
        pc::Registers r = call(0x0B00, 0, &move);
        EXPECT_EQ(r.ax, 0) << c.what;
        EXPECT_EQ(r.bl(), c.error) << c.what;
    }
}

}  // namespace
