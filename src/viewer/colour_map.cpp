#include "viewer/colour_map.h"

uint8_t colour_map[256];
uint8_t display_palette[256][3];
uint16_t grey_level[256];
uint16_t average_grey = 0;
uint8_t contrast_index = 0;
uint8_t display_pixel_bits = 8;
uint8_t ega_palette_registers[17];
uint8_t dac_table[256][3];

void build_colour_mapping() {
    for (int i = 0; i < 256; ++i) colour_map[i] = uint8_t(i);
}
bool colour_map_changed() {
    build_colour_mapping();
    return false;
}
void swap_display_colours(uint16_t, uint16_t) {}
uint8_t contrast_curve(uint8_t v) { return v; }
