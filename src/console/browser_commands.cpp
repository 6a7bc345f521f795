// The browser's main loop: one key per pass, acted on by a chain of checks in which Space
// becomes Down, and Up and Down may hand on to Left and Right at a column's ends.
#include "console/browser.h"
#include "console/browser_dialogs.h"
#include "console/browser_state.h"
#include "console/console.h"
#include "console/directory_scan.h"
#include "settings/settings.h"
#include "settings/setup_menu.h"
#include "support/dos_services.h"
#include "support/key_codes.h"
#include "support/strings.h"
#include "video/bios_services.h"
#include "video/mode_selection.h"
#include "viewer/image_loading.h"

namespace {

// The File(s) entry sits at input_row/input_column; show_image_size writes its figures at
// status_row/info_column, and each key blanks info_cells cells there.
constexpr uint8_t input_row = 22, input_column = 9;
constexpr uint8_t status_row = 24, info_column = 17;
constexpr uint16_t info_cells = 13;

// False when the cursor stands on a cell past the last match, as with an empty list where
// total_count is 0.
bool entry_exists() { return current_entry_number() <= total_count; }

// Tags live in selection[1] up to selection[next_tag_slot - 1], so a next_tag_slot of 1 means
// none; selection[0] is the count handed to the viewer.
void clear_tags() {
    next_tag_slot = 1;
    selection[0] = 0;
}

// A tagged number is removed by shifting the later ones down, which keeps their order; an untagged
// one is appended. For example, tags {3,7,9} with 7 toggled become {3,9}, and next_tag_slot drops
// from 4 to 3.
void toggle_tag() {
    uint16_t n = current_entry_number();
    bool found = false;
    for (uint16_t i = 1; i < next_tag_slot; ++i) {
        if (selection[i] != n) continue;
        for (uint16_t j = i; j + 1 < next_tag_slot; ++j) selection[j] = selection[j + 1];
        --next_tag_slot;
        found = true;
        break;
    }
    // The list holds 255 numbers; further tags are not taken.
    if (!found && next_tag_slot <= selection_capacity) selection[next_tag_slot++] = n;
    // draw_tag_mark reads is_tagged, so it must run after the list has changed.
    draw_tag_mark(n);
}

// The tags are cleared after viewing, and the whole screen is redrawn because the viewer has used
// it.
void view_selection(bool repeat) {
    selection_to_positions();
    view_tagged_files(repeat ? 1 : 0);
    clear_tags();
    redraw_browser();
}

void show_image_size() {
    if (!entry_exists()) return;
    select_match(entry_file_position(current_entry_number()));
    uint16_t height = 0, width = 0, colours = 0;
    image_size_query(height, width, colours);
    // The row from just left of the entry field is blanked even when no figures follow.
    set_cursor(input_row, input_column - 1);
    write_char_attr(' ', 0, 70);
    // A zero in any figure means the size is unknown, and nothing is shown.
    if (width == 0 || height == 0 || colours == 0) return;
    set_cursor(status_row, info_column);
    write_word_text(width, 0);
    write_text("x");
    write_word_text(height, 0);
    write_text("x");
    write_word_text(colours, 0);
}

// After the directory or the type changed: the first page, the cursor on its first cell,
// no tags.
void start_new_list() {
    page_top = 1;
    cursor_row = 1;
    cursor_column = 1;
    clear_tags();
    redraw_browser();
}

// draw_list_page overwrites the mark column, so the tags are drawn again; draw_tag_mark skips
// numbers that are off the page.
void new_page(uint16_t top) {
    page_top = top;
    draw_list_page();
    cursor_row = 1;
    cursor_column = 1;
    for (uint16_t i = 1; i < next_tag_slot; ++i) draw_tag_mark(selection[i]);
}

// Moves the cursor by the arrow keys; Space arrives here as Down.
void move_cursor(uint8_t k) {
    // Up on row 1 of a later column becomes Left onto the previous column's last row. Down only
    // moves while a later entry exists; on the last row it becomes Right onto row 1 of the next
    // column. Neither key changes the page.
    if (k == key::up) {
        if (cursor_row > 1) {
            --cursor_row;
        } else if (cursor_column > 1) {
            cursor_row = browser_rows;
            k = key::left;
        }
    }
    if (k == key::down && current_entry_number() < total_count) {
        if (cursor_row < browser_rows) {
            ++cursor_row;
        } else if (cursor_column < page_columns) {
            cursor_row = 1;
            k = key::right;
        }
    }
    if (k == key::left && cursor_column > 1) --cursor_column;
    if (k == key::right && cursor_column < page_columns) {
        ++cursor_column;
        // Right is undone when the cell it reaches is past the last match.
        if (current_entry_number() > total_count) --cursor_column;
    }
}

// Steps cell by cell until it reaches the last match or the page's last cell.
void move_to_end() {
    for (;;) {
        if (current_entry_number() >= total_count) return;
        if (cursor_row < browser_rows) {
            ++cursor_row;
        } else if (cursor_column < page_columns) {
            cursor_row = 1;
            ++cursor_column;
        } else {
            return;
        }
    }
}

}  // namespace

