// Monochrome dithering of grey rows (0 = black .. 255 = white) into 0/1 rows. The colour
// mapping decides whether it runs and resets it; the row pipeline feeds it. Kinds 2..7
// are cell halftones gathered in bands of cell_height rows, kind 8 is error diffusion.
#pragma once
#include <cstdint>

constexpr uint8_t dither_kind_first = 2;
constexpr uint8_t dither_kind_last = 8;
constexpr uint8_t dither_error_diffusion = 8;

extern uint8_t dither_active;
extern uint8_t dither_kind;  // 2..8
extern uint8_t dither_started;
extern uint8_t cell_width;
extern uint8_t cell_height;
extern uint8_t threshold_matrix[10][10];
extern uint8_t band_row;

// Sets the kind, its cell size and matrix, and clears dither_started.
void select_dither(uint8_t kind);

// Makes room for n output pixels; false (both buffers freed) when the far heap cannot.
bool dither_buffers_ready(uint16_t n);
void release_dither_buffers();
// The 0/1 output row the dithers write.
uint8_t* dither_output_row();

// Error diffusion of the n grey pixels into the output row.
void diffuse_row(const uint8_t* grey, uint16_t n);
// Adds a row (padded in place to whole cells, so it needs room for cell_width - 1 more
// bytes) to the band; true when the band is complete and band_output_row may be asked for
// its cell_height rows.
bool gather_band_row(uint8_t* grey, uint16_t n);
// Band row k (0 .. cell_height - 1) of the completed band into the output row.
void band_output_row(uint8_t k, uint16_t n);
