// The File(s) entry: typed list numbers such as "2,7-9/" ('-' runs up or down, '/' views
// them round after round).
#include "console/browser.h"
#include "console/browser_state.h"
#include "console/console.h"
#include "support/key_codes.h"
#include "support/strings.h"
#include "video/bios_services.h"

namespace {
constexpr uint8_t input_row = 22, input_column = 9;
// Digits stop counting above this, so a number stays below 32760.
constexpr uint32_t digit_limit = 3275;

// selection[0] counts the numbers taken. A full list returns false, which ends parsing.
bool take(uint16_t n) {
    if (selection[0] >= selection_capacity) return false;
    selection[++selection[0]] = n;
    return true;
}

// Digits that come after the value passes 3275 are consumed but ignored. For "99999", the value
// stops at 9999.
uint16_t read_digits(const char*& p) {
    uint32_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (value <= digit_limit) value = value * 10 + uint32_t(*p - '0');
    return uint16_t(value);
}
}  // namespace

// A zero is dropped. A '-' counts only after a taken number and before a digit, and the run starts
// from that number. "2,7-9/" gives 2,7,8,9, and "9-7" gives 9,8,7.
void parse_file_numbers(const char* text) {
    selection[0] = 0;
    const char* p = text;
    while (*p != 0 && *p != '/') {
        if (*p >= '0' && *p <= '9') {
            uint16_t n = read_digits(p);
            if (n > 0 && !take(n)) return;
        } else if (*p == '-' && p[1] >= '0' && p[1] <= '9' && selection[0] > 0) {
            ++p;
            uint16_t last = read_digits(p);
            uint16_t n = selection[selection[0]];
            while (n != last) {
                if (n < last) {
                    ++n;
                } else {
                    // "5-0" gives 5,4,3,2,1.
                    if (n == 1) break;  // a run never reaches 0: list numbers start at 1
                    --n;
                }
                if (!take(n)) return;
            }
        } else {
            ++p;  // a separator
        }
    }
}

// The field is reopened with the cursor on the first character outside "0123456789,-/" until every
// character is valid. An empty field returns Enter with nothing taken.
uint8_t read_file_numbers(char first_digit) {
    char text[string_capacity] = {first_digit, 0};
    selection[0] = 0;
    uint16_t pos = 1;
    for (;;) {
        set_cursor(input_row, input_column);
        edit_text_field(1, pos, text);
        trim_blanks(text);
        if (text[0] == 0) return key::enter;
        uint16_t bad = 0;
        while (text[bad] != 0 && char_in_string(text[bad], "0123456789,-/") != 0) ++bad;
        if (text[bad] == 0) break;
        pos = bad;
    }
    parse_file_numbers(text);
    // A '/' at the end of the trimmed text asks for repeated viewing.
    return text[string_length(text) - 1] == '/' ? uint8_t('/') : key::enter;
}
