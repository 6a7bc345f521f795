// BIOS pixels in every graphics mode of every adapter, and the memory layouts behind
// them: CGA's two banks, Hercules' and the AT&T's four, the 16-colour AT&T mode's planes.
#include "video_fixture.h"

namespace {

struct ModeCase {
    pc::Adapter adapter;
    uint8_t mode;
    uint16_t width, height;
    uint8_t colour_mask;
};

const ModeCase graphics_modes[] = {
    {pc::Adapter::cga, 0x04, 320, 200, 0x03},      {pc::Adapter::cga, 0x05, 320, 200, 0x03},
    {pc::Adapter::cga, 0x06, 640, 200, 0x01},      {pc::Adapter::att, 0x04, 320, 200, 0x03},
    {pc::Adapter::att, 0x06, 640, 200, 0x01},      {pc::Adapter::att, 0x40, 640, 400, 0x01},
    {pc::Adapter::att, 0x42, 640, 400, 0x0F},      {pc::Adapter::mcga, 0x04, 320, 200, 0x03},
    {pc::Adapter::mcga, 0x06, 640, 200, 0x01},     {pc::Adapter::mcga, 0x11, 640, 480, 0x01},
    {pc::Adapter::mcga, 0x13, 320, 200, 0xFF},     {pc::Adapter::ega, 0x04, 320, 200, 0x03},
    {pc::Adapter::ega, 0x06, 640, 200, 0x01},      {pc::Adapter::ega, 0x0D, 320, 200, 0x0F},
    {pc::Adapter::ega, 0x0E, 640, 200, 0x0F},      {pc::Adapter::ega, 0x10, 640, 350, 0x0F},
    {pc::Adapter::ega_mono, 0x0F, 640, 350, 0x0F}, {pc::Adapter::vga, 0x04, 320, 200, 0x03},
    {pc::Adapter::vga, 0x05, 320, 200, 0x03},      {pc::Adapter::vga, 0x06, 640, 200, 0x01},
    {pc::Adapter::vga, 0x0D, 320, 200, 0x0F},      {pc::Adapter::vga, 0x0E, 640, 200, 0x0F},
    {pc::Adapter::vga, 0x0F, 640, 350, 0x0F},      {pc::Adapter::vga, 0x10, 640, 350, 0x0F},
    {pc::Adapter::vga, 0x11, 640, 480, 0x0F},      {pc::Adapter::vga, 0x12, 640, 480, 0x0F},
    {pc::Adapter::vga, 0x13, 320, 200, 0xFF},
};

TEST(VideoPixels, WriteReadRoundTripsAndXorInEveryGraphicsMode) {
    for (const ModeCase& m : graphics_modes) {
        SCOPED_TRACE(std::string(adapter_name(m.adapter)) + " mode " + std::to_string(m.mode));
        boot_with(m.adapter);
        int10(m.mode);
        ASSERT_EQ(pc::peek8(0x40, 0x49), m.mode);
        const uint16_t xs[] = {0, 1, 7, 8, uint16_t(m.width / 2 + 3), uint16_t(m.width - 1)};
        const uint16_t ys[] = {0, 1, 2, 3, 5, uint16_t(m.height - 1)};
        uint8_t colour = 1;
        for (uint16_t y : ys) {
            for (uint16_t x : xs) {
                uint8_t c = uint8_t((colour++ * 37) & m.colour_mask);
                if (c == 0) c = 1;
                pc::bios_write_pixel(c, 0, x, y);
                EXPECT_EQ(pc::bios_read_pixel(0, x, y), c) << x << "," << y;
            }
        }
        // Neighbours of a pixel are untouched.
        pc::bios_write_pixel(0, 0, 9, 4);
        pc::bios_write_pixel(0, 0, 11, 4);
        pc::bios_write_pixel(m.colour_mask, 0, 10, 4);
        EXPECT_EQ(pc::bios_read_pixel(0, 9, 4), 0);
        EXPECT_EQ(pc::bios_read_pixel(0, 11, 4), 0);
        if (m.colour_mask != 0xFF) {
            pc::bios_write_pixel(0x81, 0, 10, 4);  // bit 7: XOR
            EXPECT_EQ(pc::bios_read_pixel(0, 10, 4), m.colour_mask ^ 1);
        } else {
            pc::bios_write_pixel(0x81, 0, 10, 4);  // 256 colours: no XOR
            EXPECT_EQ(pc::bios_read_pixel(0, 10, 4), 0x81);
        }
        // Outside the picture: ignored.
        pc::bios_write_pixel(1, 0, m.width, 0);
        EXPECT_EQ(pc::bios_read_pixel(0, m.width, 0), 0);
    }
}

TEST(VideoPixels, CgaModesInterleaveTwoBanks) {
    for (pc::Adapter a : {pc::Adapter::cga, pc::Adapter::vga}) {
        SCOPED_TRACE(adapter_name(a));
        boot_with(a);
        int10(0x0004);
        pc::bios_write_pixel(2, 0, 5, 3);  // odd row 3: bank 1, row 1 of it, byte 1, bits 5-4
        EXPECT_EQ(pc::peek8(0xB800, 0x2000 + 80 + 1), 0x20);
        pc::poke8(0xB800, 80 * 2, 0xC0);  // even row 4: bank 0, row 2
        EXPECT_EQ(pc::bios_read_pixel(0, 0, 4), 3);
        int10(0x0006);
        pc::bios_write_pixel(1, 0, 9, 2);
        EXPECT_EQ(pc::peek8(0xB800, 80 + 1), 0x40);
        pc::Frame frame;
        pc::display_render(frame);
        EXPECT_EQ(frame.width, 640);
        EXPECT_EQ(frame.height, 200);
        EXPECT_EQ(pixel_at(frame, 9, 2), 0xFFFFFFu);
        EXPECT_EQ(pixel_at(frame, 8, 2), 0x000000u);
    }
}

// The program's own switch of the Hercules card into graphics, as its drawing module does it.
void hercules_graphics_on() {
    int10(0x0007);
    pc::port_out(0x3BF, 0x01);
    pc::port_out(0x3B8, 0x00);
    const uint8_t crtc[][2] = {{0x00, 0x35}, {0x01, 0x2D}, {0x02, 0x2E}, {0x03, 0x07}, {0x04, 0x5B},
                               {0x05, 0x02}, {0x06, 0x57}, {0x07, 0x57}, {0x09, 0x03}};
    for (const auto& r : crtc) {
        pc::port_out(0x3B4, r[0]);
        pc::port_out(0x3B5, r[1]);
    }
    pc::port_out(0x3B8, 0x0A);
    for (uint32_t i = 0; i < 0x10000; i += 2) pc::poke16(0xB000, uint16_t(i), 0);
}

TEST(VideoPixels, HerculesGraphicsUsesFourBanksAtB000) {
    boot_with(pc::Adapter::herc);
    hercules_graphics_on();
    EXPECT_EQ(pc::peek8(0x40, 0x49), 0x07);  // the BIOS never knows
    pc::poke8(0xB000, 0x2000 * 1 + 90 * 2 + 3, 0x80);  // row 9 = bank 1, row 2 of it
    EXPECT_EQ(pc::bios_read_pixel(0, 24, 9), 1);
    pc::bios_write_pixel(1, 0, 719, 347);
    EXPECT_EQ(pc::peek8(0xB000, 0x2000 * 3 + 90 * 86 + 89), 0x01);
    EXPECT_EQ(pc::peek8(0xB800, 0), 0xFF);  // page 1 not mapped with 3BFh bit 1 clear

    pc::Frame frame;
    pc::display_render(frame);
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 348);
    EXPECT_NE(pixel_at(frame, 24, 9), 0u);
    EXPECT_EQ(pixel_at(frame, 25, 9), 0u);
    EXPECT_NE(pixel_at(frame, 719, 347), 0u);
    pc::TextScreen screen;
    EXPECT_FALSE(pc::display_text_screen(screen));

