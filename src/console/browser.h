// The file browser: a numbered, sorted list of the files matching browse_path, a cursor,
// tag marks, the File(s) entry for typed numbers and a status line. Its state is in
// console/browser_state.h.
#pragma once
#include <cstdint>

// The browser until Q or Esc.
void run_browser();

// Columns and page size from list_form, then the whole screen with the tag marks.
void redraw_browser();
// Scans the directory and draws the page from page_top.
void draw_list_page();
// One entry cell at its place on the page; blank draws an empty cell.
void draw_entry(const char* display_name, uint16_t date, uint32_t size, uint16_t number, bool blank);
// The '*' (or blank) of list number n when it is on the page; the cursor stays on the entry.
void draw_tag_mark(uint16_t n);
// Shows the current entry in inverse colours (on) or in its own colours (off).
void highlight_entry(bool on);

// The File(s) entry started by a typed digit: fills selection and returns the terminator,
// '/' or Enter; selection[0] is 0 when nothing was taken.
uint8_t read_file_numbers(char first_digit);
// The number list of a File(s) text ("2,7-9/") into selection.
void parse_file_numbers(const char* text);
