// Calls into the extended video driver area. With no driver loaded every call is refused and
// the drawing operations of the driver mode do nothing.
#pragma once
#include <cstdint>

// 0 present, 1 no signature, 2 signature with a wrong interface version number.
uint16_t driver_present();

// One mode of the driver's list (functions 02h and 03h).
struct DriverMode {
    uint16_t mode_number = 0;  // 0 ends the list
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t colours = 0;
    uint16_t palette_kind = 0;  // SI
};

// Each returns false, doing nothing, when no driver is loaded.
bool driver_first_mode(DriverMode& mode);                     // 02h
bool driver_next_mode(DriverMode& mode);                      // 03h
bool driver_set_mode(uint16_t mode_number);                   // 05h
bool driver_leave_mode(uint16_t mode_number);                 // 06h
// 07h: three bytes (red, green, blue, 8-bit values) per colour.
bool driver_set_palette(const uint8_t* table);
bool driver_write_row(uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels);  // 10h
// 20h: `answer` is the driver's AX (0 done).
bool driver_read_row(uint16_t y, uint16_t x1, uint16_t x2, uint8_t* buffer, uint16_t& answer);
// 30h up, 38h down, 40h left, 48h right: `answer` is the driver's AX (0 done).
bool driver_scroll(uint8_t function, uint16_t count, uint16_t& answer);

constexpr uint8_t driver_scroll_up = 0x30;
constexpr uint8_t driver_scroll_down = 0x38;
constexpr uint8_t driver_scroll_left = 0x40;
constexpr uint8_t driver_scroll_right = 0x48;
