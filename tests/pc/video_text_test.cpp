// Text services: teletype with its control characters and scrolling, cursor and hardware
// cursor register, character writes, and the data area a mode set leaves.
#include "video_fixture.h"

namespace {

uint16_t cell(int row, int column, uint16_t segment = 0xB800) {
    return pc::peek16(segment, uint16_t(2 * (row * 80 + column)));
}

void type(const char* text) {
    for (; *text; ++text) pc::bios_teletype(uint8_t(*text), 0, 7);
}

int beeps = 0;

TEST(VideoText, TeletypeWritesCharactersAndHandlesControls) {
    boot_with(pc::Adapter::vga);
    type("AB\rC\n\bD");
    EXPECT_EQ(cell(0, 0), 0x0743);  // C over A after CR, attribute kept
    EXPECT_EQ(cell(0, 1), 0x0742);
    EXPECT_EQ(cell(1, 0), 0x0744);  // LF kept column 1, BS took it back to 0
    uint8_t row, column;
    pc::bios_get_cursor(0, row, column);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1);
    // The hardware cursor follows: CRTC 0Eh/0Fh = row * 80 + column.
    pc::port_out(0x3D4, 0x0F);
    EXPECT_EQ(pc::port_in(0x3D5), 81);

    beeps = 0;
    pc::set_beep_sink([] { ++beeps; });
    type("\a");
    EXPECT_EQ(beeps, 1);
    pc::set_beep_sink(nullptr);
    pc::bios_get_cursor(0, row, column);
    EXPECT_EQ(column, 1);  // BEL does not move the cursor
}

TEST(VideoText, TeletypeWrapsAndScrollsAtTheBottom) {
    for (pc::Adapter a : {pc::Adapter::vga, pc::Adapter::cga, pc::Adapter::herc, pc::Adapter::ega}) {
        SCOPED_TRACE(adapter_name(a));
        boot_with(a);
        uint16_t segment = a == pc::Adapter::herc ? 0xB000 : 0xB800;
        pc::bios_write_char_attr('X', 0x1E, 0, 1);  // row 0 marked
        pc::bios_set_cursor(0, 24, 0);
        pc::bios_write_char_attr(' ', 0x4F, 0, 1);  // the attribute the new row will get
        pc::bios_set_cursor(0, 24, 79);
        type("Z");                                // last cell: wraps past the bottom
        EXPECT_EQ(cell(23, 79, segment), 0x075A);  // moved up one row
        // IBM's BIOS moves the cursor to the start of the last row first, then fills the
        // new row with the attribute it finds there.
        EXPECT_EQ(cell(24, 0, segment), 0x4F20);
        EXPECT_EQ(cell(24, 79, segment), 0x4F20);
        EXPECT_NE(cell(0, 0, segment), 0x1E58);  // row 0 scrolled off
        uint8_t row, column;
        pc::bios_get_cursor(0, row, column);
        EXPECT_EQ(row, 24);
        EXPECT_EQ(column, 0);
        // Line feed on the last row: the attribute under the cursor.
        pc::bios_set_cursor(0, 24, 5);
        pc::bios_write_char_attr('k', 0x2A, 0, 1);
        type("\n");
        EXPECT_EQ(cell(23, 5, segment), 0x2A6B);
        EXPECT_EQ(cell(24, 7, segment), 0x2A20);
    }
}

TEST(VideoText, WriteCharAttrRepeatsWithoutMovingTheCursor) {
    boot_with(pc::Adapter::vga);
    pc::bios_set_cursor(0, 2, 78);
    pc::bios_write_char_attr('A', 0x1E, 0, 5);
    EXPECT_EQ(cell(2, 78), 0x1E41);
    EXPECT_EQ(cell(3, 2), 0x1E41);  // runs on into the next row
    EXPECT_EQ(cell(3, 3), 0x0720);
    EXPECT_EQ(pc::bios_read_char_attr(0), 0x1E41);
    pc::bios_write_char('b', 0x70, 0, 1);  // 0Ah keeps the attribute
    EXPECT_EQ(cell(2, 78), 0x1E62);
    uint8_t row, column;
    pc::bios_get_cursor(0, row, column);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 78);
    // A run past the end of the screen stops there.
    pc::bios_set_cursor(0, 24, 79);
    pc::bios_write_char_attr('Q', 0x07, 0, 1000);
    EXPECT_EQ(cell(24, 79), 0x0751);
}

