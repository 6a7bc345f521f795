// Drawing through the BIOS pixel calls (the user's BIOS mode, and reading back the packed
// modes) and through the extended video driver.
#include "pc/video_bios.h"
#include "video/drawing.h"
#include "video/drawing_ops.h"
#include "video/video_driver.h"

void write_bios_pixels(const DrawingMode&, uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels) {
    for (uint32_t x = x1; x <= x2; ++x) pc::bios_write_pixel(*pixels++, 0, uint16_t(x), y);
}

// No clipping; with x1 > x2 nothing is read, so the buffer is never overrun.
void read_bios_pixels(const DrawingMode&, uint16_t y, uint16_t x1, uint16_t x2, uint8_t* buffer) {
    for (uint32_t x = x1; x <= x2; ++x) *buffer++ = pc::bios_read_pixel(0, uint16_t(x), y);
}

void write_driver_row(const DrawingMode&, uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels) {
    driver_write_row(y, x1, x2, pixels);
}

void read_driver_row(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, uint8_t* buffer) {
    uint16_t answer = 0;
    if (!driver_read_row(y, x1, x2, buffer, answer)) return;
    if (answer != 0) read_bios_pixels(m, y, x1, x2, buffer);
}

namespace {

uint16_t driver_scroll_answer(uint8_t function, uint16_t n) {
    uint16_t answer = 1;
    if (!driver_scroll(function, n, answer)) return scroll_not_done;
    return answer == 0 ? scroll_done : scroll_not_done;
}

}  // namespace

uint16_t driver_scroll_up_op(const DrawingMode&, uint16_t n) { return driver_scroll_answer(driver_scroll_up, n); }
uint16_t driver_scroll_down_op(const DrawingMode&, uint16_t n) { return driver_scroll_answer(driver_scroll_down, n); }
uint16_t driver_scroll_left_op(const DrawingMode&, uint16_t n) { return driver_scroll_answer(driver_scroll_left, n); }
uint16_t driver_scroll_right_op(const DrawingMode&, uint16_t n) {
    return driver_scroll_answer(driver_scroll_right, n);
}

void write_nothing(const DrawingMode&, uint16_t, uint16_t, uint16_t, const uint8_t*) {}
void read_nothing(const DrawingMode&, uint16_t, uint16_t, uint16_t, uint8_t*) {}
uint16_t scroll_refused(const DrawingMode&, uint16_t) { return scroll_not_done; }
