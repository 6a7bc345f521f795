#include "readers/gif_reader.h"

// Placeholder bodies; the reader follows.
uint8_t save_under_on = 0;
uint8_t fills_screen = 0;
uint8_t multi_block_file = 0;
uint16_t gif_image_number = 0;
uint8_t gif_failed = 0;

void gif_read_header(uint8_t, uint16_t& failed) { failed = 1; }
void gif_decode(uint8_t, uint16_t& failed) { failed = 1; }
void gif_show_comments() {}
void gif_save_row_segment(uint16_t, uint16_t, uint16_t) {}
void gif_row_done() {}
void gif_unexpected_end() { gif_failed = 1; }
