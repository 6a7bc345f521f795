// A PC booted with one display adapter, and one-line helpers for video BIOS calls.
#pragma once
#include <gtest/gtest.h>

#include "pc/display.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "pc/registers.h"
#include "pc/video_bios.h"

// Each test boots through this, so only the adapter differs from a default MachineConfig.
inline void boot_with(pc::Adapter adapter) {
    pc::MachineConfig config;
    config.adapter = adapter;
    pc::boot(config);
}

// Registers other than AX-DX keep their defaults; the returned copy holds what the handler left,
// such as CX and ES:BP from 1130h.
inline pc::Registers int10(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    pc::Registers r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    pc::raise_interrupt(0x10, r);
    return r;
}

// One word write puts the index in the low byte and the data in the high byte, setting index and
// data ports together.
inline void gc(uint8_t index, uint8_t value) { pc::port_out_word(0x3CE, uint16_t(value << 8 | index)); }
inline void seq(uint8_t index, uint8_t value) { pc::port_out_word(0x3C4, uint16_t(value << 8 | index)); }

// Row-major: (3,2) in a 640-wide frame is pixels[1283].
inline uint32_t pixel_at(const pc::Frame& f, int x, int y) { return f.pixels[size_t(y) * f.width + x]; }

inline const char* adapter_name(pc::Adapter a) {
    // Indexed by the enumerator's integer value, so this order must follow pc::Adapter.
    static const char* names[] = {"vga", "ega", "ega_mono", "cga", "mcga", "herc", "att", "none"};
    return names[int(a)];
}
