/*
 * Tests the console's number and text helpers: format_number's width rules, parse_word and
 * parse_number, trim_blanks, to_upper and colour_is_visible. A positive width right-aligns with
 * blanks, a negative width left-aligns, and a width above 100 zero-fills to width minus 100
 * digits; digits are never cut. Parsers skip leading blanks and read digits up to the first other
 * character, refusing signs and values too large for their size.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "console/console.h"

namespace {

TEST(FormatNumber, AlignsFillsAndNeverCuts) {
    struct Case {
        uint32_t value;
        int16_t width;
        const char* expected;
    };
    // 103 means three zero-filled digits ("007"); 101 means one digit, so 42 is shown whole. 110
    // gives ten digits, "0000065535".
    const Case cases[] = {
        {7, 3, "  7"},
        {7, 103, "007"},
        {7, -3, "7  "},
        {12345, 3, "12345"},
        {0, 0, "0"},
        {0, 3, "  0"},
        {12345, -3, "12345"},
        {12345, 103, "12345"},
        {42, 101, "42"},
        {42, 100, ""},
        {4294967295u, 0, "4294967295"},
        {5, -1, "5"},
        {65535, 110, "0000065535"},
    };
    for (const auto& c : cases) {
        char text[256] = "old";
        format_number(c.value, c.width, text);
        // 100 itself is not above 100, so it is an ordinary right alignment to 100 blanks and
        // digits.
        if (c.width == 100) {
            EXPECT_EQ(std::strlen(text), 100u);  // plain right alignment to 100
            EXPECT_STREQ(text + 98, "42");
            continue;
        }
        EXPECT_STREQ(text, c.expected) << c.value << " width " << c.width;
    }
}

// A width beyond ±255 leaves the buffer as it was. 255 zero-fills to 255 − 100 = 155 digits, and
// −255 left-aligns to 255 characters.
TEST(FormatNumber, RefusesWidthsBeyond255) {
    for (int16_t width : {int16_t(256), int16_t(-256), int16_t(1000), int16_t(-32768)}) {
        char text[16] = "keep";
        format_number(9, width, text);
        EXPECT_STREQ(text, "keep") << width;
    }
    char wide[300];
    format_number(9, 255, wide);
    EXPECT_EQ(std::strlen(wide), 155u);  // zero-filled to 155 digits
    format_number(9, -255, wide);
    EXPECT_EQ(std::strlen(wide), 255u);
}

TEST(ParseWord, LeadingDigitsAfterBlanksWithinSixteenBits) {
    struct Case {
        const char* text;
        bool ok;
        uint16_t value;
    };
    // An overflow past 16 bits fails instead of wrapping, even past 32 bits, and "12 34" stops at
    // the blank.
    const Case cases[] = {
        {"  42  ", true, 42},
        {"-1", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"65536", false, 0},
        {"65535", true, 65535},
        {"7x", true, 7},
        {"0", true, 0},
        {"   ", false, 0},
        {"+5", false, 0},
        {"007", true, 7},
        {"99999999999999999999", false, 0},  // far beyond 32 bits: no wrap round to a small value
        {"4294967296", false, 0},            // 2^32 would wrap to 0
        {"12 34", true, 12},
    };
    for (const auto& c : cases) {
        uint16_t value = 1234;
        EXPECT_EQ(parse_word(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 1234) << '"' << c.text << '"';
    }
}

TEST(ParseNumber, ReadsThirtyTwoBits) {
    uint32_t value = 0;
    EXPECT_TRUE(parse_number(" 4294967295", value));
    EXPECT_EQ(value, 4294967295u);
    EXPECT_TRUE(parse_number("12abc", value));
    EXPECT_EQ(value, 12u);
    EXPECT_FALSE(parse_number("x1", value));
}

TEST(TrimBlanks, RemovesOnlySpacesAtBothEnds) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"  a b  ", "a b"}, {"     ", ""}, {"", ""}, {"\ta\t", "\ta\t"}, {"x", "x"}, {" x", "x"}, {"x ", "x"},
    };
    for (const auto& c : cases) {
        char text[90];
        std::strcpy(text, c.text);
        trim_blanks(text);
        EXPECT_STREQ(text, c.expected) << '"' << c.text << '"';
    }
}

// '`' and '{' sit just outside 'a'..'z', and 0x82 lies above ASCII; all three stay unchanged.
TEST(ToUpper, OnlyAsciiLetters) {
    EXPECT_EQ(to_upper('a'), 'A');
    EXPECT_EQ(to_upper('z'), 'Z');
    EXPECT_EQ(to_upper('A'), 'A');
    EXPECT_EQ(to_upper('{'), '{');
    EXPECT_EQ(to_upper('\x82'), '\x82');
    EXPECT_EQ(to_upper('`'), '`');
}

TEST(ColourIsVisible, BackgroundDiffersFromForeground) {
    struct Case {
        uint8_t attribute;
        bool visible;
    };
    // The background is bits 4–6 and the foreground all four low bits. So 0xF7 is background 7 on
    // 7, invisible, while 0x8F is background 0 under F, visible.
    const Case cases[] = {{0x77, false}, {0x7F, true}, {0x08, true}, {0x00, false}, {0x11, false},
                          {0xF7, false}, {0x12, true}, {0x70, true}, {0x8F, true}};
    for (const auto& c : cases)
        EXPECT_EQ(colour_is_visible(c.attribute), c.visible) << std::hex << int(c.attribute);
}

}  // namespace
