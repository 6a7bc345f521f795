// The video BIOS services: character output at the cursor, recolouring, mode switching, the
// Hercules graphics page and palette programming, observed on the screen the adapter holds.
#include <gtest/gtest.h>

#include "pc/display.h"
#include "pc/memory.h"
#include "pc/registers.h"
#include "video/bios_services.h"
#include "video/drawing.h"
#include "video_test_support.h"

namespace {

using video_test::boot;

// Reads one character/attribute word of the colour text screen at B800h, at offset
// 2*(row*80+column); row 2 column 4 is offset 328. The character is in the low byte and the
// attribute in the high byte.
uint16_t cell(uint8_t row, uint8_t column) { return pc::peek16(0xB800, uint16_t(2 * (row * 80 + column))); }

// Renders the whole display on each call and indexes the frame row by row. The tests compare the
// result as 0xRRGGBB.
uint32_t pixel_colour(int x, int y) {
    pc::Frame frame;
    pc::display_render(frame);
    return frame.pixels[size_t(y) * frame.width + x];
}

// A count of 5 at row 2 column 4 fills columns 4 to 8 with 1E41h, which is 'A' on attribute 1Eh.
// Column 9 keeps the blank 0720h, and the cursor ends at column 9.
TEST(WriteCharAttr, WritesCountCellsAndMovesTheCursorRight) {
    boot(pc::Adapter::vga);
    set_cursor(2, 4);
    write_char_attr('A', 0x1E, 5);
    for (uint8_t column = 4; column < 9; ++column) EXPECT_EQ(cell(2, column), 0x1E41) << "column " << int(column);
    EXPECT_EQ(cell(2, 9), 0x0720);
    uint8_t row = 0, column = 0;
    get_cursor(row, column);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 9);
}

// Control characters move the cursor count times and draw nothing. Two CRs go to column 0, two LFs
// go from row 3 to row 5 keeping the column, and three backspaces go from column 10 to 7. A count
// of 0 does nothing.
TEST(WriteCharAttr, ControlCharactersGoThroughTeletypeCountTimes) {
    boot(pc::Adapter::vga);
    set_cursor(3, 10);
    write_char_attr('\r', 0x1E, 2);
    uint8_t row = 0, column = 0;
    get_cursor(row, column);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(cell(3, 10), 0x0720) << "nothing drawn";
    set_cursor(3, 10);
    write_char_attr('\n', 0x1E, 2);
    get_cursor(row, column);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(column, 10);
    write_char_attr('\b', 0x1E, 3);
    get_cursor(row, column);
    EXPECT_EQ(column, 7);
    write_char_attr('Z', 0x1E, 0);
    EXPECT_EQ(cell(5, 7), 0x0720) << "count 0 does nothing";
}

// "Hi" lands at row 0 columns 0 and 1. CR LF then moves to row 1 column 0 for "Yo". Only the drawn
// cells take attribute 70h; cell (0,2) stays blank.
TEST(WriteStringAttr, OneCellPerCharacterWithControlsAsTeletype) {
    boot(pc::Adapter::vga);
    set_cursor(0, 0);
    write_string_attr("Hi\r\nYo", 0x70);
    EXPECT_EQ(cell(0, 0), 0x7048);
    EXPECT_EQ(cell(0, 1), 0x7069);
    EXPECT_EQ(cell(0, 2), 0x0720);
    EXPECT_EQ(cell(1, 0), 0x7059);
    EXPECT_EQ(cell(1, 1), 0x706F);
}

// Starting at column 1, two cells get attribute 4Fh while their characters 'b' and 'c' stay. The
// cursor advances to column 3, and cells 0 and 3 keep 07h.
TEST(RecolourCells, KeepsTheCharactersAndMovesOnePerCell) {
    boot(pc::Adapter::vga);
    set_cursor(4, 0);
    write_string_attr("abcd", 0x07);
    set_cursor(4, 1);
    recolour_cells(0x4F, 2);
    EXPECT_EQ(cell(4, 0), 0x0761);
    EXPECT_EQ(cell(4, 1), 0x4F62);
    EXPECT_EQ(cell(4, 2), 0x4F63);
    EXPECT_EQ(cell(4, 3), 0x0764);
    uint8_t row = 0, column = 0;
    get_cursor(row, column);
    EXPECT_EQ(column, 3);
}

TEST(VideoMode, SetAndGet) {
    boot(pc::Adapter::vga);
    EXPECT_EQ(get_video_mode(), 0x03);
    set_video_mode(0x12);
    EXPECT_EQ(get_video_mode(), 0x12);
    boot(pc::Adapter::herc);
    EXPECT_EQ(get_video_mode(), 0x07);
}

