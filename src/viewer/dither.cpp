#include "viewer/dither.h"

uint8_t dither_active = 0;
uint8_t dither_kind = 2;
uint8_t dither_started = 0;
uint8_t cell_width = 2;
uint8_t cell_height = 2;
uint8_t threshold_matrix[10][10];

void select_dither(uint8_t kind) {
    dither_kind = kind;
    dither_started = 0;
}
void release_dither_buffers() {}
