/*
 * Checks the painter that turns the PC model's text screen and graphics frames into terminal
 * escape sequences. terminal_colour_depth picks the output depth from two environment strings, and
 * nearest_xterm256 and nearest_pc_colour reduce RGB values for the shallower depths. A
 * TerminalPainter is sized with resize before painting. paint_text compares the screen with what
 * it drew last, so repainting an unchanged screen emits only the cursor state.
 */
#include "host/terminal_painter.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// The first string wins when it says truecolor or 24bit. Otherwise a second string containing
// 256color gives 256 colours, and a null or empty first string counts as absent.
TEST(TerminalPainter, ColourDepthFromTheEnvironment) {
    EXPECT_EQ(terminal_colour_depth("truecolor", "xterm"), ColourDepth::truecolour);
    EXPECT_EQ(terminal_colour_depth("24bit", nullptr), ColourDepth::truecolour);
    EXPECT_EQ(terminal_colour_depth(nullptr, "xterm-256color"), ColourDepth::indexed256);
    EXPECT_EQ(terminal_colour_depth("", "screen-256color"), ColourDepth::indexed256);
    EXPECT_EQ(terminal_colour_depth(nullptr, "linux"), ColourDepth::sixteen);
    EXPECT_EQ(terminal_colour_depth(nullptr, nullptr), ColourDepth::sixteen);
}

TEST(TerminalPainter, NearestColours) {
    // Indices follow the xterm 256-colour layout, where 16 to 231 form a 6x6x6 cube: black is 16,
    // white 231 and pure red 16 + 36*5 = 196.
    EXPECT_EQ(nearest_xterm256(0x000000), 16);
    EXPECT_EQ(nearest_xterm256(0xFFFFFF), 231);
    EXPECT_EQ(nearest_xterm256(0xFF0000), 196);
    // Grey 128 is 7 away from the nearest cube level, 135, but falls exactly on ramp step 12,
    // which is index 232 + 12 = 244.
    EXPECT_EQ(nearest_xterm256(0x808080), 244);  // the grey ramp beats the cube
    EXPECT_EQ(nearest_pc_colour(0xAA5500), 6);
    EXPECT_EQ(nearest_pc_colour(0xFEFEFE), 15);
    EXPECT_EQ(nearest_pc_colour(0x0000A0), 1);
}

// Each blank cell is 0720h: a space in the low byte under attribute 07h. The screen also gets the
// standard sixteen-colour table, and its hidden cursor makes each paint end with the hide
// sequence.
pc::TextScreen small_screen() {
    pc::TextScreen screen;
    screen.columns = 3;
    screen.rows = 2;
    screen.cells.assign(6, 0x0720);
    const uint32_t standard[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int i = 0; i < 16; ++i) screen.palette[i] = standard[i];
    screen.cursor_visible = false;
    return screen;
}

