// The option language. A word is '-', an option letter, usually a sub-letter and a value
// glued on: '-b120', '-fd5', '-wcy', '-dmC:\PICS\*.GIF'. The word is upper-cased before use;
// messages quote it as it was given.
#include "settings/options.h"

#include "console/console.h"
#include "console/directory_scan.h"
#include "print/printer_table.h"
#include "run/unbuilt_hooks.h"
#include "settings/settings.h"
#include "support/strings.h"
#include "video/mode_selection.h"
#include "video/video_mode.h"

namespace {

constexpr uint16_t option_word_limit = 89;
constexpr uint16_t largest_hundredths = 32767;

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

// Yes/no: 'Y' gives 1, anything else (or nothing) 0.
uint16_t yes_no(const char* text) { return text[0] == 'Y' ? 1 : 0; }

// The value fits: a word is at most 89 characters and the fields hold 89.
void set_string(const char* text, char* field) { copy_string(field, text); }

void option_b(const char* text) {
    switch (text[0]) {
        case 'Y':
            settings.beep_at_end = 1;
            break;
        case 'N':
            settings.beep_at_end = 0;
            break;
        case 'C':
            set_number(text + 1, 0, 25500, settings.contrast_gamma);
            break;
        default:
            set_number(text, 1, 25500, settings.brightness_percent);
            break;
    }
}

void option_d(const char* text) {
    switch (text[0]) {
        case 'M':
            set_string(text + 1, settings.browse_path);
            break;
        case 'C':
            set_string(text + 1, settings.file_directory);
            break;
        case 'S':
            set_number(text + 1, 0, 3, settings.sort_order);
            break;
        case 'L':
            set_number(text + 1, 0, 2, settings.list_form);
            break;
        case 'D':
            set_number(text + 1, 0, 1, settings.date_form);
            break;
        default:
            refuse();
            break;
    }
}

void option_e(const char* text) {
    if (text[0] == 'D' && text[1] == 'R')
        settings.overtype_default = yes_no(text + 2);
    else
        refuse();
}

void option_f(const char* text) {
    switch (text[0]) {
        case 'D':
            set_number(text + 1, 1, 8, settings.display_dither);
            break;
        case 'P':
            set_number(text + 1, 1, 8, settings.print_dither);
            break;
        default:
            refuse();
            break;
    }
}

void option_i(const char* text) {
    switch (text[0]) {
        case 'I':
            settings.invert_image = yes_no(text + 1);
            break;
        case 'B':
            settings.info_brief = yes_no(text + 1);
            break;
        case 'D':
            settings.info_detailed = yes_no(text + 1);
            break;
        case 'G':
            settings.show_gif_comments = yes_no(text + 1);
            break;
        default:
            refuse();
            break;
    }
}

// K: programmable keys, or a console colour. For a colour the number is read and checked
// before the sub-letter is looked at, so '-kz5' is refused only after its number passed.
void option_k(const char* text) {
    if (text[0] == 'P') {
        const char* message = define_programmable_key(text);
        if (message[0] != 0) refuse_with(message);
        return;
    }
    uint16_t value = 0;
    if (!read_value(text[0] != 0 ? text + 1 : text, 0, 255, value)) return;
    uint8_t colour = uint8_t(value);
    if (!colour_is_visible(colour)) {
        refuse_with(":invalid color\r\n");  // no blank after the colon, as the program always wrote it
        return;
    }
    switch (text[0]) {
        case 'D':
            settings.directory_colour = colour;
            break;
        case 'O':
            settings.filenumber_colour = colour;
            break;
        case 'M':
            settings.mode_display_colour = colour;
            break;
        case 'G':
            settings.general_text_colour = colour;
            break;
        default:
            refuse();
            break;
    }
}

void option_m(const char* text) {
    char sub = text[0];
    uint16_t entry = 0;
    if (sub == 'D' || sub == 'E' || sub == 'A') {
        if (!read_value(text + 1, 1, 50, entry)) return;
    }
    switch (sub) {
        case 'N':
            settings.preload_mode = 0;
            break;
        case 'C':
            settings.preload_mode = 1;
            break;
        case 'X':
            settings.preload_mode = 2;
            break;
        case 'D':
            video_mode_table[entry].mode_user_choice = mode_disabled;
            break;
        case 'E':
            video_mode_table[entry].mode_user_choice = mode_enabled;
            break;
        case 'A':
            video_mode_table[entry].mode_user_choice = mode_unmarked;
            break;
        default:
            set_number(text, 0, 100, settings.video_mode);
            break;
    }
}

void option_p(const char* text) {
    switch (text[0]) {
        case 'C':
            settings.print_keys_disabled = yes_no(text + 1);
            break;
        case 'D':
            set_string(text + 1, settings.print_device);
            break;
        case 'F':
            settings.form_feed_after_print = yes_no(text + 1);
            break;
        case 'L':
            set_number(text + 1, 0, largest_hundredths, settings.print_left_margin);
            break;
        case 'T':
            set_number(text + 1, 0, largest_hundredths, settings.print_top_margin);
            break;
        case 'X':
            set_number(text + 1, 0, largest_hundredths, settings.print_width);
            break;
        case 'Y':
            set_number(text + 1, 0, largest_hundredths, settings.print_height);
            break;
        default:
            set_number(text, 1, printer_count(), settings.printer_number);
            break;
    }
}

void option_s(const char* text) {
    switch (text[0]) {
        case 'X':
            set_number(text + 1, 1, 999, settings.scale_x_percent);
            break;
        case 'Y':
            set_number(text + 1, 1, 999, settings.scale_y_percent);
            break;
        default:
            set_number(text, 1, settings.prescale_mode_max, settings.prescale_mode);
            break;
    }
}

// T: an image type keyword, else a time-out when a digit follows. Whenever the text does
// not start with a digit the browser's wildcard follows image_type, even for a refused word.
void option_t(const char* text) {
    static const char* const keywords[] = {"AUTO", "GIF", "TIF", "PCX", "TXT"};
    bool digit = text[0] >= '0' && text[0] <= '9';
    bool matched = false;
    for (uint16_t type = 0; type < 5; ++type) {
        if (compare_strings(text, keywords[type]) == 0) {
            settings.image_type = type;
            matched = true;
        }
    }
    if (!matched) {
        if (digit)
            set_number(text, 0, no_time_out_seconds, settings.timeout_seconds);
        else
            refuse();
    }
    if (!digit) retype_browse_path();
}

void option_u(const char* text) {
    if (text[0] == 'L')
        set_number(text + 1, 0, 1, settings.print_unit);
    else
        refuse();
}

// -v: store the name and load the driver; then the mode table is rebuilt for whatever is
// loaded now. The word is reported once even when both steps fail.
void option_v(const char* text) {
    set_string(text, settings.video_driver_name);
    uint16_t load_error = 0;
    load_video_driver(load_error);
    uint16_t table_error = 0;
    video_mode_setup(0, table_error);
    if (load_error != 0 || table_error != 0) refuse();
}

void option_w(const char* text) {
    switch (text[0]) {
        case 'C':
            settings.center_image = yes_no(text + 1);
            break;
        case 'X':
            set_number(text + 1, 0, 32767, settings.window_width);
            break;
        case 'Y':
            set_number(text + 1, 0, 32767, settings.window_height);
            break;
        case 'O':
            if (text[1] == 'X')
                set_number(text + 2, 0, 32767, settings.window_offset_x);
            else if (text[1] == 'Y')
                set_number(text + 2, 0, 32767, settings.window_offset_y);
            else
                refuse();
            break;
        default:
            refuse();
            break;
    }
}

void option_z(const char* text) {
    switch (text[0]) {
        case 'F':
            set_number(text + 1, 101, 400, settings.zoom_factor_percent);
            break;
        case 'P':
            set_number(text + 1, 1, 100, settings.pan_percent);
            break;
        default:
            refuse();
            break;
    }
}

// R: run control of lists and slideshows (letters of our own; see docs/options.md).
void option_r(const char* text) {
    switch (text[0]) {
        case 'S':
            slideshow_requested = 1;
            break;
        case 'N':
            no_title = 1;
            break;
        case 'L':
            show_named_files = 1;  // a file list even when no name follows
            break;
        case 'G':
            settings.stay_in_graphics = yes_no(text + 1);
            break;
        case 'E':
            settings.stop_at_list_end = yes_no(text + 1);
            break;
        case 'K':
            settings.keep_display_mode = yes_no(text + 1);
            break;
        case 'B':
            settings.show_print_progress = yes_no(text + 1);
            break;
        case 'M':
            set_number(text + 1, 0, 9, message_position);
            break;
        case 'T':
            print_named_text = yes_no(text + 1);
            break;
        case 'F':
            print_listed_files = yes_no(text + 1);
            break;
        default:
            refuse();
            break;
    }
}

// C: colour handling of pictures.
void option_c(const char* text) {
    if (text[0] == 'F')
        settings.fixed_palette_256 = yes_no(text + 1);
    else
        refuse();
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
    // Zero-filled, so that looking one sub-letter past a short word reads an empty value.
    char work[string_capacity] = {};
    copy_string(work, word);
    upper_case_string(work);
    char letter = work[1];
    if (letter == 0) {
        refuse();
        return;
    }
    const char* text = work + 2;  // starts with the sub-letter, if any
    switch (letter) {
        case 'B':
            option_b(text);
            break;
        case 'C':
            option_c(text);
            break;
        case 'D':
            option_d(text);
            break;
        case 'E':
            option_e(text);
            break;
        case 'F':
            option_f(text);
            break;
        case 'I':
            option_i(text);
            break;
        case 'K':
            option_k(text);
            break;
        case 'M':
            option_m(text);
            break;
        case 'P':
            option_p(text);
            break;
        case 'Q':
            quit_flag = 1;
            break;
        case 'R':
            option_r(text);
            break;
        case 'S':
            option_s(text);
            break;
        case 'T':
            option_t(text);
            break;
        case 'U':
            option_u(text);
            break;
        case 'V':
            option_v(text);
            break;
        case 'W':
            option_w(text);
            break;
        case 'Z':
            option_z(text);
            break;
        default:
            refuse();
            break;
    }
}
