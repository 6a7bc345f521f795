// EGA/VGA graphics controller (3CEh index, 3CFh data) and the CPU's path to the planes.
// A write passes rotate, set/reset, the logical function with the latches and the bit
// mask, then the sequencer's map mask picks the planes it reaches. Every read loads the
// four latches. Text and CGA-compatible modes address the planes odd/even, mode 13h
// chain-4; the BIOS selects both through the sequencer's memory mode register.
#include "pc/vga_registers.h"
#include "pc/video_state.h"

namespace pc::video {

namespace {

constexpr uint8_t gc_bits[gc_registers] = {0x0F, 0x0F, 0x0F, 0x1F, 0x03, 0x7B, 0x0F, 0x0F, 0xFF};

uint8_t expand(uint8_t bits, int plane) { return (bits >> plane) & 1 ? 0xFF : 0x00; }

uint8_t logical(uint8_t function, uint8_t source, uint8_t latch) {
    switch (function) {
        case 1: return source & latch;
        case 2: return source | latch;
        case 3: return source ^ latch;
        default: return source;
    }
}

bool chain4() { return is_vga() && (card().seq[seq_memory_mode] & seq_memory_chain4); }
bool odd_even() { return !(card().seq[seq_memory_mode] & seq_memory_sequential); }

}  // namespace

void graphics_controller_out(uint16_t port, uint8_t value) {
    Card& c = card();
    if (port == gc_index_port) {
        c.gc_index = value & gc_index_bits;
        return;
    }
    if (c.gc_index < gc_registers) {
        uint8_t bits = gc_bits[c.gc_index];
        // Write mode 3 and the 256-colour shift are the VGA's.
        if (c.gc_index == gc_mode && !is_vga()) bits &= gc_ega_mode_bits;
        c.gc[c.gc_index] = value & bits;
        changed();
    }
}

uint8_t graphics_controller_in(uint16_t port) {
    Card& c = card();
    if (!is_vga()) return 0xFF;  // write-only on the EGA
    if (port == gc_index_port) return c.gc_index;
    return c.gc_index < gc_registers ? c.gc[c.gc_index] : 0xFF;
}

uint8_t planar_peek(uint32_t offset) {
    Card& c = card();
    offset &= 0xFFFF;
    if (chain4()) return c.planes[offset & 3][offset & ~3u];
    if (odd_even()) return c.planes[(c.gc[gc_read_map_select] & 2) | (offset & 1)][offset & ~1u];
    return c.planes[c.gc[gc_read_map_select] & 3][offset];
}

uint8_t planar_read(uint32_t offset) {
    Card& c = card();
    offset &= 0xFFFF;
    uint32_t address = chain4() ? offset & ~3u : odd_even() ? offset & ~1u : offset;
    for (int p = 0; p < 4; ++p) c.latch[p] = c.planes[p][address];
    if (chain4()) return c.latch[offset & 3];
    if (c.gc[gc_mode] & gc_read_compare) {
        // Read mode 1: a bit is set where every compared plane matches the colour compare.
        uint8_t differ = 0;
        const uint8_t compare = c.gc[gc_colour_compare], care = c.gc[gc_colour_dont_care];
        for (int p = 0; p < 4; ++p) differ |= (c.latch[p] ^ expand(compare, p)) & expand(care, p);
        return uint8_t(~differ);
    }
    if (odd_even()) return c.latch[(c.gc[gc_read_map_select] & 2) | (offset & 1)];
    return c.latch[c.gc[gc_read_map_select] & 3];
}

void planar_write(uint32_t offset, uint8_t value) {
    Card& c = card();
    offset &= 0xFFFF;
    uint8_t map_mask = c.seq[seq_map_mask];
    if (chain4()) {
        int plane = offset & 3;
        if (map_mask & (1 << plane)) c.planes[plane][offset & ~3u] = value;
        changed();
        return;
    }
    if (odd_even()) {
        // Even addresses reach planes 0 and 2, odd ones 1 and 3.
        uint8_t planes = map_mask & ((offset & 1) ? 0x0A : 0x05);
        for (int p = 0; p < 4; ++p) {
            if (planes & (1 << p)) c.planes[p][offset & ~1u] = value;
        }
        changed();
        return;
    }
    // Write mode 3 is undefined on the EGA; the model drops such writes.
    if ((c.gc[gc_mode] & gc_write_mode) == 3 && !is_vga()) return;
    uint8_t rotate = c.gc[gc_data_rotate] & gc_rotate_count;
    uint8_t function = (c.gc[gc_data_rotate] >> gc_function_shift) & 3;
    uint8_t rotated = uint8_t((value >> rotate) | (value << ((8 - rotate) & 7)));
    uint8_t bit_mask = c.gc[gc_bit_mask];
    for (int p = 0; p < 4; ++p) {
        if (!(map_mask & (1 << p))) continue;
        uint8_t result;
        switch (c.gc[gc_mode] & gc_write_mode) {
            case 0: {
                uint8_t source =
                    (c.gc[gc_enable_set_reset] >> p) & 1 ? expand(c.gc[gc_set_reset], p) : rotated;
                result = logical(function, source, c.latch[p]);
                result = (result & bit_mask) | (c.latch[p] & ~bit_mask);
                break;
            }
            case 1: result = c.latch[p]; break;
            case 2: {
                uint8_t source = expand(value, p);
                result = logical(function, source, c.latch[p]);
                result = (result & bit_mask) | (c.latch[p] & ~bit_mask);
                break;
            }
            default: {  // 3, VGA only: the rotated CPU byte narrows the bit mask
                uint8_t mask = bit_mask & rotated;
                result = logical(function, expand(c.gc[gc_set_reset], p), c.latch[p]);
                result = (result & mask) | (c.latch[p] & ~mask);
                break;
            }
        }
        c.planes[p][offset] = result;
    }
    changed();
}

void planar_write_block(uint32_t offset, const uint8_t* src, uint32_t n) {
    Card& c = card();
    if (chain4()) {
        // Each byte to the plane of its two low address bits, at the address with them cleared.
        const uint8_t map_mask = c.seq[seq_map_mask];
        auto one = [&](uint32_t i) {
            const uint32_t at = (offset + i) & 0xFFFF;
            if (map_mask & (1 << (at & 3))) c.planes[at & 3][at & ~3u] = src[i];
        };
        uint32_t i = 0;
        for (; i < n && ((offset + i) & 3) != 0; ++i) one(i);
        // Whole groups of four: one byte to each plane at the same address.
        if ((map_mask & all_planes) == all_planes) {
            // Through pointers: no index worked out again for each byte.
            const uint8_t* from = src + i;
            uint8_t* const p0 = c.planes[0];
            uint8_t* const p1 = c.planes[1];
            uint8_t* const p2 = c.planes[2];
            uint8_t* const p3 = c.planes[3];
            for (; i + 4 <= n; i += 4, from += 4) {
                const uint32_t at = (offset + i) & 0xFFFF;
                p0[at] = from[0];
                p1[at] = from[1];
                p2[at] = from[2];
                p3[at] = from[3];
            }
        }
        for (; i + 4 <= n; i += 4) {
            const uint32_t at = (offset + i) & 0xFFFF;
            for (int p = 0; p < 4; ++p)
                if (map_mask & (1 << p)) c.planes[p][at] = src[i + p];
        }
        for (; i < n; ++i) one(i);
        changed();
        return;
    }
    if (odd_even()) {
        // Even addresses to planes 0 and 2, odd ones to 1 and 3, at the even address below.
        // A plane at a time: each takes every other byte.
        const uint8_t map_mask = c.seq[seq_map_mask];
        for (uint32_t p = 0; p < 4; ++p) {
            if (!(map_mask & (1u << p))) continue;
            uint8_t* const plane = c.planes[p];
            for (uint32_t i = (offset & 1) == (p & 1) ? 0 : 1; i < n; i += 2)
                plane[(offset + i) & 0xFFFE] = src[i];
        }
        changed();
        return;
    }
    for (uint32_t i = 0; i < n; ++i) planar_write(offset + i, src[i]);
}

void planar_read_block(uint32_t offset, uint8_t* dst, uint32_t n) {
    if (n == 0) return;
    Card& c = card();
    if (chain4() || !odd_even() || (c.gc[gc_mode] & gc_read_compare)) {
        for (uint32_t i = 0; i < n; ++i) dst[i] = planar_read(offset + i);
        return;
    }
    // Odd/even reads: the byte of the map the address's low bit picks; the latches are
    // left as the last read loads them.
    const uint8_t map = c.gc[gc_read_map_select] & 2;
    // Bytes at offset + 0, 2, 4 ... come from one map, those between from the other.
    const uint8_t* const at_even = c.planes[map | (offset & 1)];
    const uint8_t* const at_odd = c.planes[map | (~offset & 1)];
    for (uint32_t i = 0; i < n; i += 2) dst[i] = at_even[(offset + i) & 0xFFFE];
    for (uint32_t i = 1; i < n; i += 2) dst[i] = at_odd[(offset + i) & 0xFFFE];
    const uint32_t last = (offset + n - 1) & 0xFFFF & ~1u;
    for (int p = 0; p < 4; ++p) c.latch[p] = c.planes[p][last];
}

}  // namespace pc::video
