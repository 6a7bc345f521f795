// The horizontal half of the row pipeline: which output columns a row covers, and the
// in-place preparation that leaves exactly those output pixels at the start of row_buffer.
#pragma once
#include <cstdint>

// Output pixels a prepared row may hold: room is left in row_buffer for padding to a whole
// dither cell (8-bit rows) or for the two- and three-byte pixels of direct colour.
constexpr uint16_t max_output_pixels = 7200;
constexpr uint16_t max_output_pixels_15 = 3600;
constexpr uint16_t max_output_pixels_24 = 2400;

// Bytes of one output pixel for display_pixel_bits: 1 (indexed), 2 (15 and 16 bits), 3 (24
// bits); 0 for a direct-colour depth the pipeline does not prepare.
uint8_t display_pixel_bytes();
// An 8-bit red, green, blue colour as the direct-colour display stores it: 5-5-5 or 5-6-5
// little-endian words, or blue, green, red bytes.
void store_direct_pixel(uint8_t* out, uint8_t r, uint8_t g, uint8_t b);

// Output columns first..last of the current row (scaled, clipped, limited to what the
// buffer holds); false when none is visible.
bool visible_columns(uint16_t& first, uint16_t& last);

// Moves the row right by image_left so that the buffer index is the logical-screen x,
// repeats the image's first pixel just left of it, and while printing fills the rest of
// the logical screen with the background. bytes_per_pixel is 1, 2 or 3.
void place_row(uint8_t bytes_per_pixel);
// Point-samples output columns first..last of the placed row to the buffer start.
void scale_row(uint16_t first, uint16_t last, uint8_t bytes_per_pixel);
// The same for one byte a pixel, each output pixel translated through `map` as it is
// taken, when the row is reduced; false (nothing done) at other scales.
bool scale_reduced_row_through(uint16_t first, uint16_t last, const uint8_t* map);
// The same taking the pixels straight from an unplaced row of 1-bit pixels packed eight to
// a byte (the first in the top bit when msb_first, else in the bottom bit), as if the row
// had been unpacked to a byte a pixel and placed.
bool scale_reduced_bits_through(uint16_t first, uint16_t last, const uint8_t* bits, bool msb_first,
                                const uint8_t* map);

// True-colour triplets to 3-3-2 indices, or to the direct-colour display's pixels.
void convert_rgb_to_332();
void convert_rgb_to_direct();
// n palette indices at the buffer start to direct-colour pixels from display_palette.
void expand_indices_to_direct(uint16_t n);
