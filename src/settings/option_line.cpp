// A line of option words, then (optionally) file names: the command line and every
// slideshow line go through here.
#include "console/console.h"
#include "settings/options.h"
#include "settings/settings.h"
#include "support/strings.h"

namespace {
constexpr uint16_t rest_limit = 89;
constexpr uint16_t word_buffer_size = 256;  // a command line holds at most 255 characters
}  // namespace

void apply_option_line(char* line, char* rest, uint16_t& error_flag, uint16_t& quit_flag) {
    error_flag = 0;
    quit_flag = 0;
    rest[0] = 0;
    show_named_files = 0;
    message_position = 0;
    print_named_text = 0;
    for (;;) {
        trim_blanks(line);
        if (line[0] == 0) return;
        if (line[0] != '-') {
            // What is left is file names; a rest that would not fit is refused like a bad
            // word rather than cut, so that no name is silently lost or mangled.
            if (string_length(line) > rest_limit) {
                write_text(line);
                write_text(": invalid option\r\n");
                error_flag = 1;
                pause_two_seconds();
                return;
            }
            copy_string(rest, line);
            show_named_files = 1;
            return;
        }
        char word[word_buffer_size];
        uint16_t length = 0;
        while (line[length] != 0 && line[length] != ' ' && length < word_buffer_size - 1) {
            word[length] = line[length];
            ++length;
        }
        word[length] = 0;
        delete_chars(line, 0, length);
        apply_option(word, error_flag, quit_flag);
        if (error_flag != 0) {
            pause_two_seconds();
            return;
        }
        if (quit_flag != 0) return;
    }
}