void run_browser() {
    start_new_list();
    for (;;) {
        draw_tag_mark(current_entry_number());
        highlight_entry(true);
        set_cursor(input_row, input_column);
        while (key_waiting() != 0) read_raw_key();  // no type-ahead
        // Letters are upper-cased, so either case works for the commands.
        uint8_t k = uint8_t(to_upper(char(read_raw_key())));
        set_cursor(status_row, info_column);
        write_char_attr(' ', settings.general_text_colour, info_cells);
        highlight_entry(false);
        set_cursor(input_row, input_column);

        // Space tags the entry and then moves down like Down, so repeated Spaces tag a run.
        if (k == ' ') {
            if (entry_exists()) toggle_tag();
            k = key::down;
        }
        if (k == key::up || k == key::down || k == key::left || k == key::right) {
            move_cursor(k);
        } else if (k == key::home) {
            cursor_row = 1;
            cursor_column = 1;
        } else if (k == key::end) {
            move_to_end();
        } else if (k == key::pgup) {
            // Only when a full page precedes. With page_size 72, a page_top of 73 goes to 1, and a
            // page_top of 1 stays.
            if (page_top > page_size) new_page(uint16_t(page_top - page_size));
        } else if (k == key::ctrl_home) {
            if (page_top > page_size) new_page(1);
        } else if (k == key::pgdn) {
            if (page_top + page_size <= total_count) new_page(uint16_t(page_top + page_size));
        } else if (k == key::ctrl_end) {
            // This is the top of the last page. With total 150 and size 72, 149/72 = 2, so the top
            // is 145.
            if (page_top + page_size <= total_count)
                new_page(uint16_t((total_count - 1) / page_size * page_size + 1));
        } else if (k == key::enter || k == '/') {
            // Enter or '/' with no tags views the entry under the cursor alone.
            if (next_tag_slot == 1 && entry_exists()) selection[next_tag_slot++] = current_entry_number();
            selection[0] = uint16_t(next_tag_slot - 1);
            view_selection(k == '/');
        } else if (k == 'I' || k == key::ins) {
            show_image_size();
        } else if (k == 'M') {
            // The whole mode setup, so that the user's BIOS mode entered on the screen reaches
            // its table entry.
            begin_text_screen();
            uint16_t error_flag = 0;
            video_mode_setup(1, error_flag);
            redraw_browser();
        } else if (k >= '1' && k <= '9') {
            uint8_t terminator = read_file_numbers(char(k));
            if (selection[0] > 0) {
                view_selection(terminator == '/');
            } else {
                // Nothing to view: the entry is emptied again, and the tags (which a list without
                // numbers leaves in place) stay tagged and marked.
                set_cursor(input_row, input_column);
                // The single mode_display_colour cell is restored, and the rest of the row is
                // blanked.
                write_char_attr(' ', settings.mode_display_colour, 1);
                write_char_attr(' ', 0, 79 - input_column);
                for (uint16_t i = 1; i < next_tag_slot; ++i) draw_tag_mark(selection[i]);
            }
        } else if (k == 'D') {
            begin_text_screen();
            directory_dialog();
            start_new_list();
        } else if (k == 'T') {
            // retype_browse_path adjusts the path to the new type before the list restarts.
            type_dialog();
            retype_browse_path();
            start_new_list();
        } else if (k == 'S') {
            scale_dialog();
            redraw_browser();
        } else if (k == 'O') {
            setup_menu();
            redraw_browser();
        } else if (k == 'Q' || k == key::esc) {
            return;
        }
    }
}
