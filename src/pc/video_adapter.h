// Inside the PC model: how memory, ports and boot reach the fitted display adapter.
#pragma once
#include <cstdint>
#include "pc/machine.h"

namespace pc {

// Power-on state of the adapter and the video part of the BIOS data area; sets the
// adapter's start-up text mode (07h on monochrome adapters, 03h otherwise).
void video_power_on(Adapter adapter);

// CPU reads and writes in the video windows A0000h-BFFFFh.
bool video_window(uint32_t linear);  // true when the address belongs to the fitted adapter
uint8_t video_memory_read(uint32_t linear);
void video_memory_write(uint32_t linear, uint8_t value);
// n bytes from linear on, all inside A0000h-BFFFFh: the same as n video_memory_write calls.
void video_memory_write_block(uint32_t linear, const uint8_t* src, uint32_t n);
// n bytes from linear on, all inside A0000h-BFFFFh: the same as n video_memory_read calls.
void video_memory_read_block(uint32_t linear, uint8_t* dst, uint32_t n);

// Ports 3B0h-3DFh; unclaimed ports read FFh.
constexpr uint16_t video_ports_first = 0x3B0, video_ports_last = 0x3DF;
bool video_port(uint16_t port);
uint8_t video_port_in(uint16_t port);
void video_port_out(uint16_t port, uint8_t value);

}  // namespace pc
