// GIF LZW decoding: variable-width codes (up to 12 bits, least significant bit first)
// from data sub-blocks, expanded into rows of colour indices.
#pragma once
#include <cstdint>

constexpr uint16_t lzw_table_size = 4096;

// Set by the GIF reader before each image.
extern uint8_t initial_code_width;  // LZW minimum code size + 1
extern uint16_t root_mask;          // 2^image_bits - 1: codes up to it are pixels
extern uint16_t row_end;            // image_width - 1
extern uint16_t block_left;         // data bytes left in the current sub-block
extern uint16_t bit_pos;            // bits of the current byte already used
// Set when the image data ended at a block terminator (already consumed).
extern uint8_t lzw_met_terminator;

// The image data start: no sub-block and no bits held.
void lzw_start_data();
void lzw_init();
uint16_t lzw_read_code();
void lzw_decode_image();
