#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/machine_fixture.h"

namespace {

class FieldTest : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        set_video_mode(3);
        write_text("Prompt: ");  // fields open where the prompt leaves the cursor
    }

    std::string edit(const char* start, uint16_t pos, std::string_view keys, uint16_t mode = 0) {
        std::strcpy(text, start);
        type(keys);
        edit_text_field(mode, pos, text);
        return text;
    }

    char text[90] = "";
};

struct EditCase {
    const char* start;
    uint16_t pos;
    const char* keys;
    uint16_t overtype;
    const char* expected;
};

TEST_F(FieldTest, EditorKeyByKey) {
    const EditCase cases[] = {
        {"old", 0, "x{Enter}", 1, "x"},  // first printable key at 0 replaces the text
        {"old", 0, "x{Enter}", 0, "x"},
        {"old", 0, "{Right}x{Enter}", 1, "oxd"},    // overtype at 1: 'l' replaced, 'd' stays
        {"old", 0, "{Right}x{Enter}", 0, "oxld"},   // insert
        {"old", 0, "{End}xy{Enter}", 1, "oldxy"},   // overtype at the end appends
        {"old", 2, "x{Enter}", 1, "olx"},           // not at 0: no replacing
        {"abc", 0, "{Bksp}{Enter}", 1, "abc"},      // backspace at 0 does nothing
        {"abc", 0, "{End}{Del}{Enter}", 1, "abc"},  // Del at the end does nothing
        {"abc", 0, "{End}{Bksp}{Enter}", 1, "ab"},
        {"abc", 0, "{Del}{Enter}", 1, "bc"},
        {"abc", 0, "{Right}{Right}{Left}{Del}{Enter}", 1, "ac"},
        {"abc", 0, "{Home}{Right}{Ins}z{Enter}", 1, "azbc"},  // Ins: insert for this edit
        {"abc", 0, "{End}{Home}z{Enter}", 1, "zbc"},          // not the first key any more: overtype
        {"abc", 0, "{Left}{Left}q{Enter}", 1, "qbc"},
        {"abc", 0, "{F1}{Up}{Enter}", 1, "abc"},  // other keys are ignored
        {"", 0, "hello{Enter}", 0, "hello"},
        {"ab", 5, "c{Enter}", 0, "abc"},  // a start past the end is the end
    };
    for (const auto& c : cases) {
        settings.overtype_default = c.overtype;
        EXPECT_EQ(edit(c.start, c.pos, c.keys), c.expected) << c.start << " " << c.keys;
        EXPECT_EQ(settings.overtype_default, c.overtype);
        EXPECT_TRUE(pc::keyboard_empty()) << c.keys;
    }
}

TEST_F(FieldTest, ModeOneEndsWhenTheTextIsEmptied) {
    type("{End}{Bksp}");
    std::strcpy(text, "a");
    edit_text_field(1, 0, text);
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(pc::keyboard_empty());

    // Mode 0 waits for Enter.
    EXPECT_EQ(edit("a", 0, "{End}{Bksp}b{Enter}", 0), "b");
}

TEST_F(FieldTest, TheFieldIsDrawnAtItsOriginInTheModeColour) {
    settings.mode_display_colour = 0x4B;
    edit("longer text", 0, "ab{Enter}");
    EXPECT_EQ(screen_row(0), "Prompt: ab");  // the old text is blanked by the first key
    EXPECT_EQ(attribute_at(0, 8), 0x4B);
    uint8_t row = 0, column = 0;
    get_cursor(row, column);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 8);  // left at the origin
    EXPECT_EQ(field_origin_column, 8);
}

TEST_F(FieldTest, AFullBufferTakesNoMoreCharacters) {
    std::string full(89, 'a');
    settings.overtype_default = 0;
    std::string result = edit(full.c_str(), 89, "bc{Enter}");
    EXPECT_EQ(result, full);
    settings.overtype_default = 1;
    result = edit(full.c_str(), 88, "bc{Enter}");  // overtype replaces the last, then the buffer is full
    EXPECT_EQ(result, std::string(88, 'a') + "b");
}

