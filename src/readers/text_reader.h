// Plain-text reader: every line of the file is one row of the picture and every column
// one "pixel" holding its character code, so that the viewer scrolls, pages and prints
// text as it does pictures. The header call measures the file and keeps the position of
// every 128th line, so that a view deep into the file starts reading close to it.
#pragma once
#include <cstdint>

// Measures the file (widest line, number of lines), fills image_info and may show the
// information screen; failed when a line is wider than the row buffer.
void text_read_header(uint8_t show_info, uint16_t& failed);
// Reads the lines from the first one the view needs and hands each to put_image_row.
void text_decode(uint16_t& failed);
// Reads one line; with store set its characters go to row_buffer[column] for columns
// below text_max_width. text_column ends as the line's width in columns.
void read_text_line(uint8_t store);

constexpr uint16_t text_max_width = 7210;
constexpr uint16_t text_index_step = 128;  // lines between two index entries
constexpr uint16_t text_index_entries = 50;
constexpr uint8_t text_tab_width = 8;

extern uint16_t text_column;
extern uint32_t text_start_pos;  // where the first line starts
extern uint32_t text_file_size;
// Entry k: file position of line 128 * k.
extern uint32_t line_index[text_index_entries];
// Entries of line_index the header call filled (lines the file has).
extern uint16_t text_index_count;
// The last read_text_line met a line end (the file may have ended right after it).
extern uint8_t text_line_ended;
