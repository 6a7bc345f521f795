// Image loading: the current file is opened through the one buffered input file, its type
// is found from the image_type setting or the name, and the reader of that type reads the
// headers; the same reader later decodes the image into the row pipeline. view_file runs
// the images of one file (after an optional preload pass); the browser's tagged files and
// the matches of a list pattern come to it from the loops below.
#include "viewer/image_loading.h"

#include "console/browser_state.h"
#include "console/console.h"
#include "console/directory_scan.h"
#include "readers/buffered_file.h"
#include "readers/gif_reader.h"
#include "readers/image_info.h"
#include "readers/pcx_reader.h"
#include "readers/text_reader.h"
#include "readers/tiff_reader.h"
#include "settings/settings.h"
#include "support/dos_services.h"
#include "support/key_codes.h"
#include "viewer/file_type.h"
#include "readers/preload_store.h"
#include "viewer/image_mode.h"
#include "viewer/row_interface.h"
#include "viewer/timing.h"
#include "viewer/viewer_loop.h"

char list_pattern[90] = "";
uint16_t list_search_error = 1;

namespace {

void close_if_open() {
    if (input_file.is_open) close_input();
}

bool ends_list(uint16_t key_result) { return key_result == key_result_stop || key_result == key_result_jump; }

// Makes the k-th match of the list pattern (1-based) the current file.
void step_to_match(uint16_t k) {
    find_list_match(0);
    for (uint16_t i = 1; i < k && !list_search_error; ++i) find_list_match(1);
}

}  // namespace

void open_image(uint16_t info_mode, uint16_t n, uint16_t& count, uint16_t& error) {
    error = 0;
    count = 1;
    open_input(current_file_name, at_eof, io_error, last_byte);
    if (!input_file.is_open) {
        error = 1;
        // The preload pass and the browser's size query stay silent; the viewing pass reports.
        if (!report_errors) return;
        text_mode_message("Cannot open \a");
        write_text(current_file_name);
        pause_two_seconds();
        return;
    }
    if (file_type_from_name() != 0) {
        error = 1;
        if (report_errors) pause_two_seconds();
        return;
    }
    const uint8_t show_info = info_mode ? 1 : 0;
    switch (file_type) {
        case file_type_gif:
            gif_read_header(show_info, error);
            break;
        case file_type_tiff:
            tiff_read_header(show_info, n, count, error);
            break;
        case file_type_pcx:
            pcx_read_header(show_info, error);
            break;
        case file_type_text:
            text_read_header(show_info, error);
            break;
        default:
            error = 1;
            break;
    }
}

void decode_image(uint16_t no_pause, uint16_t& error) {
    error = 0;
    switch (file_type) {
        case file_type_gif:
            gif_decode(no_pause ? 1 : 0, error);
            break;
        case file_type_tiff:
            tiff_decode(error);
            break;
        case file_type_pcx:
            pcx_decode(error);
            break;
        case file_type_text:
            // Text is printed from its own reader, never through the picture path.
            if (!print_in_progress) text_decode(error);
            break;
        default:
            error = 1;
            break;
    }
}

void view_file(uint16_t print_after, uint16_t& key_result, const char*& key_text) {
    key_result = key_result_next;
    uint16_t count = 1, error = 0;
    if (settings.preload_mode != 0) {
        preload_release_all();
        preload_pass = 1;
        if (current_graphics_mode == 0) write_text("   Loading...");
        for (uint16_t n = 1;; ++n) {
            report_errors = 0;
            open_image(0, n, count, error);
            if (!error) decode_image(1, error);
            close_if_open();
            if (error || n >= count) break;
        }
        preload_pass = 0;
    }
    for (uint16_t n = 1;;) {
        report_errors = 1;
        open_image(settings.info_detailed, n, count, error);
        // A multi-image file asked for an image it does not hold has nothing to show.
        if (error || n > count) {
            close_if_open();
            // A file that cannot be shown waits for no key; Esc typed during its message
            // stops the list, or a slideshow of such files could never be left.
            if (error && bios_key_waiting() && bios_read_key() == key::esc) key_result = key_result_stop;
            break;
        }
        uint16_t decode_error = 0, print_error = 0;
        view_image(print_after, key_result, key_text, decode_error, print_error);
        if (ends_list(key_result)) break;
        if (key_result == key_result_previous) {
            if (n <= 1) break;
            --n;
        } else {
            if (n >= count) break;
            ++n;
        }
    }
    report_errors = 1;
    preload_release_all();
}

void image_size_query(uint16_t& height, uint16_t& width, uint16_t& colours) {
    height = width = colours = 0;
    if (current_file_name[0] == 0) return;
    report_errors = 0;
    uint16_t count = 1, error = 0;
    open_image(0, 1, count, error);
    close_if_open();
    report_errors = 1;
    if (error) return;
    height = image_info.screen_height;
    width = image_info.screen_width;
    colours = image_info.colour_count;
}

void view_tagged_files(uint16_t repeat) {
    const uint16_t tags = selection[0];
    if (tags == 0) return;
    uint16_t key_result = key_result_next;
    const char* key_text = "";
    for (;;) {
        bool shown = false;
        for (uint16_t i = 1; i <= tags;) {
            const uint16_t m = selection[i];
            if (m == 0 || m > total_count) break;
            select_match(m);
            if (current_file_name[0] == 0) {
                ++i;
                continue;
            }
            mode_change_pending = 1;
            may_leave_mode = 1;
            view_file(0, key_result, key_text);
            shown = true;
            if (key_result == key_result_previous) {
                if (i > 1) --i;
            } else {
                ++i;
            }
            if (ends_list(key_result)) break;
        }
        if (!repeat) return;
        begin_text_screen();
        // A round that reached no file would repeat at once for ever.
        if (key_result == key_result_stop || !shown) return;
    }
}

void show_matching_files(uint16_t start_at_last, uint16_t& status, uint16_t& key_result,
                         const char*& key_text) {
    status = 0;
    if (list_pattern[0] == 0) {
        text_mode_message("No file specified\r\n");
        status = 2;
        pause_two_seconds();
        return;
    }
    find_list_match(0);
    if (list_search_error) {
        text_mode_message("Cannot find file ");
        write_text(list_pattern);
        pause_two_seconds();
        if (wait_key_seconds(2) == key::esc) key_result = key_result_stop;
        status = 3;
        return;
    }
    uint16_t k = 1;
    if (start_at_last) {
        for (find_list_match(1); !list_search_error; find_list_match(1)) ++k;
        step_to_match(k);
    }
    while (!list_search_error) {
        may_leave_mode = settings.stay_in_graphics || settings.keep_display_mode ? 0 : 1;
        view_file(print_listed_files, key_result, key_text);
        mode_change_pending = settings.keep_display_mode ? 0 : 1;
        if (ends_list(key_result)) return;
        if (key_result == key_result_previous) {
            if (k == 1) return;
            --k;
            step_to_match(k);
        } else {
            ++k;
            find_list_match(1);
        }
    }
}

void find_list_match(uint16_t next) {
    list_search_error = find_file(next, list_pattern, current_file_name, current_file_date, current_file_time,
                                  current_file_size) != 0
                            ? 1
                            : 0;
}
