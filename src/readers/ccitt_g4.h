// CCITT Group 4 (T.6) decoding of a strip, two-dimensional against the row above.
#pragma once
#include <cstdint>

// Makes the reference row all white, the imaginary row above a strip's first row.
void ccitt_g4_start_strip(uint16_t width);
// Decodes the rows of the strip at the read position (1 white, 0 black) and hands each to
// put_image_row; ends after rows_per_strip rows, at row `height`, or when the pipeline asks
// to stop. The end-of-data code (and a broken horizontal run) sets stop_requested.
void ccitt_g4_strip(uint16_t fill_order, uint32_t rows_per_strip, uint16_t width, uint16_t height);
