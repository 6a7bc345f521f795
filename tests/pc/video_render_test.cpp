// What the monitor shows: known characters and pixels rendered to RGB on each adapter,
// with each adapter's character cell and colour path (DAC, EGA monitor, RGBI, mono).
#include "video_fixture.h"

namespace {

// Values from the 16-colour palette used below: blue is colour 1, grey colour 7, white colour 15.
constexpr uint32_t black = 0x000000, blue = 0x0000AA, white = 0xFFFFFF, grey = 0xAAAAAA;

// phase_on picks the blink phase; with false, blinking characters show only their background.
pc::Frame render(bool phase_on = true) {
    pc::Frame frame;
    pc::display_render(frame, phase_on);
    return frame;
}

// Each frame is 80 by 25 of the adapter's cells, e.g. VGA 80*9 by 25*16 = 720x400. A glyph row of
// C6h has bits 7 and 6 set and bit 5 clear, so pixels 0 and 1 of the cell show the foreground and
// pixel 2 the background.
TEST(VideoRender, TextCellsPerAdapter) {
    struct Case {
        pc::Adapter adapter;
        int width, height;       // whole screen in mode 03h / 07h
        int cell_w, cell_h;
        int a_row_with_c6;       // a glyph row of 'A' that is C6h in that font
        uint32_t fg, bg;         // attribute 1Fh (mono adapters: 0Fh)
    } cases[] = {
        {pc::Adapter::vga, 720, 400, 9, 16, 5, white, blue},
        {pc::Adapter::ega, 640, 350, 8, 14, 6, white, blue},
        {pc::Adapter::cga, 640, 200, 8, 8, 2, white, blue},
        {pc::Adapter::mcga, 640, 400, 8, 16, 5, white, blue},
        {pc::Adapter::att, 640, 400, 8, 16, 5, white, blue},
        {pc::Adapter::herc, 720, 350, 9, 14, 6, white, black},
        {pc::Adapter::ega_mono, 720, 350, 9, 14, 6, white, black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(adapter_name(c.adapter));
        boot_with(c.adapter);
        bool mono = c.adapter == pc::Adapter::herc || c.adapter == pc::Adapter::ega_mono;
        pc::bios_set_cursor(0, 1, 1);  // cursor away from the cell
        pc::bios_write_char_attr('A', mono ? 0x0F : 0x1F, 0, 1);
        // The cursor is moved off cell (1,1) so it is not drawn over the glyph being checked.
        pc::bios_set_cursor(0, 1, 2);
        pc::Frame f = render();
        ASSERT_EQ(f.width, c.width);
        ASSERT_EQ(f.height, c.height);
        EXPECT_DOUBLE_EQ(f.display_aspect, 4.0 / 3.0);
        int x0 = c.cell_w, y0 = c.cell_h;  // cell (1,1)
        EXPECT_EQ(pixel_at(f, x0 + 0, y0 + c.a_row_with_c6), c.fg);
        EXPECT_EQ(pixel_at(f, x0 + 2, y0 + c.a_row_with_c6), c.bg);
        EXPECT_EQ(pixel_at(f, x0 + 1, y0 + c.a_row_with_c6), c.fg);
        EXPECT_EQ(pixel_at(f, 0, 0), black);  // an empty cell (0720h)
        pc::TextScreen screen;
        ASSERT_TRUE(pc::display_text_screen(screen));
        EXPECT_EQ(screen.columns, 80);
        EXPECT_EQ(screen.rows, 25);
        // Cell (1,1) is index 1*80+1; each entry holds the attribute in the high byte and the
        // character in the low byte.
        EXPECT_EQ(screen.cells[81], mono ? 0x0F41 : 0x1F41);
        EXPECT_EQ(screen.cursor_row, 1);
        EXPECT_EQ(screen.cursor_column, 2);
        if (!mono) {
            EXPECT_EQ(screen.palette[1], blue);
            EXPECT_EQ(screen.palette[6], 0xAA5500u);  // brown
            EXPECT_EQ(screen.palette[15], white);
        }
    }
}

// Cell 0 holds C4h and cell 1 holds B2h, both in attribute 07h, so lit pixels are grey. The ninth
// column (x 8) copies the eighth for C4h but stays background for B2h.
TEST(VideoRender, VgaNinthColumnRepeatsOnlyLineGraphics) {
    boot_with(pc::Adapter::vga);
    pc::bios_write_char_attr(0xC4, 0x07, 0, 1);  // horizontal line, row 7
    pc::bios_set_cursor(0, 0, 1);
    pc::bios_write_char_attr(0xB2, 0x07, 0, 1);  // shade: not a line-graphics character
    pc::bios_set_cursor(0, 5, 0);
    pc::Frame f = render();
    EXPECT_EQ(pixel_at(f, 7, 7), grey);
    EXPECT_EQ(pixel_at(f, 8, 7), grey);  // 9th column copies the 8th
    EXPECT_EQ(pixel_at(f, 9 + 7, 0), grey);
    EXPECT_EQ(pixel_at(f, 9 + 8, 0), black);  // background
}

// Attribute 9Eh: bit 7 blinks, background 1 is blue, foreground Eh is yellow. With blinking off,
// bit 7 raises the background to colour 9 (5555FFh); a space is written so only the background
// shows.
TEST(VideoRender, BlinkOrBrightBackground) {
    boot_with(pc::Adapter::vga);
    pc::bios_write_char_attr(0xDB, 0x9E, 0, 1);  // full block, yellow on blue, blinking
    pc::bios_set_cursor(0, 5, 0);
    EXPECT_EQ(pixel_at(render(true), 0, 0), 0xFFFF55u);
    EXPECT_EQ(pixel_at(render(false), 0, 0), blue);  // blinking phase: only the background
    pc::TextScreen screen;
    pc::display_text_screen(screen);
    EXPECT_TRUE(screen.blink_enabled);
    int10(0x1003, 0x0000);  // bright backgrounds
    pc::bios_set_cursor(0, 0, 0);
    pc::bios_write_char_attr(' ', 0x9E, 0, 1);
    EXPECT_EQ(pixel_at(render(false), 0, 0), 0x5555FFu);
    pc::display_text_screen(screen);
    EXPECT_FALSE(screen.blink_enabled);

    boot_with(pc::Adapter::cga);
    pc::bios_write_char_attr(' ', 0x9E, 0, 1);
    EXPECT_EQ(pixel_at(render(), 0, 0), blue);
    // On the CGA the blink bit sits in the mode control register; 09h keeps 80-column text and
    // video on with bit 5 clear.
    pc::port_out(0x3D8, 0x09);  // blink bit off: 16 backgrounds
    EXPECT_EQ(pixel_at(render(), 0, 0), 0x5555FFu);
}

// Cell 0 holds a full block, showing the foreground, and cell 1 a space, showing the background;
// cells are 9 pixels wide, so x 12 is in cell 1. Attribute 70h is reverse video and 00h invisible.
TEST(VideoRender, MonochromeAttributes) {
    boot_with(pc::Adapter::herc);
    const struct {
        uint8_t attr;
        uint32_t fg, bg;
    } cases[] = {{0x07, grey, black}, {0x0F, white, black}, {0x70, black, grey}, {0x00, black, black}};
    for (const auto& c : cases) {
        pc::bios_set_cursor(0, 0, 0);
        pc::bios_write_char_attr(0xDB, c.attr, 0, 1);
        pc::bios_set_cursor(0, 0, 1);
        pc::bios_write_char_attr(' ', c.attr, 0, 1);
        pc::bios_set_cursor(0, 5, 0);
        pc::Frame f = render();
        EXPECT_EQ(pixel_at(f, 3, 3), c.fg) << int(c.attr);
        EXPECT_EQ(pixel_at(f, 9 + 3, 3), c.bg) << int(c.attr);
    }
    // Underline (attribute 01h) on the cell's underline row.
    pc::bios_set_cursor(0, 0, 0);
    pc::bios_write_char_attr(' ', 0x01, 0, 1);
    pc::bios_set_cursor(0, 5, 0);
    pc::Frame f = render();
    // Row 12 of the 14-line cell carries the underline; row 11 stays dark because the glyph is a
    // space.
    EXPECT_EQ(pixel_at(f, 3, 12), grey);
    EXPECT_EQ(pixel_at(f, 3, 11), black);
}

// AX=1000h sets palette register BL to BH. At 350 lines all six bits count: 14h is red plus
// secondary green, brown. At 200 lines bit 4 acts as intensity, so 14h becomes light red and 06h
// (RGB 110) brown.
TEST(VideoRender, EgaMonitorSeesSixBitsAt350LinesAndFourAt200) {
    boot_with(pc::Adapter::ega);
    int10(0x0010);
    int10(0x1000, 0x1406);  // palette 6 = 14h: red + secondary green
    pc::bios_write_pixel(6, 0, 0, 0);
    EXPECT_EQ(pixel_at(render(), 0, 0), 0xAA5500u);
    int10(0x1000, 0x3F06);
    EXPECT_EQ(pixel_at(render(), 0, 0), white);
    int10(0x0E);
    int10(0x1000, 0x1406);  // same value at 200 lines: RGB 100 plus intensity
    pc::bios_write_pixel(6, 0, 0, 0);
    EXPECT_EQ(pixel_at(render(), 0, 0), 0xFF5555u);
    int10(0x1000, 0x0606);
    EXPECT_EQ(pixel_at(render(), 0, 0), 0xAA5500u);  // RGB 110 shows brown
}

// Mode 04h starts on palette 1 with intensity. Palette 0 then makes colour 1 light green; after
// the background is set to blue with intensity off, colour 1 is 00AA00h, colour 3 brown, unwritten
// pixels blue, and 40:66h records 01h.
TEST(VideoRender, CgaPalettesAndTheirEmulation) {
    for (pc::Adapter a : {pc::Adapter::cga, pc::Adapter::ega, pc::Adapter::vga, pc::Adapter::mcga}) {
        SCOPED_TRACE(adapter_name(a));
        boot_with(a);
        int10(0x0004);
        pc::bios_write_pixel(1, 0, 0, 0);
        pc::bios_write_pixel(3, 0, 1, 0);
        EXPECT_EQ(pixel_at(render(), 0, 0), 0x55FFFFu);  // palette 1, intense: light cyan
        EXPECT_EQ(pixel_at(render(), 1, 0), white);
        pc::bios_set_cga_palette(1, 0);  // palette 0: green, red, brown (intense)
        EXPECT_EQ(pixel_at(render(), 0, 0), 0x55FF55u);
        pc::bios_set_cga_palette(0, 0x01);  // blue background, intensity off
        pc::Frame f = render();
        EXPECT_EQ(pixel_at(f, 5, 5), blue);
        EXPECT_EQ(pixel_at(f, 0, 0), 0x00AA00u);
        EXPECT_EQ(pixel_at(f, 1, 0), 0xAA5500u);
        EXPECT_EQ(pc::peek8(0x40, 0x66), 0x01);
    }
}

TEST(VideoRender, VgaDacColours) {
    boot_with(pc::Adapter::vga);
    int10(0x0013);
    pc::bios_write_pixel(0x20, 0, 3, 4);
    EXPECT_EQ(pixel_at(render(), 3, 4), 0x0000FFu);  // default 256-colour table: 20h is blue
    // AX=1010h sets DAC entry BX from DH red, CH green, CL blue; 6-bit values widen to 8 bits, 3Fh
    // to FFh and 10h to 41h.
    int10(0x1010, 0x0020, 0x1000, 0x3F00);  // entry 20h = (3F, 10h, 00)
    EXPECT_EQ(pixel_at(render(), 3, 4), 0xFF4100u);

    // 16 colours through 16-entry DAC pages, as the program loads them in mode 12h.
    int10(0x0012);
    for (uint8_t i = 0; i < 16; ++i) int10(0x1000, uint16_t(i << 8 | i));
    // BL=0, BH=1 picks 16-entry pages; the next call (BL=1, BH=0) selects page 0, which 101Ah
    // reports as BL=1, BH=0.
    int10(0x1013, 0x0100);
    int10(0x1013, 0x0001);
    uint8_t table[48] = {};
    // Entries take three bytes, so entry 5's red is byte 15.
    table[15] = 0x3F;  // entry 5 red
    pc::Registers r;
    r.ax = 0x1012;
    r.cx = 16;
    r.pointer = table;
    pc::raise_interrupt(0x10, r);
    pc::bios_write_pixel(5, 0, 639, 479);
    EXPECT_EQ(pixel_at(render(), 639, 479), 0xFF0000u);
    r = int10(0x101A);
    EXPECT_EQ(r.bl(), 1);
    EXPECT_EQ(r.bh(), 0);
}

// Colour 1 shows as grey and colour 5 as white, unwritten pixels black, at 350 lines on both
// adapters.
TEST(VideoRender, MonochromeGraphicsMode0F) {
    for (pc::Adapter a : {pc::Adapter::ega_mono, pc::Adapter::vga}) {
        SCOPED_TRACE(adapter_name(a));
        boot_with(a);
        int10(0x000F);
        pc::bios_write_pixel(1, 0, 0, 0);
        pc::bios_write_pixel(5, 0, 1, 0);
        pc::Frame f = render();
        EXPECT_EQ(f.height, 350);
        EXPECT_EQ(pixel_at(f, 0, 0), grey);
        EXPECT_EQ(pixel_at(f, 1, 0), white);
        EXPECT_EQ(pixel_at(f, 2, 0), black);
    }
}

// A video memory write and a completed DAC entry (three bytes to 3C9h) each raise the generation;
// a video memory read leaves it unchanged.
TEST(VideoRender, GenerationGrowsOnEveryChange) {
    boot_with(pc::Adapter::vga);
    uint64_t g = pc::display_generation();
    pc::poke8(0xB800, 0, 'x');
    EXPECT_GT(pc::display_generation(), g);
    g = pc::display_generation();
    pc::port_out(0x3C8, 0);
    for (int i = 0; i < 3; ++i) pc::port_out(0x3C9, 1);
    EXPECT_GT(pc::display_generation(), g);
    g = pc::display_generation();
    pc::peek8(0xB800, 0);
    EXPECT_EQ(pc::display_generation(), g);
}

// Teletype output leaves nothing visible: the frame has a size but every pixel is black, and no
// text screen is reported.
TEST(VideoRender, NoAdapterGivesABlankFrame) {
    boot_with(pc::Adapter::none);
    pc::bios_teletype('A', 0, 7);
    pc::Frame f = render();
    EXPECT_GT(f.width, 0);
    for (uint32_t p : f.pixels) ASSERT_EQ(p, black);
    pc::TextScreen screen;
    EXPECT_FALSE(pc::display_text_screen(screen));
}

}  // namespace
