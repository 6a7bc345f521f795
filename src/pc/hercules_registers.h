// MDA/Hercules ports and bits: mode control, status and the configuration switch.
#pragma once
#include <cstdint>

namespace pc::video {

constexpr uint16_t herc_mode_port = 0x3B8;
constexpr uint16_t herc_status_port = 0x3BA;
constexpr uint16_t herc_config_port = 0x3BF;

// Mode control.
constexpr uint8_t herc_mode_80_columns = 0x01;  // the MDA's high-resolution clock
constexpr uint8_t herc_mode_graphics = 0x02;
constexpr uint8_t herc_mode_video_on = 0x08;
constexpr uint8_t herc_mode_blink = 0x20;
constexpr uint8_t herc_mode_page1 = 0x80;  // show the page at B8000h

// Configuration switch.
constexpr uint8_t herc_config_allow_graphics = 0x01;
constexpr uint8_t herc_config_map_page1 = 0x02;
constexpr uint8_t herc_config_bits = 0x03;

// Status.
constexpr uint8_t herc_status_vertical_sync = 0x80;

}  // namespace pc::video
