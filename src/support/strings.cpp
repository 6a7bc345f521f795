/*
 * Helpers for NUL-terminated strings. Insert and delete move a string's tail within the same
 * buffer, in a direction chosen so no byte is overwritten before it is read.
 */
#include "support/strings.h"

uint16_t string_length(const char* s) {
    uint16_t n = 0;
    while (s[n] != 0) ++n;
    return n;
}

void copy_string(char* dst, const char* src) {
    // The NUL is copied too; the loop stops after writing it.
    while ((*dst++ = *src++) != 0) {
    }
}

void append_string(char* dst, const char* src) { copy_string(dst + string_length(dst), src); }

void append_char(char* dst, char c) {
    uint16_t n = string_length(dst);
    dst[n] = c;
    dst[n + 1] = 0;
}

void insert_string(char* dst, const char* src, uint16_t pos) {
    uint16_t length = string_length(dst);
    uint16_t added = string_length(src);
    if (added == 0 || pos > length) return;
    // Move the tail (with its NUL) up from the end, then drop src into the gap.
    for (int i = length; i >= pos; --i) dst[i + added] = dst[i];
    for (uint16_t i = 0; i < added; ++i) dst[pos + i] = src[i];
}

void delete_chars(char* s, uint16_t pos, uint16_t count) {
    uint16_t length = string_length(s);
    if (length == 0 || pos >= length || count == 0) return;
    // Clamps to the end, so "HELLO" with pos 3 and count 10 removes only "LO".
    if (count > length - pos) count = length - pos;
    // A forward copy suits this shift, since the source lies above the destination.
    copy_string(s + pos, s + pos + count);
}

int compare_strings(const char* a, const char* b) {
    // Compared as unsigned, so bytes from 80h up sort after ASCII.
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    while (*x == *y && *x != 0) {
        ++x;
        ++y;
    }
    if (*x == *y) return 0;
    return *x < *y ? -1 : 1;
}

void upper_case_string(char* s) {
    for (; *s != 0; ++s)
        if (*s >= 'a' && *s <= 'z') *s = char(*s - 'a' + 'A');
}

uint16_t char_in_string(char c, const char* s) {
    for (; *s != 0; ++s)
        if (*s == c) return 1;
    return 0;
}
