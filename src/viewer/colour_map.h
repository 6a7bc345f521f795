// The colour mapping: turns the image's palette into what the current display mode
// (or the printer) can show, programs the EGA palette registers or the DAC, and decides
// whether the row pipeline dithers.
#pragma once
#include <cstdint>

// Source index -> display index (or grey level 0..255 while dithering).
extern uint8_t colour_map[256];
// The source colours after inversion, brightness and contrast (R, G, B).
extern uint8_t display_palette[256][3];
// Grey of each display_palette entry (0..255) and their mean over the colours in use.
extern uint16_t grey_level[256];
extern uint16_t average_grey;
// The source colour nearest to the inverse of the background colour.
extern uint8_t contrast_index;
// 8 for indexed displays, or the direct-colour depth (15) of the mode.
extern uint8_t display_pixel_bits;

// What was last programmed: EGA palette registers (6-bit rgbRGB, border last, always 0)
// and the DAC (6-bit values for the BIOS, 8-bit for driver palette kinds 100 and 101).
extern uint8_t ega_palette_registers[17];
extern uint8_t dac_table[256][3];

void build_colour_mapping();
// Rebuilds the mapping; true when any of the first colour_count entries changed.
bool colour_map_changed();
// Exchanges two display colours in the hardware palette and in colour_map.
void swap_display_colours(uint16_t a, uint16_t b);
uint8_t contrast_curve(uint8_t v);