// After hercules_graphics_on(0), the BIOS data area at segment 40h shows mode 7 at 49h, 80 columns
// at 4Ah, 8000h at 4Ch, CRT controller port 3B4h at 63h and 0Ah at 65h. The 55h poked into B000h
// video memory reads back as 0, showing that memory was cleared.
TEST(HerculesGraphics, DataAreaPageAndClearedMemory) {
    boot(pc::Adapter::herc);
    set_video_mode(0x07);
    pc::poke8(0xB000, 0x100, 0x55);
    hercules_graphics_on(0);
    EXPECT_EQ(pc::peek8(0x40, 0x49), 0x07);
    EXPECT_EQ(pc::peek16(0x40, 0x4A), 80);
    EXPECT_EQ(pc::peek16(0x40, 0x4C), 0x8000);
    EXPECT_EQ(pc::peek16(0x40, 0x63), 0x03B4);
    EXPECT_EQ(pc::peek8(0x40, 0x65), 0x0A);
    EXPECT_EQ(pc::peek8(0xB000, 0x100), 0);

    select_drawing_mode(0x07);
    const uint8_t lit[] = {1};
    // Draws one lit pixel at x 719 on row 347, the bottom-right corner of the 720x348 frame. Its
    // left neighbour stays black.
    put_row(347, 719, 719, lit);
    pc::Frame frame;
    pc::display_render(frame);
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 348);
    EXPECT_NE(frame.pixels[347 * 720 + 719], 0u);
    EXPECT_EQ(frame.pixels[347 * 720 + 718], 0u);
}

// DAC components of 0 and 63 show as 00h and FFh whatever the 6-to-8-bit rule.
TEST(Palettes, SixteenColourDacPagesAndRegisters) {
    boot(pc::Adapter::vga);
    set_video_mode(0x12);
    select_drawing_mode(0x12);
    // Holds sixteen DAC entries of three 0 to 63 components each, in red, green, blue order, so
    // entry n's red is at 3n.
    uint8_t dac[48] = {};
    dac[3 * 1 + 0] = 63;                      // 1: red
    dac[3 * 9 + 1] = 63;                      // 9: green
    dac[3 * 15 + 0] = dac[3 * 15 + 2] = 63;   // 15: magenta
    set_dac_16(dac);
    const uint8_t pixels[] = {1, 9, 15, 0};
    // put_row takes a row, then the first and last x inclusive, then one pixel value per x, so x 0
    // to 3 get colours 1, 9, 15 and 0.
    put_row(0, 0, 3, pixels);
    EXPECT_EQ(pixel_colour(0, 0), 0xFF0000u);
    EXPECT_EQ(pixel_colour(1, 0), 0x00FF00u);
    EXPECT_EQ(pixel_colour(2, 0), 0xFF00FFu);
    EXPECT_EQ(pixel_colour(3, 0), 0x000000u);
}

TEST(Palettes, TwoHundredFiftySixColourDac) {
    boot(pc::Adapter::vga);
    set_video_mode(0x13);
    select_drawing_mode(0x13);
    // Holds all 256 DAC entries of three components each. Entries left at zero, such as 7, load as
    // black.
    uint8_t dac[768] = {};
    dac[3 * 200 + 1] = dac[3 * 200 + 2] = 63;  // 200: cyan
    dac[3 * 255 + 0] = dac[3 * 255 + 1] = 63;  // 255: yellow
    set_dac_256(dac);
    const uint8_t pixels[] = {200, 255, 7};
    put_row(199, 317, 319, pixels);
    EXPECT_EQ(pixel_colour(317, 199), 0x00FFFFu);
    EXPECT_EQ(pixel_colour(318, 199), 0xFFFF00u);
    EXPECT_EQ(pixel_colour(319, 199), 0x000000u) << "entry 7 was loaded black";
}

TEST(Palettes, PaletteRegistersOnTheEga) {
    boot(pc::Adapter::ega);
    set_video_mode(0x10);
    select_drawing_mode(0x10);
    uint8_t registers[16] = {};
    // Register 4 holds only the primary red bit. The test therefore expects colour 4 to show a red
    // component with no green or blue. Register 5 stays 0 and shows black.
    registers[3] = 0x3F;  // every gun, both intensities: white
    registers[4] = 0x04;  // primary red
    set_palette_registers(registers);
    const uint8_t pixels[] = {3, 4, 5};
    put_row(10, 100, 102, pixels);
    EXPECT_EQ(pixel_colour(100, 10), 0xFFFFFFu);
    EXPECT_EQ(pixel_colour(101, 10) & 0x00FFFFu, 0u);
    EXPECT_NE(pixel_colour(101, 10), 0u);
    EXPECT_EQ(pixel_colour(102, 10), 0u);
}

TEST(Palettes, BlackBackgroundOnTheCga) {
    boot(pc::Adapter::cga);
    set_video_mode(0x04);
    select_drawing_mode(0x04);
    pc::Registers r;
    // INT 10h with AH=0Bh and BX=0001h makes colour 0 show as blue. Pixel (0,0) is then non-black
    // until set_black_background returns it to black.
    r.ax = 0x0B00;
    r.bx = 0x0001;  // blue background
    pc::raise_interrupt(0x10, r);
    ASSERT_NE(pixel_colour(0, 0), 0u);
    set_black_background();
    EXPECT_EQ(pixel_colour(0, 0), 0u);
}

}  // namespace
