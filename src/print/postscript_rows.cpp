#include <cstring>

#include "print/band_state.h"
#include "print/postscript_output.h"
#include "print/row_sink.h"

namespace {
constexpr uint16_t hex_mode = 1;
}

uint16_t ps_print_row(const uint8_t* row) {
    uint8_t* buffer = band_state.band_buffer[0];
    const uint16_t width = band_state.print_width;
    if (ps_bits_per_sample != 1) return send_band(width, hex_mode, row);
    // One bit a sample, first pixel in bit 7: 0 is black to PostScript's image, as in the row.
    const uint16_t bytes = static_cast<uint16_t>((width + 7) / 8);
    std::memset(buffer, 0, bytes + 1u);
    for (uint16_t x = 0; x < width; ++x)
        if (row[x] & 1) buffer[x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
    return send_band(bytes, hex_mode, buffer);
}
