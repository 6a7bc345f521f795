#include "run/file_list.h"

#include "console/console.h"
#include "print/print_channel.h"
#include "settings/programmable_keys.h"
#include "settings/settings.h"
#include "support/dos_services.h"
#include "support/key_codes.h"
#include "support/strings.h"
#include "viewer/graphics_text.h"
#include "viewer/image_loading.h"
#include "viewer/image_mode.h"
#include "viewer/timing.h"
#include "viewer/view_geometry.h"
#include "viewer/viewer_loop.h"

namespace {

void copy_bounded(char* dst, const char* src) {
    uint16_t i = 0;
    for (; src[i] != 0 && i < string_capacity - 1; ++i) dst[i] = src[i];
    dst[i] = 0;
}

// The message line: its text over the picture at a keypad position, then a wait for a key.
void show_message_line(const char* text, uint16_t& key_result, const char*& key_text) {
    if (current_graphics_mode != 0) {
        // The picture's mode may differ from the setting (automatic choice): measure that one.
        uint16_t chosen = settings.video_mode;
        settings.video_mode = last_video_mode;
        compute_view_size();
        settings.video_mode = chosen;
        show_message_on_screen(uint8_t(message_position - 1), text);
    } else {
        // No picture yet: the text goes on the text screen.
        if (text[0] != 0) {
            write_text(text);
            write_text("\r\n");
        }
    }
    uint8_t k = wait_key_seconds(settings.timeout_seconds);
    uint16_t kind = k != 0 ? programmed_action(k) : 0;
    key_result = key_result_next;
    if (kind == key_action_translate) {
        k = translate_programmed_key(k);
    } else if (kind != 0) {
        key_result = kind;
        key_text = programmed_text(k);
    }
    if (k == key::esc) key_result = key_result_stop;
    if (k == key::backspace || k == key::pgup) key_result = key_result_previous;
}

// Position of the first character of the word before the one at pos.
uint16_t previous_word(const char* text, uint16_t pos) {
    while (pos > 0 && text[pos - 1] == ' ') --pos;
    while (pos > 0 && text[pos - 1] != ' ') --pos;
    return pos;
}

}  // namespace

void show_file_list(const char*& key_text, uint16_t& key_result, uint16_t& status, const char* list,
                    uint16_t start_at_last) {
    char text[string_capacity];
    copy_bounded(text, list);

    if (message_position > 0) {
        show_message_line(text, key_result, key_text);
        return;
    }
    if (print_named_text != 0) {
        const char* message = print_text(text, settings.print_device);
        if (message[0] != 0) {
            write_text(message);
            write_text("\r\n");
            pause_two_seconds();
        }
        return;
    }
    if (print_listed_files != 0 && no_title == 0) pause_two_seconds();

    status = 0;
    trim_blanks(text);
    if (text[0] == 0) {
        text_mode_message("No file specified\r\n");
        status = 2;
        pause_two_seconds();
        // Nothing here waits for a key: Esc typed during the message stops the list, or a
        // slideshow repeating such a line could never be left.
        if (bios_key_waiting() && bios_read_key() == key::esc) key_result = key_result_stop;
        return;
    }

    uint16_t length = string_length(text);
    uint16_t word = 0;
    uint16_t from_last = start_at_last;
    if (start_at_last != 0) word = previous_word(text, length);
    for (;;) {
        char pattern[string_capacity];
        copy_bounded(pattern, settings.file_directory);
        uint16_t end = word;
        while (text[end] != 0 && text[end] != ' ') ++end;
        uint16_t used = string_length(pattern);
        for (uint16_t i = word; i < end && used < string_capacity - 1; ++i) pattern[used++] = text[i];
        pattern[used] = 0;
        copy_string(list_pattern, pattern);
        uint16_t next = end;
        while (text[next] == ' ') ++next;

        uint16_t word_status = 0;
        show_matching_files(from_last, word_status, key_result, key_text);
        if (word_status != 0) status = word_status;  // the last failure is the one reported

        if (key_result == key_result_stop || key_result == key_result_jump) return;
        if (key_result == key_result_previous) {
            if (word == 0) {
                if (slideshow_requested != 0) return;  // the script steps back
                from_last = 0;
            } else {
                word = previous_word(text, word);
                from_last = 1;
            }
        } else if (text[next] == 0) {
            if (slideshow_requested != 0 || settings.stop_at_list_end != 0) return;
            from_last = 1;
        } else {
            word = next;
            from_last = 0;
        }
    }
}
