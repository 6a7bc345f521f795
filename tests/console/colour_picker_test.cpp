#include "console/colour_picker.h"

#include <string>

#include "common/machine_fixture.h"
#include "common/typed_keys.h"

namespace {

const std::string help = " Cursor keys or `f',`b',`F',`B' keys change color";

class ColourPicker : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        set_video_mode(3);
        write_text("\r\n\r\nColour: ");  // the picker opens at row 2, column 8
    }
    void TearDown() override { stop_typing(); }

    // Runs the picker on `start` with `keys`; false when it still waited for a key after
    // them (the sample then shows the attribute it holds).
    bool pick(uint8_t& attribute, const char* keys) {
        set_cursor(2, 8);
        type_when_asked(keys);
        try {
            pick_colour(attribute);
        } catch (KeysUsedUp) {
            return false;
        }
        return true;
    }
};

TEST_F(ColourPicker, KeysChangeTheSampleUntilEnterOrEsc) {
    struct Case {
        uint8_t start;
        const char* keys;
        uint8_t shown;  // the sample's attribute while the picker waits after the keys
    } cases[] = {
        {0x1F, "f", 0x10},  // the foreground wraps inside its nibble
        {0x10, "F", 0x1F},
        {0x1F, "{Right}", 0x10},
        {0x10, "{Left}", 0x1F},
        {0xF0, "b", 0x00},  // the background carries into the blink bit and wraps
        {0x00, "B", 0xF0},
        {0x70, "{Down}", 0x80},
        {0x05, "{Up}", 0xF5},
        {0x17, "fffbB", 0x1A},
        {0x17, "xq{F1}{Home}", 0x17},  // other keys change nothing
        {0x11, "{Enter}", 0x11},       // an unreadable colour is not taken
        {0x00, "{Enter}{Enter}", 0x00},
    };
    for (const auto& c : cases) {
        uint8_t attribute = c.start;
        EXPECT_FALSE(pick(attribute, c.keys)) << c.keys;
        EXPECT_EQ(attribute, c.start) << "nothing stored before Enter: " << c.keys;
        std::string number = std::to_string(c.shown);
        EXPECT_EQ(screen_row(2), "Colour: " + std::string(3 - number.size(), ' ') + number + help);
        for (size_t column : {size_t(8), size_t(11), 10 + help.size()})
            EXPECT_EQ(attribute_at(2, int(column)), c.shown) << c.keys << " " << column;
    }
}

TEST_F(ColourPicker, EnterStoresAVisibleColourEscStoresNothing) {
    struct Case {
        uint8_t start;
        const char* keys;
        uint8_t stored;
    } cases[] = {
        {0x1F, "f{Enter}", 0x10}, {0x11, "{Enter}f{Enter}", 0x12},  // Enter counts once the colours differ
        {0x17, "ffb{Esc}", 0x17}, {0x11, "{Enter}{Esc}", 0x11},
        {0x17, "{Enter}", 0x17},  {0xF0, "b{Enter}F{Enter}", 0x0F},
    };
    for (const auto& c : cases) {
        uint8_t attribute = c.start;
        ASSERT_TRUE(pick(attribute, c.keys)) << c.keys;
        EXPECT_EQ(attribute, c.stored) << c.keys;
        // The last sample shows the stored value; the cursor waits on the next line.
        EXPECT_EQ(attribute_at(2, 8), c.stored) << c.keys;
        EXPECT_EQ(attribute_at(2, 20), c.stored) << c.keys;
        uint8_t row = 0, column = 0;
        get_cursor(row, column);
        EXPECT_EQ(row, 3);
        EXPECT_EQ(column, 8);
    }
}

}  // namespace
