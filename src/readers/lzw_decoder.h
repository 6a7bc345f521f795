// The GIF reader's use of the shared LZW decoder: codes from the input file's buffer, rows
// into row_buffer and on through the row pipeline.
#pragma once
#include <cstdint>

// Data bytes left in the current sub-block once the decoder stopped; the reader skips the
// rest of the image's data from there.
extern uint16_t block_left;
// Set when the image data ended at a block terminator (already consumed).
extern uint8_t lzw_met_terminator;

// The image data start: no sub-block and no bits held.
void lzw_start_data();
// Decodes the image data after the minimum code size byte (at most 11) into rows of
// row_length pixels, each limited to root_mask, until the image is complete, the data end
// or the pipeline stops the image.
void lzw_decode_image(uint8_t min_code_size, uint16_t root_mask, uint16_t row_length);
