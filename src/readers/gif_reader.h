// GIF87a/GIF89a reader: header, block stream with extensions, and the comment screen.
#pragma once
#include <cstdint>

#include "readers/image_info.h"

// Reads signature, logical screen and global colour table into image_info.
void gif_read_header(uint8_t show_info, uint16_t& failed);
// Walks the blocks from the first one and draws every image and plain-text block.
void gif_decode(uint8_t no_pause, uint16_t& failed);
// Shows the remembered comment and application extensions on the text screen.
void gif_show_comments();
// Row output: keeps the screen pixels y, x1..x2 before they are overwritten (disposal 3).
void gif_save_row_segment(uint16_t y, uint16_t x1, uint16_t x2);
// A full row is in row_buffer: hand it to the row pipeline.
void gif_row_done();
// Data ended too early: message over the picture and gif_failed.
void gif_unexpected_end();

// The widest image the row buffer holds.
constexpr uint16_t gif_max_width = 7211;
constexpr uint16_t gif_max_comments = 10;

extern uint8_t save_under_on;      // row output must call gif_save_row_segment
extern uint8_t fills_screen;       // first image covers the whole logical screen
extern uint8_t multi_block_file;   // extensions or more than one image
extern uint16_t gif_image_number;  // 1-based number of the image being drawn
extern uint8_t gif_failed;         // image data ended too early
// An image of the last decode was interlaced (`interlaced` itself is cleared after each
// image): the print command refuses such a file, whose rows would reach the printer out of order.
extern uint8_t gif_interlace_seen;

// Reader state kept for the whole file.
extern Palette gif_global_palette;
extern uint8_t global_bits;                           // bits per pixel of the global table
extern uint8_t image_bits;                            // bits per pixel of the table in force
extern uint8_t colour_resolution;                     // for the information screen only
extern uint32_t first_block_pos;                      // first byte after the global colour table
extern uint32_t comment_positions[gif_max_comments];  // label bytes of comments/applications
extern uint16_t comment_count;

// Graphic control values; they apply to the next image or plain text only.
extern uint16_t disposal_method;
extern uint16_t user_input_flag;
extern uint16_t delay_hundredths;