TEST_F(FieldTest, YesNoFieldTakesOnlyItsKeys) {
    struct Case {
        uint16_t start;
        const char* keys;
        uint16_t expected;
    };
    const Case cases[] = {
        {0, "y", 1}, {1, "N", 0}, {1, "{Up}{Right}5n", 0}, {0, "{Enter}", 0}, {1, "{Enter}", 1}, {0, "xY", 1},
    };
    for (const auto& c : cases) {
        uint16_t flag = c.start;
        type(c.keys);
        yes_no_field(flag);
        EXPECT_EQ(flag, c.expected) << c.keys;
        EXPECT_TRUE(pc::keyboard_empty()) << c.keys;
    }
}

TEST_F(FieldTest, YesNoFieldShowsTheAnswerUnderTheCursor) {
    uint16_t flag = 1;
    type("n");
    yes_no_field(flag);
    EXPECT_EQ(screen_row(0), "Prompt: n");
    uint8_t row = 0, column = 0;
    get_cursor(row, column);
    EXPECT_EQ(column, 8);
}

TEST_F(FieldTest, ReadNumberOffersTheFieldAgainUntilTheValueFits) {
    type("0{Enter}5{Enter}{Del}{Enter}x{Enter}3{Enter}");  // 0, 5, empty, x refused
    EXPECT_EQ(read_number(1, 4, 2), 3);
    EXPECT_TRUE(pc::keyboard_empty());
    type("{Enter}");
    EXPECT_EQ(read_number(1, 4, 2), 2);  // Enter on the prefilled value takes it
    type("99999{Enter}65535{Enter}");
    EXPECT_EQ(read_number(0, 65535, 0), 65535);
}

TEST_F(FieldTest, ReadNumberClearsARefusedEntry) {
    type("12345{Enter}7{Enter}");
    EXPECT_EQ(read_number(1, 9, 4), 7);
    EXPECT_EQ(screen_row(0), "Prompt: 7");
}

struct HundredthsCase {
    const char* keys;
    uint16_t minimum, maximum;
    uint16_t expected;
};

TEST_F(FieldTest, ReadHundredthsTakesUnitsAndDecimals) {
    const HundredthsCase cases[] = {
        {"1.5{Enter}", 0, 32767, 150},
        {"1.{Enter}", 0, 32767, 100},
        {"1{Enter}", 0, 32767, 100},
        {".5{Enter}", 0, 32767, 50},
        {"1.234{Enter}", 0, 32767, 123},
        {"2.25{Enter}", 0, 32767, 225},
        {"700{Enter}5{Enter}", 0, 32767, 500},        // 700 units are 70000 hundredths
        {"656{Enter}1{Enter}", 0, 65535, 100},        // 65600 hundredths do not fit 16 bits
        {"x{Enter}.{Enter}2{Enter}", 1, 32767, 200},  // '.' alone reads as 0, below the minimum
        {"{Enter}", 0, 32767, 640},                   // the shown value, 6.40
    };
    for (const auto& c : cases) {
        type(c.keys);
        EXPECT_EQ(read_hundredths(c.minimum, c.maximum, 640), c.expected) << c.keys;
        EXPECT_TRUE(pc::keyboard_empty()) << c.keys;
    }
}

TEST_F(FieldTest, ReadHundredthsShowsTheValueWithTwoDecimals) {
    struct Case {
        uint16_t value;
        const char* shown;
    };
    const Case cases[] = {{0, "0.00"}, {5, "0.05"}, {150, "1.50"}, {32767, "327.67"}};
    for (const auto& c : cases) {
        set_video_mode(3);
        type("{Enter}");
        EXPECT_EQ(read_hundredths(0, 65535, c.value), c.value);
        EXPECT_EQ(screen_row(0), c.shown);
    }
}

}  // namespace
