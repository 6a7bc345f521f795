// The option language. A word is '-', an option letter, usually a sub-letter and a value
// glued on: '-b120', '-fd5', '-wcy', '-dmC:\PICS\*.GIF'. The word is upper-cased before use;
// messages quote it as it was given. What each word sets is the option table's.
#include "settings/options.h"

#include "console/console.h"
#include "console/directory_scan.h"
#include "settings/option_table.h"
#include "settings/programmable_keys.h"
#include "settings/settings.h"
#include "support/strings.h"
#include "video/mode_selection.h"
#include "video/video_driver.h"
#include "video/video_mode.h"

namespace {

constexpr uint16_t option_word_limit = 89;

// The word being applied, as given, for the messages.
const char* given_word = "";
uint16_t* refused = nullptr;

void refuse_with(const char* text) {
    write_text(given_word);
    write_text(text);
    *refused = 1;
}

void refuse() { refuse_with(": invalid option\r\n"); }

// A number value: leading digits of text, then the range. A refused number leaves the
// field as it was.
bool read_value(const char* text, uint16_t low, uint16_t high, uint16_t& value) {
    uint16_t number = 0;
    if (!parse_word(text, number)) {
        refuse();
        return false;
    }
    if (number < low || number > high) {
        write_text(given_word);
        write_text(": should be ");
        write_word_text(low, 0);
        write_text(" to ");
        write_word_text(high, 0);
        write_text("\r\n");
        *refused = 1;
        return false;
    }
    value = number;
    return true;
}

void set_number(const char* text, uint16_t low, uint16_t high, uint16_t& field) {
    uint16_t value = 0;
    if (read_value(text, low, high, value)) field = value;
}

bool starts_with_digit(const char* text) { return text[0] >= '0' && text[0] <= '9'; }

// A colour: the number and its visibility are checked before the letter, so '-kz5' is
// refused as an invalid option only after its number passed.
void set_colour(const OptionDef& option, const char* text) {
    uint16_t value = 0;
    if (!read_value(text, option.low, option.high, value)) return;
    uint8_t colour = uint8_t(value);
    if (!colour_is_visible(colour)) {
        refuse_with(":invalid color\r\n");  // no blank after the colon, as the program always wrote it
        return;
    }
    if (option.colour == nullptr)
        refuse();
    else
        *option.colour = colour;
}

// -v: store the name and load the driver; then the mode table is rebuilt for whatever is
// loaded now. The word is reported once even when both steps fail.
void set_driver(const OptionDef& option, const char* text) {
    copy_string(option.text, text);
    uint16_t load_error = 0;
    load_video_driver(load_error);
    uint16_t table_error = 0;
    video_mode_setup(0, table_error);
    if (load_error != 0 || table_error != 0) refuse();
}

// The value starts right after the entry's letters; a refused number leaves the field as it
// was.
void apply_entry(const OptionDef& option, const char* text, uint16_t& quit_flag) {
    switch (option.kind) {
        case OptionKind::number:
            set_number(text, option.low, option_high(option), *option.word);
            break;
        case OptionKind::time_out:
            // A -t word that is not a keyword is a time-out only when a digit follows; either
            // way the browser's mask follows image_type when no digit does.
            if (starts_with_digit(text)) {
                set_number(text, option.low, option.high, *option.word);
            } else {
                refuse();
                retype_browse_path();
            }
            break;
        case OptionKind::yes_no:
            *option.word = text[0] == 'Y' ? 1 : 0;
            break;
        case OptionKind::constant:
            *option.word = option.value;
            break;
        case OptionKind::keyword:
            *option.word = option.value;
            retype_browse_path();
            break;
        case OptionKind::text:
            copy_string(option.text, text);  // fits: a word is at most 89 characters
            break;
        case OptionKind::colour:
            set_colour(option, text);
            break;
        case OptionKind::mode_mark: {
            uint16_t entry = 0;
            if (read_value(text, option.low, option.high, entry))
                video_mode_table[entry].mode_user_choice = uint8_t(option.value);
            break;
        }
        case OptionKind::key: {
            // The programmable keys take everything after the K, P included.
            const char* message = define_programmable_key(text - 1);
            if (message[0] != 0) refuse_with(message);
            break;
        }
        case OptionKind::driver:
            set_driver(option, text);
            break;
        case OptionKind::quit:
            quit_flag = 1;
            break;
    }
}

}  // namespace

void apply_option(const char* word, uint16_t& error_flag, uint16_t& quit_flag) {
    error_flag = 0;
    given_word = word;
    refused = &error_flag;
    if (word[0] == 0) return;
    if (word[0] != '-') {
        error_flag = 1;  // the caller reports the line
        return;
    }
    // A longer word would not fit the work buffer or a string field.
    if (string_length(word) > option_word_limit) {
        refuse();
        return;
    }
    char work[string_capacity];
    copy_string(work, word);
    upper_case_string(work);
    const OptionDef* option = find_option(work + 1);
    if (option == nullptr) {
        refuse();
        return;
    }
    apply_entry(*option, work + 1 + string_length(option->letters), quit_flag);
}
