// VESA BIOS extensions on the VGA: information blocks, mode set, the banked window.
#include <cstring>

#include "video_fixture.h"

namespace {

// Fills AX to DX and the buffer pointer, raises INT 10h and returns the registers as the handler
// left them, so callers read results straight from the returned AX, BX or DX.
pc::Registers vesa(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, void* buffer = nullptr) {
    pc::Registers r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.pointer = buffer;
    pc::raise_interrupt(0x10, r);
    return r;
}

// Little-endian 16-bit read, the byte order of every field in the VESA information blocks.
uint16_t word(const uint8_t* p, int offset) { return uint16_t(p[offset] | p[offset + 1] << 8); }

TEST(VideoVesa, ControllerAndModeInformation) {
    boot_with(pc::Adapter::vga);
    uint8_t info[256];
    // 4F00h returns the controller block; AX = 004Fh means the function exists (AL = 4Fh) and
    // succeeded (AH = 0).
    ASSERT_EQ(vesa(0x4F00, 0, 0, 0, info).ax, 0x004F);
    EXPECT_EQ(std::memcmp(info, "VESA", 4), 0);
    EXPECT_EQ(word(info, 4), 0x0102);
    // Total memory is counted in 64 KB blocks: 32 x 64 KB is 2 MB.
    EXPECT_EQ(word(info, 0x12), 32);  // 2 MB
    // The mode list's far pointer is stored offset first (0x0E) and segment second (0x10).
    const uint8_t* list = pc::memory_pointer(word(info, 0x10), word(info, 0x0E), 2);
    ASSERT_NE(list, nullptr);
    bool has_101 = false;
    int n = 0;
    // The list ends at FFFFh; the cap of 64 stops the scan if no terminator is there, and the
    // check below fails in that case.
    for (; word(list, 2 * n) != 0xFFFF && n < 64; ++n) has_101 |= word(list, 2 * n) == 0x101;
    EXPECT_TRUE(has_101);
    EXPECT_LT(n, 64);

    uint8_t mode[256];
    ASSERT_EQ(vesa(0x4F01, 0, 0x101, 0, mode).ax, 0x004F);
    // Attribute bits 0, 3 and 4 (0x19): supported, colour, graphics.
    EXPECT_EQ(word(mode, 0x00) & 0x19, 0x19);
    EXPECT_EQ(mode[0x02], 0x07);
    // Window granularity is 64 KB, so a bank number is the linear offset shifted right by 16.
    EXPECT_EQ(word(mode, 0x04), 64);
    EXPECT_EQ(word(mode, 0x08), 0xA000);
    EXPECT_EQ(word(mode, 0x10), 640);
    EXPECT_EQ(word(mode, 0x12), 640);
    EXPECT_EQ(word(mode, 0x14), 480);
    EXPECT_EQ(mode[0x19], 8);
    EXPECT_EQ(mode[0x1B], 0x04);
    // The window function is real code: PUSH AX; MOV AX,4F05h; INT 10h; POP AX; RETF.
    const uint8_t* function = pc::memory_pointer(word(mode, 0x0E), word(mode, 0x0C), 8);
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function[1], 0xB8);
    EXPECT_EQ(function[7], 0xCB);

    ASSERT_EQ(vesa(0x4F01, 0, 0x111, 0, mode).ax, 0x004F);
    EXPECT_EQ(mode[0x1B], 0x06);
    EXPECT_EQ(mode[0x1F], 5);  // red 5 bits at 11
    EXPECT_EQ(mode[0x20], 11);
    EXPECT_EQ(mode[0x21], 6);
    // AH = 01h: the call failed for this mode number.
    EXPECT_EQ(vesa(0x4F01, 0, 0x11B, 0, mode).ax, 0x014F);

    boot_with(pc::Adapter::ega);
    // AX comes back untouched, so AL is not 4Fh and the function is unsupported.
    EXPECT_EQ(vesa(0x4F00, 0, 0, 0, info).ax, 0x4F00);  // no VESA BIOS
}

