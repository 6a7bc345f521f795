/*
 * Tests the NUL-terminated string helpers on buffers of string_capacity. insert_string inserts
 * only at a position up to the length. delete_chars clamps its count to what is left.
 * compare_strings returns -1, 0 or 1 by unsigned byte order. upper_case_string raises only a to z.
 * The length, copy, append and search helpers are checked too, and char_in_string answers 1 or 0.
 */
#include "support/strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct InsertCase {
    const char* dst;
    const char* src;
    uint16_t pos;
    const char* expected;
};

TEST(InsertString, PutsTextBeforePositionOrLeavesTheStringAlone) {
    // A position equal to the length appends the source. A position past the length leaves the
    // destination unchanged, even when it is empty.
    const InsertCase cases[] = {
        {"abc", "XY", 3, "abcXY"},  // at the length: appended
        {"abc", "XY", 4, "abc"},    // beyond the length: nothing
        {"abc", "XY", 0, "XYabc"}, {"abc", "XY", 1, "aXYbc"}, {"abc", "", 1, "abc"},  // empty source: nothing
        {"", "XY", 0, "XY"},       {"", "XY", 1, ""},
    };
    for (const auto& c : cases) {
        char buffer[string_capacity];
        std::strcpy(buffer, c.dst);
        insert_string(buffer, c.src, c.pos);
        EXPECT_STREQ(buffer, c.expected) << c.dst << " + " << c.src << " at " << c.pos;
    }
}

struct DeleteCase {
    const char* s;
    uint16_t pos, count;
    const char* expected;
};

TEST(DeleteChars, RemovesAtMostWhatIsThere) {
    // The count is cut to the characters after pos: deleting 10 from "abcd" at 1 removes only
    // "bcd". A pos at or past the length removes nothing.
    const DeleteCase cases[] = {
        {"abcd", 1, 10, "a"},  // fewer than asked when the string ends first
        {"abcd", 1, 2, "ad"},   {"abcd", 0, 1, "bcd"},  {"abcd", 3, 1, "abc"},
        {"abcd", 4, 1, "abcd"},  // pos at the length: nothing
        {"abcd", 9, 1, "abcd"}, {"abcd", 1, 0, "abcd"}, {"", 0, 3, ""},
    };
    for (const auto& c : cases) {
        char buffer[string_capacity];
        std::strcpy(buffer, c.s);
        delete_chars(buffer, c.pos, c.count);
        EXPECT_STREQ(buffer, c.expected) << c.s << " pos " << c.pos << " count " << c.count;
    }
}

TEST(CompareStrings, IsBytewiseAndUnsigned) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // A string that is a prefix of another sorts first. "\x80" sorts after "a" because 80h is
    // compared unsigned against 61h. "ABC" sorts before "abc" because 41h is less than 61h.
    const Case cases[] = {
        {"ab", "abc", -1},  {"b", "abc", 1}, {"abc", "abc", 0},
        {"", "", 0},        {"", "a", -1},   {"\x80", "a", 1},  // bytes above 7Fh sort after ASCII
        {"ABC", "abc", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(compare_strings(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(UpperCaseString, ChangesOnlyLowerCaseAsciiLetters) {
    // Backslashes, the asterisk, braces and the bytes 82h and E9h are all left unchanged; only z
    // and the other ASCII lower-case letters change.
    char text[] = "c:\\pics\\*.gif \x82\xE9 {z}";
    upper_case_string(text);
    EXPECT_STREQ(text, "C:\\PICS\\*.GIF \x82\xE9 {Z}");
}

TEST(SmallStringRoutines, LengthCopyAppendAndSearch) {
    char buffer[string_capacity] = "";
    EXPECT_EQ(string_length(buffer), 0);
    copy_string(buffer, "lumora");
    append_string(buffer, ".exe");
    append_char(buffer, '!');
    EXPECT_STREQ(buffer, "lumora.exe!");
    EXPECT_EQ(string_length(buffer), 11);
    EXPECT_EQ(char_in_string('.', buffer), 1);
    EXPECT_EQ(char_in_string('x', "abc"), 0);
    EXPECT_EQ(char_in_string('\\', "C:\\DIR"), 1);
}

}  // namespace
