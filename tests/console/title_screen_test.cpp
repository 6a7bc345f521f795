/*
 * Tests begin_text_screen's title banner, the colour each text writer uses, and
 * press_enter_to_continue. The banner replaces what was on screen, sets title_screen_shown and
 * leaves the cursor at the start of row 3.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/machine_fixture.h"

namespace {

class TitleScreenTest : public MachineTest {};

TEST_F(TitleScreenTest, TwoTitleLinesAndADoubleRuleInTheBannerColour) {
    settings.banner_colour = 0x1E;
    settings.general_text_colour = 0x07;
    write_text("left over");
    begin_text_screen();
    EXPECT_EQ(title_screen_shown, 1);
    std::string first = screen_row(0), second = screen_row(1);
    EXPECT_FALSE(first.empty());
    EXPECT_LE(first.size(), 20u);  // 22 characters with its line end
    EXPECT_FALSE(second.empty());
    EXPECT_LE(second.size(), 57u);
    // Row 2 is 79 copies of character 0xCD in the banner colour.
    EXPECT_EQ(screen_row(2), std::string(79, '\xCD'));
    for (int column : {0, 40, 78}) EXPECT_EQ(attribute_at(2, column), 0x1E);
    EXPECT_EQ(attribute_at(0, 0), 0x1E);
    EXPECT_EQ(attribute_at(1, 0), 0x1E);
    EXPECT_EQ(screen_row(3), "");
    // The cursor waits at the start of the next line.
    uint8_t row = 0, column = 0;
    get_cursor(row, column);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 0);
}

// Each writer uses its own settings colour, and write_directory's CR LF moves to column 0 of the
// next row, still in the directory colour.
TEST_F(TitleScreenTest, WritersUseTheirOwnColours) {
    settings.general_text_colour = 0x01;
    settings.mode_display_colour = 0x02;
    settings.filenumber_colour = 0x03;
    settings.directory_colour = 0x04;
    set_video_mode(3);
    write_text("a");
    write_mode("b");
    write_filenumber("c");
    write_directory("d\r\ne");
    EXPECT_EQ(screen_row(0), "abcd");
    EXPECT_EQ(screen_row(1), "e");
    EXPECT_EQ(attribute_at(0, 0), 0x01);
    EXPECT_EQ(attribute_at(0, 1), 0x02);
    EXPECT_EQ(attribute_at(0, 2), 0x03);
    EXPECT_EQ(attribute_at(0, 3), 0x04);
    EXPECT_EQ(attribute_at(1, 0), 0x04);
    // write_word_text(42, 5) gives "   42" in columns 1–5, and width 103 gives "007" in columns
    // 6–8 in attribute 5.
    write_word_text(42, 5);
    write_number(7, 103, 0x05);
    EXPECT_EQ(screen_row(1), "e   42007");
    EXPECT_EQ(attribute_at(1, 8), 0x05);
}

// x, Esc and the blank are read and dropped until Enter. The message lands on row 1, so it starts
// on a new line.
TEST_F(TitleScreenTest, PressEnterToContinueWaitsForEnterOnly) {
    set_video_mode(3);
    type("x{Esc} {Enter}z");
    press_enter_to_continue();
    EXPECT_EQ(screen_row(1), "Press Enter to Continue");
    EXPECT_FALSE(pc::keyboard_empty());  // the z is still waiting
}

}  // namespace
