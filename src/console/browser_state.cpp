/*
 * Keeps the browser's page, cursor and tag state as globals, and maps the cursor to a list number
 * and the tags to directory positions.
 */
#include "console/browser_state.h"

#include "console/directory_scan.h"

uint16_t page_top = 1;
uint16_t cursor_row = 1;
uint16_t cursor_column = 1;
uint16_t page_columns = 4;
uint16_t page_size = 4 * browser_rows;
uint16_t selection[selection_capacity + 1] = {};
uint16_t next_tag_slot = 1;

uint16_t current_entry_number() {
    // Columns fill downwards: column 2, row 3 of a page that starts at 1 gives 17 + 1 + 3 - 1 =
    // 20.
    return uint16_t((cursor_column - 1) * browser_rows + page_top + cursor_row - 1);
}

bool is_tagged(uint16_t n) {
    for (uint16_t i = 1; i < next_tag_slot; ++i)
        if (selection[i] == n) return true;
    return false;
}

void selection_to_positions() {
    for (uint16_t i = 1; i <= selection[0] && i <= selection_capacity; ++i)
        if (selection[i] <= sorted_count) selection[i] = entry_file_position(selection[i]);
}