    // Graphics cannot be switched on while the configuration switch forbids it.
    boot_with(pc::Adapter::herc);
    pc::port_out(0x3B8, 0x0A);
    EXPECT_TRUE(pc::display_text_screen(screen));
}

TEST(VideoPixels, AttModesLayOutFourBanksAndFourPlanes) {
    boot_with(pc::Adapter::att);
    int10(0x0040);
    pc::bios_write_pixel(1, 0, 3, 6);  // row 6: bank 2, row 1 of it
    EXPECT_EQ(pc::peek8(0xB800, 0x2000 * 2 + 80 + 0), 0x10);
    pc::Frame frame;
    pc::display_render(frame);
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 400);
    EXPECT_EQ(pixel_at(frame, 3, 6), 0xFFFFFFu);

    int10(0x0042);
    pc::bios_write_pixel(0x0B, 0, 10, 5);  // row 5: bank 1, row 1; byte 1, bit 5
    const uint16_t offset = 0x2000 + 80 + 1;
    EXPECT_EQ(pc::peek8(0xA000, offset), 0x20);  // plane 0
    EXPECT_EQ(pc::peek8(0xA800, offset), 0x20);  // plane 1
    EXPECT_EQ(pc::peek8(0xB000, offset), 0x00);  // plane 2
    EXPECT_EQ(pc::peek8(0xB800, offset), 0x20);  // plane 3
    // Writing the planes directly, as the drawing module does, shows through the BIOS.
    pc::poke8(0xB000, 0x2000 * 3 + 80 * 10, 0x80);  // plane 2, row 43, x 0
    EXPECT_EQ(pc::bios_read_pixel(0, 0, 43), 4);
    pc::display_render(frame);
    EXPECT_EQ(pixel_at(frame, 10, 5), 0x55FFFFu);  // colour 11, light cyan
    EXPECT_EQ(pixel_at(frame, 0, 43), 0xAA0000u);  // colour 4, red
}

TEST(VideoPixels, GraphicsTeletypeDrawsGlyphsAndScrolls) {
    boot_with(pc::Adapter::vga);
    int10(0x0012);
    pc::bios_teletype('A', 0, 0x0E);
    // 'A' of the 8x16 font: row 5 is C6h.
    EXPECT_EQ(pc::bios_read_pixel(0, 0, 5), 0x0E);
    EXPECT_EQ(pc::bios_read_pixel(0, 2, 5), 0x00);
    pc::bios_set_cursor(0, 0, 0);
    EXPECT_EQ(pc::bios_read_char_attr(0) & 0xFF, 'A');
    pc::bios_set_cursor(0, 29, 0);
    pc::bios_teletype('\n', 0, 0);
    EXPECT_EQ(pc::bios_read_pixel(0, 0, 5), 0x00);  // scrolled off the top
}

}  // namespace
