// The keystroke words of the keyboard BIOS, key by key and with modifiers.
#include "pc/key_codes.h"

#include <gtest/gtest.h>

namespace {

using namespace pc::key_modifier;

// Each row names a key, a modifier mask and the keystroke word expected for it, scan code in the
// high byte and character in the low byte. Alt drops the character byte (p with alt gives 1900h),
// an upper-case letter reads as the shifted key, and "Esc" and "esc" or "Bksp" and "Backspace"
// name the same key. A combination with no word, such as ctrl with 1 or alt with KP5, gives 0, as
// do unknown names. With two modifiers alt wins over ctrl and ctrl over shift: ctrl-shift-F2 gives
// the ctrl-F2 word 5F00h.
TEST(KeyCodes, TableOfKeysAndCombinations) {
    struct Case {
        const char* name;
        unsigned modifiers;
        uint16_t word;
    };
    const Case cases[] = {
        {"a", 0, 0x1E61},
        {"a", shift, 0x1E41},
        {"A", 0, 0x1E41},
        {"a", ctrl, 0x1E01},
        {"z", ctrl, 0x2C1A},
        {"p", alt, 0x1900},
        {"P", alt, 0x1900},
        {"m", ctrl, 0x320D},
        {"1", 0, 0x0231},
        {"!", 0, 0x0221},
        {"1", shift, 0x0221},
        {"2", ctrl, 0x0300},
        {"6", ctrl, 0x071E},
        {"1", ctrl, 0},
        {"0", alt, 0x8100},
        {"-", alt, 0x8200},
        {"=", alt, 0x8300},
        {"\\", 0, 0x2B5C},
        {"|", 0, 0x2B7C},
        {"[", ctrl, 0x1A1B},
        {" ", 0, 0x3920},
        {"/", 0, 0x352F},
        {"?", 0, 0x353F},
        {"Esc", 0, 0x011B},
        {"esc", alt, 0x0100},
        {"Enter", 0, 0x1C0D},
        {"Enter", ctrl, 0x1C0A},
        {"Tab", 0, 0x0F09},
        {"Tab", shift, 0x0F00},
        {"Tab", ctrl, 0x9400},
        {"Bksp", 0, 0x0E08},
        {"Backspace", ctrl, 0x0E7F},
        {"F1", 0, 0x3B00},
        {"F1", shift, 0x5400},
        {"F1", ctrl, 0x5E00},
        {"F1", alt, 0x6800},
        {"F10", 0, 0x4400},
        {"F10", alt, 0x7100},
        {"F11", 0, 0x8500},
        {"F12", shift, 0x8800},
        {"F11", ctrl, 0x8900},
        {"F12", alt, 0x8C00},
        {"Home", 0, 0x4700},
        {"Home", shift, 0x4700},
        {"Home", ctrl, 0x7700},
        {"Home", alt, 0x9700},
        {"Up", ctrl, 0x8D00},
        {"Down", ctrl, 0x9100},
        {"PgUp", 0, 0x4900},
        {"PgUp", ctrl, 0x8400},
        {"PgDn", ctrl, 0x7600},
        {"Left", ctrl, 0x7300},
        {"Right", alt, 0x9D00},
        {"End", ctrl, 0x7500},
        {"Ins", ctrl, 0x9200},
        {"Del", 0, 0x5300},
        {"Del", ctrl, 0x9300},
        {"KP7", shift, 0x4737},
        {"KP5", 0, 0x4C00},
        {"KP5", alt, 0},
        {"KP.", shift, 0x532E},
        {"KP*", 0, 0x372A},
        {"KP-", alt, 0x4A00},
        {"KP+", ctrl, 0x9000},
        {"KPEnter", alt, 0xA600},
        {"KP/", ctrl, 0x9500},
        {"PrtSc", ctrl, 0x7200},
        {"a", ctrl | alt, 0x1E00},
        {"F2", ctrl | shift, 0x5F00},
        {"NoSuchKey", 0, 0},
        {"F13", 0, 0},
    };
    // Streaming the name and mask identifies which row failed, since every row runs through the
    // same EXPECT.
    for (const Case& c : cases) {
        EXPECT_EQ(pc::key_word(c.name, c.modifiers), c.word) << c.name << " modifiers " << c.modifiers;
    }
}

// Letter scan codes run consecutively along each keyboard row from the row's first code: w is 10h
// + 1 = 11h, l is 1Eh + 8 = 26h.
TEST(KeyCodes, EveryLetterAndFunctionKey) {
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const uint8_t first_scan[] = {0x10, 0x1E, 0x2C};
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; rows[row][i]; ++i) {
            char name[2] = {rows[row][i], 0};
            // Only the scan code is compared, so the character byte does not matter here.
            EXPECT_EQ(pc::key_word(name) >> 8, first_scan[row] + i) << name;
        }
    }
    // F1 to F10 form four runs with a zero character byte: plain 3Bh to 44h, shift 54h to 5Dh,
    // ctrl 5Eh to 67h and alt 68h to 71h; F10 with alt is 67h + 10 = 71h, matching 7100h in the
    // table above.
    for (int n = 1; n <= 10; ++n) {
        std::string name = "F" + std::to_string(n);
        EXPECT_EQ(pc::key_word(name), (0x3A + n) << 8);
        EXPECT_EQ(pc::key_word(name, shift), (0x53 + n) << 8);
        EXPECT_EQ(pc::key_word(name, ctrl), (0x5D + n) << 8);
        EXPECT_EQ(pc::key_word(name, alt), (0x67 + n) << 8);
    }
}

}  // namespace
