// The input fields: a one-line editor, a yes/no toggle and two number fields built on the
// editor. Each opens where the cursor stands and draws in mode_display_colour.
#include "console/console.h"
#include "settings/settings.h"
#include "support/dos_services.h"
#include "support/key_codes.h"
#include "support/strings.h"
#include "video/bios_services.h"

// Set by edit_text_field on entry. Every redraw and the final echo return here, and read_number
// uses it to clear a rejected entry.
uint8_t field_origin_row = 0, field_origin_column = 0;

namespace {

constexpr uint16_t edit_limit = 89;  // characters an edit buffer holds

void write_blanks(uint16_t count) { write_char_attr(' ', settings.mode_display_colour, count); }

}  // namespace

void yes_no_field(uint16_t& flag) {
    // The backspace leaves the cursor on the letter just shown.
    write_mode(flag != 0 ? "y\b" : "n\b");
    uint8_t k;
    do {
        k = read_raw_key();
    } while (k != 'y' && k != 'Y' && k != 'n' && k != 'N' && k != key::enter);
    const char echo[3] = {char(k), '\b', 0};
    write_mode(echo);
    // Enter passes the key loop too, but leaves flag as it was.
    if (k == 'y' || k == 'Y') flag = 1;
    if (k == 'n' || k == 'N') flag = 0;
}

void edit_text_field(uint16_t mode, uint16_t pos, char* text) {
    get_cursor(field_origin_row, field_origin_column);
    char buffer[string_capacity];
    uint16_t length = 0;
    // Copies at most edit_limit characters, so a longer text comes back cut when the edit ends.
    while (text[length] != 0 && length < edit_limit) {
        buffer[length] = text[length];
        ++length;
    }
    buffer[length] = 0;
    if (pos > length) pos = length;
    bool overtype = settings.overtype_default != 0;
    bool first_key = true;
    // Remembers whether the field started non-empty, for the mode 1 exit below.
    bool had_text = text[0] != 0;

    for (;;) {
        // Each key redraws the whole buffer from the origin and then puts the cursor at pos.
        set_cursor(field_origin_row, field_origin_column);
        write_mode(buffer);
        set_cursor(field_origin_row, uint8_t(field_origin_column + pos));
        uint8_t k = read_raw_key();
        if (k == key::enter) break;
        length = string_length(buffer);

        if (k == key::right) {
            if (pos < length) ++pos;
        } else if (k == key::left) {
            if (pos > 0) --pos;
        } else if (k == key::home) {
            pos = 0;
        } else if (k == key::end) {
            pos = length;
        } else if (k >= 0x20 && k <= 0x7E) {
            // A printable first key typed at the start replaces the old text: the old cells are
            // blanked on screen and the buffer restarts with that key.
            if (first_key && pos == 0) {
                write_blanks(length);  // the cursor is at the origin
                buffer[0] = char(k);
                buffer[1] = 0;
                ++pos;
            } else if (overtype && pos < length) {
                buffer[pos++] = char(k);
            } else if (length < edit_limit) {
                // A full buffer takes no more characters.
                const char typed[2] = {char(k), 0};
                if (pos == length)
                    append_string(buffer, typed);
                else
                    insert_string(buffer, typed, pos);
                ++pos;
            }
        }
        // Backspace is a step left and then Del.
        if (k == key::backspace && pos > 0) {
            --pos;
            k = key::del;
        }
        // Once a character is deleted, the cell just past the shorter text is blanked, because the
        // redraw writes only the characters that remain.
        if (k == key::del && pos < length) {
            delete_chars(buffer, pos, 1);
            set_cursor(field_origin_row, uint8_t(field_origin_column + string_length(buffer)));
            write_blanks(1);
        }
        if (k == key::ins) overtype = !overtype;
        first_key = false;
        // In mode 1, deleting the last character of a text that started non-empty ends the edit at
        // once and returns an empty text.
        if (mode == 1 && had_text && buffer[0] == 0) break;
    }

    // Only Enter or the mode 1 exit gets here, and other keys are ignored. The final text is
    // redrawn and the cursor left at the origin.
    copy_string(text, buffer);
    set_cursor(field_origin_row, field_origin_column);
    write_mode(buffer);
    set_cursor(field_origin_row, field_origin_column);
}

uint16_t read_number(uint16_t minimum, uint16_t maximum, uint16_t current) {
    for (;;) {
        char text[string_capacity];
        // Width -1 gives left-aligned digits with no padding beyond one cell, so 42 is shown as
        // "42".
        format_number(current, -1, text);
        edit_text_field(0, 0, text);
        uint16_t value = 0;
        if (parse_word(text, value) && value >= minimum && value <= maximum) {
            write_mode("\r\n");
            return value;
        }
        // A rejected entry is blanked on screen and the field opens again with current. An empty
        // entry has nothing to blank.
        if (text[0] != 0) {
            write_blanks(string_length(text));
            set_cursor(field_origin_row, field_origin_column);
        }
    }
}

uint16_t read_hundredths(uint16_t minimum, uint16_t maximum, uint16_t current) {
    uint16_t previous_length = 0;
    for (;;) {
        char text[string_capacity];
        // current is in hundredths: 5 formats as "  5", the blanks become zeros ("005"), and the
        // dot goes before the last two digits, giving "0.05".
        format_number(current, 3, text);
        for (int i = 0; i < 3; ++i)
            if (text[i] == ' ') text[i] = '0';
        insert_string(text, ".", uint16_t(string_length(text) - 2));
        while (string_length(text) < previous_length) append_char(text, ' ');

        edit_text_field(0, 0, text);
        previous_length = string_length(text);

        uint16_t length = previous_length;
        int dot = -1;
        for (uint16_t i = 0; i < length; ++i)
            if (text[i] == '.') dot = i;
        // The fraction is made exactly two digits, with extra digits cut and not rounded, and then
        // the dot is removed: "1.5" becomes "150" and "2.345" becomes "234".
        if (dot >= 0) {
            uint16_t after = uint16_t(length - dot - 1);
            if (after == 0)
                append_string(text, "00");
            else if (after == 1)
                append_char(text, '0');
            else if (after > 2)
                text[dot + 3] = 0;
            delete_chars(text, uint16_t(dot), 1);
        }
        uint16_t entered = 0;
        // Text that is not a number, or is above 65535 before scaling, reopens the field without a
        // message.
        if (!parse_word(text, entered)) continue;
        // Without a dot the entry is in whole units, so "3" gives 300. At most 65535 * 100 fits in
        // 32 bits, so the range check sees the true value.
        uint32_t value = dot >= 0 ? entered : uint32_t(entered) * 100;
        if (value >= minimum && value <= maximum) {
            write_mode("\r\n");
            return uint16_t(value);
        }
    }
}
