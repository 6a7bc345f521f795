// The extended video driver: loading a driver file into the PC's driver area, checking it,
// and the calls into it. With no driver loaded every call is refused and the drawing
// operations of the driver mode do nothing.
#pragma once
#include <cstdint>

// Load status codes besides the DOS error numbers.
constexpr uint16_t driver_status_empty_name = 0x100;
constexpr uint16_t driver_status_too_big = 0x104;
constexpr uint16_t driver_status_no_signature = 0x10E;
constexpr uint16_t driver_status_wrong_interface_version = 0x10F;

// Loads the driver named by settings.video_driver_name (an empty name unloads instead).
// error_flag 0 on success, 1 on failure (the message is written, the name emptied).
void load_video_driver(uint16_t& error_flag);
// Makes the area invalid: the first two bytes of the signature are cleared.
void unload_video_driver();
// 0 present, 1 no signature, 2 signature with a wrong interface version number.
uint16_t driver_present();

// One mode of the driver's list (functions 02h and 03h).
struct DriverMode {
    uint16_t mode_number = 0;  // 0 ends the list
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t colours = 0;       // above 256: direct colour of (colours - 256) bits per pixel
    uint16_t palette_kind = 0;  // SI
};

// Each returns false, doing nothing, when no driver is loaded or the driver ran away (its
// message is then written and the driver unloaded).
bool driver_first_mode(DriverMode& mode);                     // 02h
bool driver_next_mode(DriverMode& mode);                      // 03h
bool driver_set_mode(uint16_t mode_number);                   // 05h
bool driver_leave_mode(uint16_t mode_number);                 // 06h
// 07h: three bytes (red, green, blue, 8-bit values) per colour, 256 colours.
bool driver_set_palette(const uint8_t* table);
// 10h: one byte per pixel, or two or three in the driver's direct-colour modes.
bool driver_write_row(uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels);
// 20h: `answer` is the driver's AX (0 done). x1 > x2 reads nothing.
bool driver_read_row(uint16_t y, uint16_t x1, uint16_t x2, uint8_t* buffer, uint16_t& answer);
// 30h up, 38h down, 40h left, 48h right: `answer` is the driver's AX (0 done).
bool driver_scroll(uint8_t function, uint16_t count, uint16_t& answer);

constexpr uint8_t driver_scroll_up = 0x30;
constexpr uint8_t driver_scroll_down = 0x38;
constexpr uint8_t driver_scroll_left = 0x40;
constexpr uint8_t driver_scroll_right = 0x48;

// The driver mode set last and not yet left (0: none), and leaving it (the title screen
// closes an extended mode before it sets its text mode).
uint16_t extended_mode_active();
void close_extended_mode();
