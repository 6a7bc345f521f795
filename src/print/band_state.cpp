/*
 * Holds the single band state shared by the print code, and resets it, returning its band buffers
 * to the far heap before clearing.
 */
#include "print/band_state.h"

#include "run/memory_blocks.h"

BandState band_state;

void reset_band_state() {
    for (uint8_t* buffer : band_state.band_buffer) free_far(buffer);
    band_state = BandState{};
}
