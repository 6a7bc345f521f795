#include "video/drawing.h"

uint16_t select_drawing_mode(uint16_t) { return 1; }
DrawingModeLimits current_drawing_limits() { return {}; }
void put_row(uint16_t, uint16_t, uint16_t, const uint8_t*) {}
uint16_t get_row(uint16_t, uint16_t, uint16_t, uint8_t*) { return 0; }
uint16_t scroll_up(uint16_t) { return scroll_not_done; }
uint16_t scroll_down(uint16_t) { return scroll_not_done; }
uint16_t scroll_left(uint16_t) { return scroll_not_done; }
uint16_t scroll_right(uint16_t) { return scroll_not_done; }
uint16_t builtin_mode(uint16_t, uint16_t& width, uint16_t& height, uint16_t& colours, const char*& family) {
    width = height = colours = 0;
    family = "";
    return 0;
}
