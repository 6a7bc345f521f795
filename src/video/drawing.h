// The drawing module: one row of pixels in, one row out, and whole-screen scrolls, for every
// mode the viewer draws in. Rows are one byte per pixel; the module packs them into what the
// current video mode stores. The module's only state is the current drawing mode.
#pragma once
#include <cstdint>

#include "video/bios_services.h"
#include "video/video_mode.h"

// Answers of the scrolls.
constexpr uint16_t scroll_done = 0;
constexpr uint16_t scroll_not_done = 1;

// What select_drawing_mode copied for the current mode (limits 0 before any selection).
struct DrawingModeLimits {
    uint16_t mode_number = 0;
    uint16_t width_limit = 0;
    uint16_t height_limit = 0;
};

// Makes one of the fourteen drawing modes current: 0 found, 1 not in the list (the current
// mode stays). Built-in modes go by BIOS number, driver modes as drawing_mode_driver, the
// user's BIOS mode as drawing_mode_bios.
uint16_t select_drawing_mode(uint16_t mode_number);
DrawingModeLimits current_drawing_limits();

// Writes pixels x1..x2 of row y; the whole row is dropped unless it lies inside the limits.
void put_row(uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels);
// Reads pixels x1..x2 of row y into `buffer`, one byte each. Always 0.
uint16_t get_row(uint16_t y, uint16_t x1, uint16_t x2, uint8_t* buffer);

// Move the whole screen by n rows or pixels: scroll_done, or scroll_not_done when the
// caller must redraw instead. The strip that becomes free keeps its old contents.
uint16_t scroll_up(uint16_t n);
uint16_t scroll_down(uint16_t n);
uint16_t scroll_left(uint16_t n);
uint16_t scroll_right(uint16_t n);

// The built-in mode list, one record at a time: `next` 0 for the first, 1 for the following
// ones. Returns the mode number, 0 after the last.
uint16_t builtin_mode(uint16_t next, uint16_t& width, uint16_t& height, uint16_t& colours,
                      const char*& family);
