// Block copies and fills, and the packing of monochrome rows (first pixel in bit 7).
#pragma once
#include <cstdint>

// Forwards; for overlapping blocks only when dst is below src.
void copy_bytes(const void* src, void* dst, uint16_t count);
// From the last byte down; for overlapping blocks with dst above src.
void copy_bytes_backward(const void* src, void* dst, uint16_t count);
void fill_bytes(void* dst, uint16_t count, uint8_t value);

// Packs 8 * n pixel bytes (bit 0 of each is taken) at the start of row_buffer into n bytes
// at the same place.
void pack_row_bits(uint16_t n);
// The inverse, in place: n packed bytes become 8 * n pixel bytes of 0 or 1.
void unpack_row_bits(uint16_t n);
