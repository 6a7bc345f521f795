/*
 * Interprets a slideshow script through the shared script stream. run_slideshow reads lines with
 * read_script_line and follows ':g' jumps through find_label. It skips other lines beginning with
 * ':', applies the rest as options and hands any file names to show_file_list. Each line that
 * shows pictures is recorded, and step_back replays the script from the top up to such a line. A
 * jump limit and the end-of-script rule stop a script that never shows anything.
 */
#include "run/slideshow.h"

#include "console/console.h"
#include "run/file_list.h"
#include "run/line_files.h"
#include "settings/options.h"
#include "settings/settings.h"
#include "support/strings.h"
#include "viewer/image_mode.h"
#include "viewer/viewer_loop.h"

uint16_t last_show_line = 0;
// Set by step_back and cleared once the next file list has used it.
uint16_t start_at_last = 0;

namespace {

constexpr uint16_t label_capacity = 20;
// Jumps in a row with nothing shown between them: the script only goes round in a loop
// that never waits for the user, so the show ends.
constexpr uint16_t idle_jump_limit = 1000;

// A line that shows files without drawing or printing its text counts for stepping back.
bool shows_pictures() { return show_named_files != 0 && message_position == 0 && print_named_text == 0; }

void script_error(const char* script_name, uint16_t line_number) {
    text_mode_message("Error on line ");
    write_word_text(line_number, 0);
    write_text(" of ");
    write_text(script_name);
    pause_two_seconds();
}

}  // namespace

// Everything from the first ';' on is cut, even inside a name. show_named_files is cleared so that
// each line sets it afresh.
uint16_t read_script_line(char* line) {
    if (read_line(line, string_capacity, script_stream) == nullptr) return 0;
    ++script_line_number;
    for (uint16_t i = 0; line[i] != 0; ++i) {
        if (line[i] == ';') {
            line[i] = 0;
            break;
        }
    }
    trim_blanks(line);
    show_named_files = 0;
    return 1;
}

uint16_t find_label(const char* label) {
    char wanted[label_capacity];
    uint16_t i = 0;
    // Labels are compared in upper case and cut to 19 characters, so ":g intro" finds "::Intro".
    for (; label[i] != 0 && i < label_capacity - 1; ++i) wanted[i] = to_upper(label[i]);
    wanted[i] = 0;
    rewind_script();
    char line[string_capacity];
    while (read_script_line(line) != 0) {
        // The whole rest of a "::" line must match the label.
        if (string_length(line) < 3 || line[0] != ':' || line[1] != ':') continue;
        upper_case_string(line);
        if (compare_strings(line + 2, wanted) == 0) return 1;
    }
    text_mode_message(label);
    write_text(" : Label not found");
    pause_two_seconds();
    return 0;
}

void step_back() {
    uint16_t n = last_show_line;
    rewind_script();
    if (n == 0) {
        start_at_last = 0;
        return;
    }
    last_show_line = 0;
    char line[string_capacity];
    char rest[string_capacity];
    while (script_line_number < n - 1 && read_script_line(line) != 0) {
        if (line[0] == ':') continue;
        // These lines were accepted before; they only set the settings up again.
        uint16_t error = 0, quit = 0;
        apply_option_line(line, rest, error, quit);
        if (shows_pictures()) last_show_line = script_line_number;
    }
    start_at_last = 1;
}

void run_slideshow(const char* name, uint16_t& status) {
    status = 0;
    if (name[0] == 0) {
        text_mode_message("No slideshow file specified\r\n");
        status = 12;
        pause_two_seconds();
        return;
    }
    if (!open_script_file(name)) {
        text_mode_message("Error in file ");
        write_text(name);
        status = 13;
        pause_two_seconds();
        return;
    }
    last_show_line = 0;
    start_at_last = 0;
    char line[string_capacity];
    char rest[string_capacity];
    const char* key_text = "";
    uint16_t idle_jumps = 0;
    for (;;) {
        if (read_script_line(line) == 0) {
            // A script that has shown nothing would only be read again and again.
            if (last_show_line == 0) break;
            step_back();
            continue;
        }
        // ":goto intro" jumps to label "intro": the text after the first blank, trimmed and cut to
        // 19 characters. "::" lines fail this test and stay labels.
        if (line[0] == ':' && line[1] == 'g') {
            // Counts jumps since the last list shown; the 1001st ends the show.
            if (++idle_jumps > idle_jump_limit) break;
            uint16_t i = 0;
            while (line[i] != 0 && line[i] != ' ') ++i;
            char label[label_capacity];
            copy_string(rest, line + i);
            trim_blanks(rest);
            uint16_t length = 0;
            for (; rest[length] != 0 && length < label_capacity - 1; ++length) label[length] = rest[length];
            label[length] = 0;
            if (find_label(label) == 0) {
                status = 15;
                break;
            }
            continue;
        }
        if (line[0] == ':') continue;

        uint16_t error = 0, quit = 0;
        apply_option_line(line, rest, error, quit);
        if (quit != 0) break;
        if (error != 0) {
            script_error(name, script_line_number);
            status = 14;
            break;
        }
        uint16_t key_result = key_result_next;
        if (show_named_files == 0) continue;
        idle_jumps = 0;
        uint16_t list_status = 0;
        show_file_list(key_text, key_result, list_status, rest, start_at_last);
        start_at_last = 0;
        if (list_status != 0) status = list_status;
        // When this line shows pictures, it is recorded before the key is handled, so step_back
        // can start from it.
        if (shows_pictures()) last_show_line = script_line_number;

        if (key_result == key_result_previous) {
            // After a picture line, the first step_back lands on this line and leaves
            // last_show_line on the picture line before it. The second goes to that line, started
            // at its last picture.
            step_back();
            step_back();
        } else if (key_result == key_result_jump) {
            char label[label_capacity];
            uint16_t length = 0;
            for (; key_text != nullptr && key_text[length] != 0 && length < label_capacity - 1; ++length)
                label[length] = key_text[length];
            label[length] = 0;
            if (find_label(label) == 0) {
                status = 15;
                break;
            }
        } else if (key_result == key_result_stop) {
            break;
        }
    }
    close_script_file();
}
