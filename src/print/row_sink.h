// The printer's row sink: every printed row, top row first, becomes printer bytes.
#pragma once
#include <cstdint>

// One row of print_width pixel bytes: 0 black (a dot), 1 white (the raster and PostScript
// 1-bit paths look at the low bit only; PostScript 8-bit rows carry grey levels). Returns the
// channel's abort flag so that the caller can stop decoding.
uint16_t print_row(const uint8_t* row);

// Sends count bytes of buffer, mode 0 raw, mode 1 as hexadecimal text; stops at the first
// failing byte and returns its status.
uint16_t send_band(uint16_t count, uint16_t mode, const uint8_t* buffer);

// Completes a band that the last rows of a picture only partly filled with white rows and
// sends it; the job end calls it before the end sequence, so that no row is lost.
void finish_last_band();
