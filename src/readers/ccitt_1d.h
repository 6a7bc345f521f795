// One-dimensional CCITT decoding of a strip: modified Huffman (compression 2, every row
// starts at a byte boundary and ends at the image width) and Group 3 one-dimensional
// (compression 3, rows separated by EOLs, fill bits allowed before them).
#pragma once
#include <cstdint>

enum class CcittMode : uint8_t { modified_huffman, group3 };

// Decodes the rows of the strip at the read position into row_buffer (1 white, 0 black)
// and hands each to put_image_row; ends after rows_per_strip rows, at row `height`, when
// the pipeline asks to stop, or when the data end.
void ccitt_1d_strip(CcittMode mode, uint16_t fill_order, uint32_t rows_per_strip, uint16_t width,
                    uint16_t height);
