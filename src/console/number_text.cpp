/*
 * Turns decimal text into numbers and numbers into padded decimal text, and writes numbers in a
 * given attribute or in the general text colour. Parsing skips leading blanks and stops at the
 * first non-digit. Formatting builds the digits backwards in a small buffer and then pads them.
 */
#include "console/console.h"
#include "console/number_text.h"
#include "settings/settings.h"

bool parse_number(const char* s, uint32_t& value) {
    while (*s == ' ') ++s;
    // A sign, or text with no digit, is rejected. Anything after the digits simply ends them.
    if (*s < '0' || *s > '9') return false;
    uint32_t number = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        uint32_t digit = uint32_t(*s - '0');
        // A run of digits too long for 32 bits stays at the largest value instead of
        // wrapping round to a small one that a range check would let through.
        number = number > (0xFFFFFFFFu - digit) / 10 ? 0xFFFFFFFFu : number * 10 + digit;
    }
    value = number;
    return true;
}

bool parse_word(const char* s, uint16_t& value) {
    uint32_t number = 0;
    if (!parse_number(s, number) || number > 65535) return false;
    value = uint16_t(number);
    return true;
}

void format_number(uint32_t value, int16_t width, char* dst) {
    if (width > 255 || width < -255) return;
    char fill = ' ';
    // Widths 101 to 255 select zero fill: width 105 with value 42 gives "00042".
    if (width > 100) {
        fill = '0';
        width = int16_t(width - 100);
    }
    // Ten digits hold any 32-bit value.
    char digits[12];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    int length = 0;
    for (int pad = width - count; pad > 0; --pad) dst[length++] = fill;
    while (count > 0) dst[length++] = digits[--count];
    while (width < 0 && length < -width) dst[length++] = ' ';
    dst[length] = 0;
}

void write_number(uint32_t value, int16_t width, uint8_t attribute) {
    // 256 bytes hold the widest result, 255 cells and the NUL.
    char text[256] = "";
    format_number(value, width, text);
    write_in_colour(text, attribute);
}

void write_word(uint16_t value, int16_t width, uint8_t attribute) { write_number(value, width, attribute); }

void write_word_text(uint16_t value, int16_t width) {
    write_word(value, width, settings.general_text_colour);
}

void write_number_text(uint32_t value) {
    char digits[16];
    format_number(value, 0, digits);
    write_text(digits);
}