TEST(VideoVesa, PackedModeThroughTheBankedWindow) {
    boot_with(pc::Adapter::vga);
    ASSERT_EQ(vesa(0x4F02, 0x101).ax, 0x004F);
    EXPECT_EQ(vesa(0x4F03).bx, 0x101);
    EXPECT_EQ(pc::peek8(0x40, 0x49), 0x69);
    // Offset 640 * 200 + 10 lies in bank 1.
    uint32_t offset = 640u * 200 + 10;
    // BH = 0 sets window A to bank DX: 128010 >> 16 = 1, and the byte sits at 128010 - 65536 =
    // 62474 in the window.
    ASSERT_EQ(vesa(0x4F05, 0x0000, 0, uint16_t(offset >> 16)).ax, 0x004F);
    // BH = 1 reads the bank back in DX.
    EXPECT_EQ(vesa(0x4F05, 0x0100).dx, 1);
    pc::poke8(0xA000, uint16_t(offset), 0x20);
    EXPECT_EQ(pc::bios_read_pixel(0, 10, 200), 0x20);
    pc::bios_write_pixel(0x28, 0, 11, 200);
    EXPECT_EQ(pc::peek8(0xA000, uint16_t(offset + 1)), 0x28);
    pc::Frame frame;
    pc::display_render(frame);
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    EXPECT_EQ(pixel_at(frame, 10, 200), 0x0000FFu);
    EXPECT_EQ(pixel_at(frame, 11, 200), 0xFF0000u);
    // Bank 32 starts at 32 x 64 KB = 2 MB, beyond the memory reported.
    EXPECT_EQ(vesa(0x4F05, 0x0000, 0, 32).ax, 0x014F);  // past 2 MB

    // 1280 x 1024 in 256 colours: its last pixel lies in bank 19 (1310719 = 19 x 65536 + 65535).
    uint8_t info[256];
    ASSERT_EQ(vesa(0x4F01, 0, 0x107, 0, info).ax, 0x004F);
    EXPECT_EQ(word(info, 0x10), 1280);
    EXPECT_EQ(word(info, 0x12), 1280);
    EXPECT_EQ(word(info, 0x14), 1024);
    EXPECT_EQ(info[0x19], 8);
    ASSERT_EQ(vesa(0x4F02, 0x107).ax, 0x004F);
    ASSERT_EQ(vesa(0x4F05, 0x0000, 0, 19).ax, 0x004F);
    pc::poke8(0xA000, 0xFFFF, 0x28);
    EXPECT_EQ(pc::bios_read_pixel(0, 1279, 1023), 0x28);
    pc::display_render(frame);
    ASSERT_EQ(frame.width, 1280);
    ASSERT_EQ(frame.height, 1024);
    EXPECT_DOUBLE_EQ(frame.display_aspect, 1.25) << "square pixels: shown at its true size";
    EXPECT_EQ(pixel_at(frame, 1279, 1023), 0xFF0000u);

    // Back to text: the window goes back to the text buffer.
    int10(0x0003);
    EXPECT_EQ(pc::peek8(0xA000, 0), 0xFF);
    EXPECT_EQ(vesa(0x4F03).bx, 0x0003);
}

TEST(VideoVesa, DirectColourAndPlanarModes) {
    boot_with(pc::Adapter::vga);
    ASSERT_EQ(vesa(0x4F02, 0x112).ax, 0x004F);
    const uint8_t pixel[3] = {0x11, 0x22, 0x33};  // blue, green, red
    // Three bytes per pixel, so bytes 3 to 5 are pixel 1, stored blue first.
    for (int i = 0; i < 3; ++i) pc::poke8(0xA000, uint16_t(3 + i), pixel[i]);
    pc::Frame frame;
    pc::display_render(frame);
    EXPECT_EQ(pixel_at(frame, 1, 0), 0x332211u);

    ASSERT_EQ(vesa(0x4F02, 0x111).ax, 0x004F);
    // 5:6:5 words: F800h is all red bits, 07E0h all green bits.
    pc::poke16(0xA000, 0, 0xF800);
    pc::poke16(0xA000, 2, 0x07E0);
    pc::display_render(frame);
    EXPECT_EQ(pixel_at(frame, 0, 0), 0xFF0000u);
    EXPECT_EQ(pixel_at(frame, 1, 0), 0x00FF00u);

    ASSERT_EQ(vesa(0x4F02, 0x102).ax, 0x004F);
    EXPECT_EQ(pc::peek8(0x40, 0x49), 0x6A);
    pc::bios_write_pixel(9, 0, 799, 599);
    EXPECT_EQ(pc::bios_read_pixel(0, 799, 599), 9);
    pc::display_render(frame);
    ASSERT_EQ(frame.width, 800);
    EXPECT_EQ(pixel_at(frame, 799, 599), 0x5555FFu);

    EXPECT_EQ(vesa(0x4F02, 0x118).ax, 0x014F);  // 1024x768 true colour needs more than 2 MB
    // Mode numbers below 100h are handed to the ordinary BIOS mode set.
    EXPECT_EQ(vesa(0x4F02, 0x0013).ax, 0x004F);  // BIOS modes through VESA
    EXPECT_EQ(pc::peek8(0x40, 0x49), 0x13);
}

}  // namespace