// The high byte of a cell is its attribute, with the background in the high nibble and the
// foreground in the low: 1Eh gives background 1, SGR 44, and foreground 14, SGR 93. The first
// paint clears the terminal and draws every cell.
TEST(TerminalPainter, RedrawsOnlyChangedCells) {
    TerminalPainter painter(ColourDepth::sixteen);
    painter.resize(3, 2);
    pc::TextScreen screen = small_screen();
    screen.cells[0] = 0x1E41;  // yellow A on blue
    std::string first = painter.paint_text(screen);
    EXPECT_NE(first.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(first.find("\x1b[0;93;44mA"), std::string::npos);
    EXPECT_EQ(painter.paint_text(screen), "\x1b[?25l");  // nothing changed
    screen.cells[5] = 0x07C9;
    // Cell 5 is row 1, column 2 counted from zero, so the painter moves to 2;3 in one-based terms.
    // C9h is the code-page-437 corner, sent as UTF-8, and attribute 07h gives 37 on 40, followed
    // by a reset.
    EXPECT_EQ(painter.paint_text(screen), "\x1b[2;3H\x1b[0;37;40m\u2554\x1b[0m\x1b[?25l");
}

// In true colour the RGB values come from screen.palette: background index 1, set to 123456h,
// prints as 18;52;86.
TEST(TerminalPainter, TrueColourUsesTheProgrammedPalette) {
    TerminalPainter painter(ColourDepth::truecolour);
    painter.resize(3, 2);
    pc::TextScreen screen = small_screen();
    screen.palette[1] = 0x123456;
    screen.cells[0] = 0x1F58;
    std::string out = painter.paint_text(screen);
    EXPECT_NE(out.find("\x1b[0;38;2;255;255;255;48;2;18;52;86mX"), std::string::npos);
}

TEST(TerminalPainter, CursorFollowsTheTextCursor) {
    TerminalPainter painter(ColourDepth::sixteen);
    painter.resize(3, 2);
    pc::TextScreen screen = small_screen();
    screen.cursor_visible = true;
    screen.cursor_row = 1;
    screen.cursor_column = 2;
    std::string out = painter.paint_text(screen);
    // Zero-based row 1, column 2 becomes 2;3. The move and the show sequence are six bytes each,
    // which is why the test takes the last twelve bytes.
    EXPECT_EQ(out.substr(out.size() - 12), "\x1b[2;3H\x1b[?25h");
}

TEST(TerminalPainter, AShortTerminalLeavesOutEmptyRowsFirst) {
    // Four rows on a terminal of three: the empty row goes, the last row stays in sight.
    TerminalPainter painter(ColourDepth::sixteen);
    painter.resize(3, 3);
    pc::TextScreen screen = small_screen();
    screen.rows = 4;
    screen.cells.assign(12, 0x0720);
    screen.cells[0] = 0x0741;  // A on row 0, row 1 empty, B on row 2, C on row 3
    screen.cells[6] = 0x0742;
    screen.cells[9] = 0x0743;
    screen.cursor_visible = true;
    screen.cursor_row = 3;
    screen.cursor_column = 1;
    std::string out = painter.paint_text(screen);
    EXPECT_NE(out.find("A"), std::string::npos);
    EXPECT_NE(out.find("\x1b[2;1HB"), std::string::npos) << "B moves up to row 2";
    EXPECT_NE(out.find("\x1b[3;1HC"), std::string::npos) << "C on the last row";
    EXPECT_EQ(out.substr(out.size() - 12), "\x1b[3;2H\x1b[?25h") << "the cursor moves with its row";

    // Without an empty row the top rows go.
    screen.cells[3] = 0x0744;  // D fills row 1
    // With D filling row 1 there is no empty row left to drop, so row 0, holding A, is the one
    // left out.
    painter.resize(3, 3);
    out = painter.paint_text(screen);
    EXPECT_EQ(out.find("A"), std::string::npos);
    EXPECT_NE(out.find("D"), std::string::npos);
    EXPECT_NE(out.find("C"), std::string::npos);
}

// A 2 by 2 frame on a 2 by 1 terminal puts two pixels in each character cell. The upper half block
// takes the top pixel's colour as foreground and the bottom pixel's as background. Pixels run row
// by row, so column 0 is red over blue and column 1 is green over white.
TEST(TerminalPainter, GraphicsAsHalfBlocks) {
    TerminalPainter painter(ColourDepth::truecolour);
    painter.resize(2, 1);
    pc::Frame frame;
    frame.width = 2;
    frame.height = 2;
    frame.display_aspect = 1.0;
    frame.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    std::string out = painter.paint_graphics(frame);
    EXPECT_NE(out.find("\x1b[0;38;2;255;0;0;48;2;0;0;255m\u2580"), std::string::npos);
    EXPECT_NE(out.find("\x1b[0;38;2;0;255;0;48;2;255;255;255m\u2580"), std::string::npos);
}

}  // namespace
}  // namespace host
