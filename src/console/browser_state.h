// The browser's state while it runs: the page, the cursor and the selection. The selection
// holds the tags while the user tags, and the numbers handed to the viewer
// (view_tagged_files reads selection[1 .. selection[0]] as directory positions).
#pragma once
#include <cstdint>

constexpr uint16_t browser_rows = 17;
constexpr uint16_t selection_capacity = 255;

extern uint16_t page_top;       // list number of the first entry on the page
extern uint16_t cursor_row;     // 1..17
extern uint16_t cursor_column;  // 1..columns
extern uint16_t page_columns;   // 4, 2 or 1 by list_form
extern uint16_t page_size;      // page_columns * 17
// selection[0] is the count; selection[1..] the list or file numbers.
extern uint16_t selection[selection_capacity + 1];
extern uint16_t next_tag_slot;  // 1 when nothing is tagged

// The list number under the cursor.
uint16_t current_entry_number();
// True when list number n is among the tags.
bool is_tagged(uint16_t n);
// Each selection number up to sorted_count becomes its directory position.
void selection_to_positions();