TEST(VideoText, ModeSetFillsTheDataAreaAndClearsUnlessBitSevenIsSet) {
    boot_with(pc::Adapter::vga);
    pc::poke16(0xB800, 0, 0x1F41);
    int10(0x0083);  // 03h without clearing
    EXPECT_EQ(cell(0, 0), 0x1F41);
    EXPECT_EQ(pc::peek8(0x40, 0x87) & 0x80, 0x80);
    EXPECT_EQ(int10(0x0F00).al(), 0x83);
    int10(0x0003);
    EXPECT_EQ(cell(0, 0), 0x0720);
    EXPECT_EQ(pc::peek8(0x40, 0x49), 0x03);
    EXPECT_EQ(pc::peek16(0x40, 0x4A), 80);
    EXPECT_EQ(pc::peek16(0x40, 0x4C), 0x1000);
    EXPECT_EQ(pc::peek8(0x40, 0x84), 24);
    EXPECT_EQ(pc::peek16(0x40, 0x85), 16);
    EXPECT_EQ(pc::peek16(0x40, 0x63), 0x3D4);
    EXPECT_EQ(pc::peek8(0x40, 0x65), 0x29);
    EXPECT_EQ(pc::peek8(0x40, 0x66), 0x30);
    EXPECT_EQ(pc::peek16(0x40, 0x60), 0x0607);
    int10(0x0012);
    EXPECT_EQ(pc::peek8(0x40, 0x84), 29);
    EXPECT_EQ(pc::peek16(0x40, 0x4C), 0xA000);
    // The CGA BIOS has no no-clear bit: 83h is no mode at all.
    boot_with(pc::Adapter::cga);
    int10(0x0083);
    EXPECT_EQ(pc::peek8(0x40, 0x49), 0x03);
    EXPECT_EQ(pc::peek8(0x40, 0x66), 0x30);
}

TEST(VideoText, PagesMoveTheDisplayStart) {
    boot_with(pc::Adapter::ega);
    pc::bios_set_cursor(2, 3, 4);
    int10(0x0502);
    EXPECT_EQ(pc::peek8(0x40, 0x62), 2);
    EXPECT_EQ(pc::peek16(0x40, 0x4E), 0x2000);
    pc::port_out(0x3D4, 0x0C);
    EXPECT_EQ(pc::port_in(0x3D5), 0x10);  // start address in words
    pc::port_out(0x3D4, 0x0F);
    EXPECT_EQ(pc::port_in(0x3D5), uint8_t(0x1000 + 3 * 80 + 4));
    pc::bios_teletype('P', 2, 7);
    EXPECT_EQ(pc::peek8(0xB800, 0x2000 + 2 * (3 * 80 + 4)), 'P');
    pc::TextScreen screen;
    ASSERT_TRUE(pc::display_text_screen(screen));
    EXPECT_EQ(screen.cells[3 * 80 + 4] & 0xFF, 'P');
    EXPECT_EQ(screen.cursor_row, 3);
    EXPECT_EQ(screen.cursor_column, 5);
}

TEST(VideoText, CursorShapeIsStretchedToTheFont) {
    struct Case {
        pc::Adapter adapter;
        uint8_t start, end;
    } cases[] = {{pc::Adapter::vga, 0x0D, 0x0E}, {pc::Adapter::mcga, 0x0D, 0x0E}, {pc::Adapter::att, 0x0D, 0x0E},
                 {pc::Adapter::ega, 0x0B, 0x0C}, {pc::Adapter::cga, 0x06, 0x07}};
    for (const Case& c : cases) {
        SCOPED_TRACE(adapter_name(c.adapter));
        boot_with(c.adapter);
        int10(0x0100, 0, 0x0607);
        EXPECT_EQ(pc::peek16(0x40, 0x60), 0x0607);
        pc::port_out(0x3D4, 0x0A);
        uint8_t start = pc::port_in(0x3D5);
        pc::port_out(0x3D4, 0x0B);
        uint8_t end = pc::port_in(0x3D5);
        if (c.adapter == pc::Adapter::vga) {  // write-only on the 6845
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(end, c.end);
        }
        pc::Frame frame;
        pc::display_render(frame);
        // The cursor at (0,0) is drawn on those scan lines of the cell, in the foreground.
        int height = frame.height / 25;
        EXPECT_EQ(pixel_at(frame, 1, c.start), 0xAAAAAAu);
        EXPECT_EQ(pixel_at(frame, 1, c.end), 0xAAAAAAu);
        EXPECT_EQ(pixel_at(frame, 1, c.start - 1), 0x000000u);
        EXPECT_LT(c.end, height);
    }
    boot_with(pc::Adapter::vga);
    int10(0x0100, 0, 0x2000);
    pc::TextScreen screen;
    ASSERT_TRUE(pc::display_text_screen(screen));
    EXPECT_FALSE(screen.cursor_visible);
}

}  // namespace
