// PackBits rows: a control byte n, then n + 1 literal bytes (n = 0..127), or one byte to
// repeat 257 - n times (n = 129..255); 128 does nothing.
#pragma once
#include <cstdint>

// Decodes one row of a 1-bit image into row_buffer[0 .. width - 1], one pixel (0 or 1)
// per byte, most significant bit first.
void packbits_row(uint16_t width);
// Decodes `wanted` bytes of a row into dst, each byte passed through `order` (the fill
// order's byte table) before it is interpreted. The rest of a run that goes past the row
// is not read. A null dst passes over the row's bytes without keeping them.
void packbits_bytes(uint8_t* dst, uint16_t wanted, const uint8_t* order);
