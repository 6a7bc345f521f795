// Small helpers for the video tests: a fresh machine with one adapter, entering a mode as the
// viewer does, and looking at the adapter's registers and planes through its ports.
#pragma once
#include <cstdint>
#include <vector>

#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "video/drawing.h"

namespace video_test {

inline void boot(pc::Adapter adapter) {
    pc::MachineConfig config;
    config.adapter = adapter;
    pc::boot(config);
}

// Sets the BIOS mode (with the Hercules page after mode 07h) and selects its drawing mode.
inline void enter_mode(uint16_t mode) {
    set_video_mode(mode);
    if (mode == 0x07) hercules_graphics_on(0);
    select_drawing_mode(mode);
}

inline uint8_t graphics_register(uint8_t index) {
    pc::port_out(0x3CE, index);
    return pc::port_in(0x3CF);
}

inline void set_graphics_register(uint8_t index, uint8_t value) {
    pc::port_out(0x3CE, index);
    pc::port_out(0x3CF, value);
}

inline uint8_t sequencer_register(uint8_t index) {
    pc::port_out(0x3C4, index);
    return pc::port_in(0x3C5);
}

inline void set_sequencer_register(uint8_t index, uint8_t value) {
    pc::port_out(0x3C4, index);
    pc::port_out(0x3C5, value);
}

// Byte `offset` of plane k through the read map select (the drawing module leaves read mode 0;
// the EGA's registers cannot be read back, so nothing here reads them).
inline uint8_t plane_byte(int k, uint16_t offset) {
    set_graphics_register(4, uint8_t(k));
    return pc::peek8(0xA000, offset);
}

// Leaves write mode 0, bit mask FFh and map mask 0Fh, as a row write does.
inline void set_plane_byte(int k, uint16_t offset, uint8_t value) {
    set_graphics_register(5, 0);
    set_graphics_register(8, 0xFF);
    set_graphics_register(1, 0);
    set_graphics_register(3, 0);
    set_sequencer_register(2, uint8_t(1 << k));
    pc::poke8(0xA000, offset, value);
    set_sequencer_register(2, 0x0F);
}

// The colour of pixel x of row y composed from the planes (bit k from plane k).
inline uint8_t planar_pixel(uint16_t bytes_per_row, uint16_t x, uint16_t y) {
    const uint16_t offset = uint16_t(bytes_per_row * y + x / 8);
    uint8_t value = 0;
    for (int k = 0; k < 4; ++k) value |= uint8_t(((plane_byte(k, offset) >> (7 - x % 8)) & 1) << k);
    return value;
}

// A row of `count` pixel values cycling through 0 .. colours - 1 with a stride that mixes them.
inline std::vector<uint8_t> pattern_row(uint16_t count, uint16_t colours, uint16_t seed) {
    std::vector<uint8_t> row(count);
    for (uint16_t i = 0; i < count; ++i) row[i] = uint8_t((i * 7 + seed * 3 + (i >> 3)) % colours);
    return row;
}

}  // namespace video_test
