/*
 * Checks mul_div_word, which works out a*b/c from the full product, truncates the quotient and
 * gives 65535 once the quotient reaches 65536. It also checks mul_word, which returns the 32-bit
 * product of two words.
 */
#include "support/arithmetic.h"

#include <gtest/gtest.h>

namespace {

TEST(MulDivWord, TruncatesAndSaturates) {
    struct Case {
        uint16_t a, b, c, expected;
    };
    // Take 32768*4/2: the quotient is exactly 65536, the smallest value that saturates. 32767*4/2
    // gives 65534, which still fits.
    const Case cases[] = {
        {1000, 1000, 10, 65535},  // 100000 does not fit
        {300, 200, 100, 600},
        {65535, 1, 1, 65535},
        {65535, 65535, 65535, 65535},
        {65535, 65535, 65534, 65535},  // 65536.00002: just over
        {7, 10, 3, 23},                // 23.33 truncated
        {0, 65535, 1, 0},
        {640, 200, 320, 400},
        {32768, 4, 2, 65535},  // exactly 65536
        {32767, 4, 2, 65534},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mul_div_word(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(MulWord, GivesTheFull32BitProduct) {
    EXPECT_EQ(mul_word(65535, 65535), 0xFFFE0001u);
    EXPECT_EQ(mul_word(300, 200), 60000u);
    EXPECT_EQ(mul_word(0, 9), 0u);
}

}  // namespace
