// PCX reader: the header call checks the 128-byte header and builds the colour table
// (header palette, CGA colours, or the 256-colour table at the end of the file); the
// decode call expands the run-length data one image row at a time into row_buffer.
#pragma once
#include <cstdint>

// Checks the header, fills image_info and may show the information screen.
void pcx_read_header(uint8_t show_info, uint16_t& failed);
// Draws the picture row by row through put_image_row; failed when the data end early.
void pcx_decode(uint16_t& failed);
// Decodes the next image row into row_buffer.
void pcx_decode_row(uint16_t& failed);

// The widest picture of one byte per pixel; true-colour rows take three bytes a pixel.
constexpr uint16_t pcx_max_width = 7210;
constexpr uint16_t pcx_max_rgb_width = 7212 / 3;
// Offset of the 256-colour table from the end of the file, and its marker byte.
constexpr uint16_t pcx_palette_tail = 769;
constexpr uint8_t pcx_palette_marker = 12;
// The preload key of a PCX picture.
constexpr uint16_t pcx_preload_key = 1;

// Reader state, from the header.
extern uint8_t pcx_version;
extern uint8_t pcx_bits;  // bits per pixel of one plane
extern uint8_t pcx_planes;
extern uint16_t pcx_bytes_per_line;  // of one plane line
extern uint16_t pcx_palette_info;
extern uint16_t pcx_xmin, pcx_ymin, pcx_xmax, pcx_ymax;
extern uint32_t pcx_data_pos;  // first byte of the image data
