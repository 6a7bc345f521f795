// Text over a picture: glyphs from the ROM font rendered into rows and drawn through the
// row pipeline, in the colours 1 on 0.
#include "viewer/graphics_text.h"

#include <string>

#include "pc/memory.h"
#include "pc/registers.h"
#include "viewer_fixture.h"

namespace {

using Row = std::vector<uint8_t>;

class GraphicsTextTest : public ViewerTest {
  protected:
    // The ROM font the BIOS hands out (function 11h, subfunction 30h).
    static const uint8_t* rom_font(uint8_t which) {
        pc::Registers r;
        r.ax = 0x1130;
        r.bx = uint16_t(which << 8);
        pc::raise_interrupt(0x10, r);
        return pc::memory_pointer(r.es, r.bp, 4096);
    }

    // Whether the glyph of `ch` at (x, y) of the screen matches the font, cell at (left, top).
    static void expect_glyph(uint8_t ch, uint16_t left, uint16_t top, const uint8_t* font, uint8_t height) {
        for (uint8_t row = 0; row < height; ++row) {
            Row pixels = screen_row(uint16_t(top + row), left, uint16_t(left + 7));
            for (int column = 0; column < 8; ++column) {
                const bool set = font[ch * height + row] & (0x80 >> column);
                EXPECT_EQ(pixels[column], set ? 1 : 0)
                    << "char " << int(ch) << " row " << int(row) << " col " << column;
            }
        }
    }

