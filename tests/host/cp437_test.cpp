/*
 * Checks the CP437 helpers against one another: chosen codes against the glyphs of the PC's ROM
 * font, every code from 1 to 255 converted to Unicode and back, and UTF-8 encoding and decoding,
 * including a sequence cut short. The round trip of codes leans on cp437_to_unicode, and the UTF-8
 * decode leans on append_utf8 having built its text.
 */
#include "host/cp437.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(Cp437, ShowsTheRomFontGlyphs) {
    const struct {
        uint8_t code;
        char32_t unicode;
    } cases[] = {
        {0x00, U' '},      {0x01, U'\u263A'}, {0x0D, U'\u266A'}, {0x1B, U'\u2190'}, {0x41, U'A'},
        {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9B, U'\u00A2'}, {0x9D, U'\u00A5'}, {0xAF, U'\u00BB'},
        {0xB0, U'\u2591'}, {0xC9, U'\u2554'}, {0xDB, U'\u2588'}, {0xDF, U'\u2580'}, {0xE1, U'\u00DF'},
        {0xE6, U'\u00B5'}, {0xFA, U'\u00B7'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases) EXPECT_EQ(cp437_to_unicode(c.code), c.unicode) << int(c.code);
}

TEST(Cp437, EveryGlyphMapsBackToItsCode) {
    // Code 0 is left out because it shows as a space, like 20h, so only one of the two can come
    // back from U' '.
    for (int code = 1; code < 256; ++code) {
        uint8_t back = 0;
        ASSERT_TRUE(unicode_to_cp437(cp437_to_unicode(uint8_t(code)), back)) << code;
        EXPECT_EQ(back, code);
    }
    uint8_t code = 0;
    // The euro sign has no CP437 code, so the lookup fails.
    EXPECT_FALSE(unicode_to_cp437(U'\u20AC', code));
}

TEST(Cp437, Utf8RoundTrip) {
    std::string text;
    for (char32_t c : {U'a', U'\u00E9', U'\u2554', U'\U0001F600'}) append_utf8(text, c);
    EXPECT_EQ(text, "a\xc3\xa9\xe2\x95\x94\xf0\x9f\x98\x80");
    size_t pos = 0;
    char32_t c = 0;
    for (char32_t expected : {U'a', U'\u00E9', U'\u2554', U'\U0001F600'}) {
        ASSERT_TRUE(next_utf8(text, pos, c));
        EXPECT_EQ(c, expected);
    }
    EXPECT_EQ(pos, text.size());
    std::string broken = "\xe2\x95";  // cut short
    pos = 0;
    EXPECT_FALSE(next_utf8(broken, pos, c));
    // A failed decode still moves pos forward by one byte, so a caller can step past the bad byte.
    EXPECT_EQ(pos, 1u);
}

}  // namespace
}  // namespace host
