// The BIOS data area at segment 0040h: the helpers that read and write it and the fields
// that belong to no one part. Each part's own fields are named beside that part (the
// video BIOS's in video_state.h, the serial and printer ports' in their register headers).
#pragma once
#include <cstdint>

#include "pc/memory.h"

namespace pc {

constexpr uint16_t bios_data_segment = 0x0040;

constexpr uint16_t bda_equipment = 0x10;    // bits 15-14 printers, 11-9 serial ports, 5-4 video
constexpr uint16_t bda_memory_size = 0x13;  // conventional memory in KB

// Equipment word bits 5-4: the initial video mode the system board's switches report.
constexpr uint16_t equipment_video_bits = 0x30;
constexpr uint16_t equipment_video_colour_80 = 0x20;
constexpr uint16_t equipment_video_mono = 0x30;

inline uint8_t bda8(uint16_t offset) { return peek8(bios_data_segment, offset); }
inline uint16_t bda16(uint16_t offset) { return peek16(bios_data_segment, offset); }
inline void set_bda8(uint16_t offset, uint8_t value) { poke8(bios_data_segment, offset, value); }
inline void set_bda16(uint16_t offset, uint16_t value) { poke16(bios_data_segment, offset, value); }

}  // namespace pc
