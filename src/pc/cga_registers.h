// The CGA's own ports and bits, also those of the AT&T 6300 and the MCGA: mode control,
// colour select and the AT&T's second mode register.
#pragma once
#include <cstdint>

namespace pc::video {

constexpr uint16_t cga_mode_port = 0x3D8;
constexpr uint16_t cga_select_port = 0x3D9;
constexpr uint16_t cga_status_port = 0x3DA;
constexpr uint16_t att_mode2_port = 0x3DE;

// Mode control.
constexpr uint8_t cga_mode_80_columns = 0x01;
constexpr uint8_t cga_mode_graphics = 0x02;
constexpr uint8_t cga_mode_black_white = 0x04;
constexpr uint8_t cga_mode_video_on = 0x08;
constexpr uint8_t cga_mode_640_dots = 0x10;
constexpr uint8_t cga_mode_blink = 0x20;
constexpr uint8_t cga_mode_bits = 0x3F;

// Colour select.
constexpr uint8_t cga_select_colour = 0x0F;  // background (border in text, foreground at 640 dots)
constexpr uint8_t cga_select_intense = 0x10;
constexpr uint8_t cga_select_palette1 = 0x20;  // cyan, magenta, white instead of green, red, brown
constexpr uint8_t cga_select_bits = 0x3F;

// AT&T second mode register.
constexpr uint8_t att_mode2_400_lines = 0x01;

}  // namespace pc::video
