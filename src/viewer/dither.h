// Dither state shared by the colour mapping (which decides and resets it) and the row
// pipeline (which runs it). Kinds 2..7 are cell halftones, 8 is error diffusion.
#pragma once
#include <cstdint>

extern uint8_t dither_active;
extern uint8_t dither_kind;  // 2..8
extern uint8_t dither_started;
extern uint8_t cell_width;
extern uint8_t cell_height;
extern uint8_t threshold_matrix[10][10];

// Sets the kind, its cell size and matrix, and clears dither_started.
void select_dither(uint8_t kind);
// Frees the two dither buffers (they otherwise live across images).
void release_dither_buffers();