    static void picture_window(uint16_t bios_mode) {
        describe_image(16, 16);
        show_in_mode(bios_mode);
    }
};

TEST_F(GraphicsTextTest, MessageAtPosition4IsCentredIn640x480) {
    picture_window(0x12);
    show_message_on_screen(4, "A");
    // One 8 x 16 cell in the middle of the window.
    expect_glyph('A', (640 - 8) / 2, (480 - 16) / 2, rom_font(6), 16);
}

TEST_F(GraphicsTextTest, EightyOneCharactersTakeTwoLinesAt640x480) {
    picture_window(0x12);
    std::string text(80, 'x');
    text += 'Q';
    show_message_on_screen(7, text.c_str());  // top centre
    const uint8_t* font = rom_font(6);
    expect_glyph('x', 0, 0, font, 16);
    expect_glyph('x', 632, 0, font, 16);
    expect_glyph('Q', 0, 16, font, 16);
    expect_glyph(' ', 8, 16, font, 16);
}

TEST_F(GraphicsTextTest, At320x200CellsAreEightByEight) {
    picture_window(0x13);
    show_message_on_screen(1, "Hi");  // bottom centre
    // The VGA's 8-row font for a cell below 14 rows: characters 0..127 from BH = 3.
    expect_glyph('H', 160 - 8, 192, rom_font(3), 8);
    expect_glyph('i', 160, 192, rom_font(3), 8);
}

TEST_F(GraphicsTextTest, MessageLeavesThePictureStateAlone) {
    describe_image(16, 16, 256, 3, 4, 40, 40);
    image_info.transparency_on = 1;
    show_in_mode(0x13, 150, 150);
    row_y = 9;
    colour_map[0] = 77;
    const ViewState before = view;
    show_message_on_screen(4, "x");
    EXPECT_EQ(image_info.image_left, 3);
    EXPECT_EQ(image_info.image_top, 4);
    EXPECT_EQ(image_info.screen_width, 40);
    EXPECT_EQ(image_info.transparency_on, 1);
    EXPECT_EQ(settings.scale_x_percent, 150);
    EXPECT_EQ(settings.prescale_mode, 2);
    EXPECT_EQ(row_y, 9);
    EXPECT_EQ(colour_map[0], 77);
    EXPECT_EQ(view.clip_max_x, before.clip_max_x);
    EXPECT_EQ(view.scaled_last_y, before.scaled_last_y);
}

TEST_F(GraphicsTextTest, WideCellsStretchGlyphColumnsByNearestColumn) {
    // A 16-pixel cell: glyph column 0 fills output columns 0-2, columns 1-6 two each and
    // column 7 one. The left half block (F0h in every row) therefore lights 3+2+2+2 = 9
    // columns and the right half block (0Fh) 2+2+2+1 = 7.
    describe_image(32, 28, 256, 0, 0, 32, 28);
    show_in_mode(0x13);
    const uint8_t text[] = {0xDD, 0xDE};
    draw_text_image(0, 0, 32, 28, 16, 28, 1, 0, 2, text);
    Row expected(32, 0);
    for (int x = 0; x < 9; ++x) expected[x] = 1;
    for (int x = 16 + 9; x < 32; ++x) expected[x] = 1;
    EXPECT_EQ(screen_row(10, 0, 31), expected);
}

TEST_F(GraphicsTextTest, TallCellsRepeatFontRowsByNearestRow) {
    // 28-row cells from the 16-row font: cell row r shows font row r x 15 / 27.
    describe_image(16, 28, 256, 0, 0, 16, 28);
    show_in_mode(0x12);
    const uint8_t text[] = {'8'};
    draw_text_image(0, 0, 16, 28, 16, 28, 1, 0, 1, text);
    const uint8_t* font = rom_font(6);
    for (uint16_t r = 0; r < 28; ++r) {
        const uint8_t glyph = font['8' * 16 + r * 15 / 27];
        Row pixels = screen_row(r, 0, 15);
        EXPECT_EQ(pixels[0], (glyph & 0x80) ? 1 : 0) << r;
        EXPECT_EQ(pixels[15], (glyph & 0x01) ? 1 : 0) << r;
    }
}

TEST_F(GraphicsTextTest, GridWithoutWholeCellsDrawsOnlyBackground) {
    describe_image(6, 16, 256, 0, 0, 16, 16);
    show_in_mode(0x13);
    clear_screen_row(0, 16, 9);
    const uint8_t text[] = {0xDB};
    draw_text_image(0, 0, 6, 16, 8, 8, 1, 4, 1, text);
    EXPECT_EQ(screen_row(0, 0, 6), (Row{4, 4, 4, 4, 4, 4, 9}));
}

TEST_F(GraphicsTextTest, CellsTooSmallOrEmptyTextDrawNothing) {
    describe_image(16, 16, 256, 0, 0, 16, 16);
    show_in_mode(0x13);
    clear_screen_row(0, 16, 9);
    const uint8_t text[] = {0xDB};
    draw_text_image(0, 0, 8, 8, 1, 8, 1, 4, 1, text);
    show_message_on_screen(6, "");
    EXPECT_EQ(screen_row(0, 0, 3), (Row{9, 9, 9, 9}));
}

TEST_F(GraphicsTextTest, CgaTakesTheUpperCharactersFromVector1F) {
    boot(pc::Adapter::cga);
    settings.display_dither = 1;  // the glyph pixels as they are
    describe_image(8, 8, 256, 0, 0, 16, 8);
    show_in_mode(0x06);  // 640 x 200, two colours
    // A user table for characters 128..255 where character 128 is a single left column.
    static uint8_t user_font[128 * 8];
    std::memset(user_font, 0, sizeof user_font);
    for (int row = 0; row < 8; ++row) user_font[row] = 0x80;
    const uint16_t segment = 0x5000;
    for (int i = 0; i < 1024; ++i) pc::poke8(segment, uint16_t(i), user_font[i]);
    pc::poke16(0, 0x1F * 4, 0);
    pc::poke16(0, 0x1F * 4 + 2, segment);
    const uint8_t text[] = {0x80};
    draw_text_image(0, 0, 8, 8, 8, 8, 1, 0, 1, text);
    for (uint16_t y = 0; y < 8; ++y) EXPECT_EQ(screen_row(y, 0, 7), (Row{1, 0, 0, 0, 0, 0, 0, 0})) << y;
}

}  // namespace
