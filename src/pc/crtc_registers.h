// The CRT controller's registers: the 6845 of the CGA, MDA/Hercules, AT&T and MCGA, and
// the EGA/VGA set that grew from it. Indices, then the bits the model reads.
#pragma once
#include <cstdint>

namespace pc::video {

constexpr uint16_t colour_crtc = 0x3D4;  // index port; data at +1
constexpr uint16_t mono_crtc = 0x3B4;
// The 6845 cards decode index (even) and data (odd) through the eight ports from here.
constexpr uint16_t colour_6845_ports = 0x3D0;
constexpr uint16_t mono_6845_ports = 0x3B0;
constexpr uint16_t input_status_offset = 6;  // input status 1, from the index port
constexpr uint8_t crtc_index_bits = 0x1F;

constexpr uint8_t crtc_horizontal_displayed = 0x01;  // characters (EGA/VGA: less one)
constexpr uint8_t crtc_vertical_displayed = 0x06;    // 6845: character rows
constexpr uint8_t crtc_max_scan_line = 0x09;
constexpr uint8_t crtc_cursor_start = 0x0A;
constexpr uint8_t crtc_cursor_end = 0x0B;
constexpr uint8_t crtc_start_high = 0x0C;
constexpr uint8_t crtc_start_low = 0x0D;
constexpr uint8_t crtc_cursor_high = 0x0E;
constexpr uint8_t crtc_cursor_low = 0x0F;
constexpr uint8_t crtc_light_pen_high = 0x10;        // 6845
constexpr uint8_t crtc_light_pen_low = 0x11;         // 6845
constexpr uint8_t crtc_vertical_retrace_end = 0x11;  // EGA/VGA
constexpr uint8_t crtc_offset = 0x13;
constexpr uint8_t crtc_underline = 0x14;
constexpr uint8_t crtc_mode_control = 0x17;
constexpr uint8_t crtc_6845_registers = 0x10;  // 00h-0Fh
constexpr uint8_t crtc_registers = 0x19;       // EGA/VGA: 00h-18h

// The 6845 keeps 6 bits of the start address and cursor location high bytes.
constexpr uint8_t crtc_6845_high_bits = 0x3F;
constexpr uint8_t crtc_scan_line_bits = 0x1F;   // max scan line, cursor start/end, underline row
constexpr uint8_t crtc_cursor_off = 0x20;       // cursor start: EGA/VGA cursor off
constexpr uint8_t crtc_6845_blink_bits = 0x60;  // cursor start: 6845 blink mode, 01 = no cursor
constexpr uint8_t crtc_double_scan = 0x80;      // max scan line: VGA 200-line modes
constexpr uint8_t crtc_line_compare_9 = 0x40;   // max scan line: line compare bit 9
constexpr uint8_t crtc_protect = 0x80;          // vertical retrace end: VGA locks 00h-07h

// Input status 1 (3DAh/3BAh on EGA/VGA/CGA).
constexpr uint8_t status_display_inactive = 0x01;
constexpr uint8_t status_vertical_retrace = 0x08;

}  // namespace pc::video
