// The CPU's window onto video memory (A0000h-BFFFFh): which addresses the fitted adapter
// decodes and where in its memory each one lands.
#include <cstring>

#include "pc/hercules_registers.h"
#include "pc/vga_registers.h"
#include "pc/video_adapter.h"
#include "pc/video_state.h"

namespace pc {

using namespace video;

namespace {

// EGA/VGA: graphics controller register 6 bits 2-3 choose the window.
bool ega_window(uint32_t linear, uint32_t& offset) {
    static const uint32_t start[4] = {0xA0000, 0xA0000, 0xB0000, 0xB8000};
    static const uint32_t size[4] = {0x20000, 0x10000, 0x8000, 0x8000};
    int map = (card().gc[gc_miscellaneous] >> gc_memory_map_shift) & 3;
    if (linear < start[map] || linear >= start[map] + size[map]) return false;
    offset = linear - start[map];
    return true;
}

// Adapters with one flat memory: the index into Card::ram, or -1.
long flat_index(uint32_t linear) {
    Card& c = card();
    switch (c.adapter) {
        case Adapter::cga:
            // 16 KB, seen twice in the 32 KB from B8000h.
            if (linear >= 0xB8000 && linear < 0xC0000) return long((linear - 0xB8000) & 0x3FFF);
            return -1;
        case Adapter::att:
            // 32 KB at B8000h; with the display enhancement board in its 16-colour mode
            // three more 32 KB planes sit below it from A0000h.
            if (linear >= 0xB8000 && linear < 0xC0000) return long(linear - 0xA0000);
            if (c.deb_planes && linear >= 0xA0000 && linear < 0xB8000) return long(linear - 0xA0000);
            return -1;
        case Adapter::mcga:
            // 64 KB at A0000h; its upper 32 KB is also the text and CGA memory at B8000h.
            if (linear >= 0xA0000 && linear < 0xB0000) return long(linear - 0xA0000);
            if (linear >= 0xB8000 && linear < 0xC0000) return long(0x8000 + (linear - 0xB8000));
            return -1;
        case Adapter::herc:
            // 64 KB: page 0 at B0000h, page 1 at B8000h only while 3BFh bit 1 maps it.
            if (linear >= 0xB0000 && linear < 0xB8000) return long(linear - 0xB0000);
            if ((c.herc_config & herc_config_map_page1) && linear >= 0xB8000 && linear < 0xC0000)
                return long(linear - 0xB0000);
            return -1;
        default: return -1;
    }
}

}  // namespace

// VESA packed and direct-colour modes: the 64 KB at A0000h show the selected bank.
bool svga_index(uint32_t linear, uint32_t& index) {
    Card& c = card();
    if (!c.svga_window || linear < 0xA0000 || linear >= 0xB0000) return false;
    index = uint32_t(c.svga_bank) * 0x10000 + (linear - 0xA0000);
    return index < c.svga.size();
}

bool video_window(uint32_t linear) {
    uint32_t offset;
    if (card().svga_window) return svga_index(linear, offset);
    if (ega_class()) return ega_window(linear, offset);
    return flat_index(linear) >= 0;
}

uint8_t video_memory_read(uint32_t linear) {
    uint32_t offset;
    if (card().svga_window) return svga_index(linear, offset) ? card().svga[offset] : 0xFF;
    if (ega_class()) return ega_window(linear, offset) ? planar_read(offset) : 0xFF;
    long index = flat_index(linear);
    return index >= 0 ? card().ram[index] : 0xFF;
}

void video_memory_write(uint32_t linear, uint8_t value) {
    uint32_t offset;
    if (card().svga_window) {
        if (svga_index(linear, offset)) {
            card().svga[offset] = value;
            changed();
        }
        return;
    }
    if (ega_class()) {
        if (ega_window(linear, offset)) planar_write(offset, value);
        return;
    }
    long index = flat_index(linear);
    if (index < 0) return;
    card().ram[index] = value;
    changed();
}

void video_memory_write_block(uint32_t linear, const uint8_t* src, uint32_t n) {
    if (n == 0) return;
    Card& c = card();
    const uint32_t last = linear + n - 1;
    uint32_t first_offset, last_offset;
    if (c.svga_window) {
        // Both ends in the window of the same bank: one run of the adapter's memory.
        if (svga_index(linear, first_offset) && svga_index(last, last_offset) && last_offset - first_offset == n - 1) {
            std::memcpy(c.svga.data() + first_offset, src, n);
            changed();
            return;
        }
    } else if (ega_class()) {
        if (ega_window(linear, first_offset) && ega_window(last, last_offset)) {
            planar_write_block(first_offset, src, n);
            return;
        }
    } else {
        const long first = flat_index(linear), end = flat_index(last);
        if (first >= 0 && end - first == long(n) - 1) {
            std::memcpy(c.ram + first, src, n);
            changed();
            return;
        }
    }
    // Spans that leave the window or fold back onto themselves: byte by byte.
    for (uint32_t i = 0; i < n; ++i) video_memory_write(linear + i, src[i]);
}

void video_memory_read_block(uint32_t linear, uint8_t* dst, uint32_t n) {
    if (n == 0) return;
    Card& c = card();
    const uint32_t last = linear + n - 1;
    uint32_t first_offset, last_offset;
    if (c.svga_window) {
        if (svga_index(linear, first_offset) && svga_index(last, last_offset) && last_offset - first_offset == n - 1) {
            std::memcpy(dst, c.svga.data() + first_offset, n);
            return;
        }
    } else if (ega_class()) {
        if (ega_window(linear, first_offset) && ega_window(last, last_offset)) {
            planar_read_block(first_offset, dst, n);
            return;
        }
    } else {
        const long first = flat_index(linear), end = flat_index(last);
        if (first >= 0 && end - first == long(n) - 1) {
            std::memcpy(dst, c.ram + first, n);
            return;
        }
    }
    for (uint32_t i = 0; i < n; ++i) dst[i] = video_memory_read(linear + i);
}

}  // namespace pc
