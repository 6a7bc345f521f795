#include "readers/lzw_decoder.h"

// Placeholder bodies; the decoder follows.
uint8_t initial_code_width = 0;
uint16_t root_mask = 0;
uint16_t row_end = 0;
uint16_t block_left = 0;
uint16_t bit_pos = 0;
uint8_t lzw_met_terminator = 0;

void lzw_init() {}
uint16_t lzw_read_code() { return 0; }
void lzw_decode_image() {}
