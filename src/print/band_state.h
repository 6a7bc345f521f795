// What a running print job knows about its bands: filled by the job start, then updated by the
// row sink for every printed row. It stays as the last job left it.
#pragma once
#include <cstdint>

struct BandState {
    uint16_t printer_number = 0;  // the PrinterDef in use, 1-14
    uint16_t print_width = 0;     // dots per printed row
    uint16_t print_height = 0;    // kept by the job start; nothing reads it
    uint16_t left_offset = 0;     // margins in dots, for the position fields
    uint16_t top_offset = 0;
    uint16_t band_kind = 0;  // copied from the PrinterDef
    uint16_t band_rows = 0;
    uint16_t bit_flags = 0;
    uint16_t band_bytes = 0;  // bytes per band buffer
    uint16_t row_count = 0;   // rows received since the job started
    // Far-heap blocks of band_bytes + 2 bytes: buffer 1 always, 2 and 3 for band kinds 2 and 3.
    // They stay allocated between jobs; the next job start frees and allocates them again.
    uint8_t* band_buffer[3] = {nullptr, nullptr, nullptr};
};

extern BandState band_state;

// Gives the band buffers back to the far heap and clears the band state (a fresh start).
void reset_band_state();
