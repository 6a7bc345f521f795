// The EGA/VGA planar modes (0Dh-12h), through the graphics controller and the sequencer.
// Row writes send the pixels of a row's ragged ends one at a time in write mode 2 with a
// bit mask, and the whole bytes between them in write mode 0, one plane at a time under the
// map mask. Vertical scrolls copy all four planes at once through the latches (write mode 1).
#include "pc/memory.h"
#include "pc/ports.h"
#include "video/drawing.h"
#include "video/drawing_ops.h"

namespace {

constexpr uint16_t graphics_controller = 0x3CE;
constexpr uint16_t sequencer = 0x3C4;
constexpr uint8_t gc_enable_set_reset = 1;
constexpr uint8_t gc_data_rotate = 3;
constexpr uint8_t gc_read_map_select = 4;
constexpr uint8_t gc_mode = 5;
constexpr uint8_t gc_bit_mask = 8;
constexpr uint8_t seq_map_mask = 2;
constexpr uint16_t work_bytes = 80;  // enough for a 640-pixel row

// Work areas: four plane rows for 16-colour writes, one row for 2-colour writes.
uint8_t plane_work[4][work_bytes];
uint8_t mono_work[work_bytes];

void graphics_register(uint8_t index, uint8_t value) {
    pc::port_out_word(graphics_controller, uint16_t(value << 8 | index));
}

void sequencer_register(uint8_t index, uint8_t value) { pc::port_out_word(sequencer, uint16_t(value << 8 | index)); }

// Write mode 2: the low four bits of the byte written go to the four planes at the masked bit;
// the read before it loads the latches that keep the byte's other pixels.
void write_single_pixel(const DrawingMode& m, uint16_t start, uint32_t x, uint8_t colour) {
    const uint16_t offset = uint16_t(start + (x >> 3));
    graphics_register(gc_bit_mask, uint8_t(0x80 >> (x & 7)));
    (void)pc::peek8(m.segment, offset);
    pc::poke8(m.segment, offset, colour);
}

// Whole bytes from `offset`, `count` groups of eight pixels; write mode 0, bit mask FFh.
void write_whole_bytes_16(const DrawingMode& m, uint16_t offset, const uint8_t* pixels, uint16_t count) {
    while (count > 0) {
        const uint16_t chunk = count < work_bytes ? count : work_bytes;
        for (uint16_t j = 0; j < chunk; ++j) {
            uint8_t planes[4] = {0, 0, 0, 0};
            for (int b = 0; b < 8; ++b) {
                const uint8_t pixel = *pixels++;
                const uint8_t bit = uint8_t(0x80 >> b);
                for (int k = 0; k < 4; ++k)
                    if (pixel & (1 << k)) planes[k] |= bit;
            }
            for (int k = 0; k < 4; ++k) plane_work[k][j] = planes[k];
        }
        for (uint8_t k = 0; k < 4; ++k) {
            sequencer_register(seq_map_mask, uint8_t(1 << k));
            pc::poke_block(m.segment, offset, plane_work[k], chunk);
        }
        sequencer_register(seq_map_mask, 0x0F);
        offset = uint16_t(offset + chunk);
        count = uint16_t(count - chunk);
    }
}

// Whole bytes of a 2-colour mode: bit 0 of each pixel, written to all planes at once.
void write_whole_bytes_2(const DrawingMode& m, uint16_t offset, const uint8_t* pixels, uint16_t count) {
    while (count > 0) {
        const uint16_t chunk = count < work_bytes ? count : work_bytes;
        for (uint16_t j = 0; j < chunk; ++j) {
            uint8_t packed = 0;
            for (int b = 0; b < 8; ++b) packed = uint8_t(packed << 1 | (*pixels++ & 1));
            mono_work[j] = packed;
        }
        pc::poke_block(m.segment, offset, mono_work, chunk);
        offset = uint16_t(offset + chunk);
        count = uint16_t(count - chunk);
    }
}

using WholeBytesWriter = void (*)(const DrawingMode&, uint16_t, const uint8_t*, uint16_t);

void write_planar(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels,
                  uint8_t (*single_colour)(uint8_t), WholeBytesWriter whole_bytes) {
    const uint16_t start = row_start(m, y);
    graphics_register(gc_mode, 2);
    graphics_register(gc_enable_set_reset, 0);
    graphics_register(gc_data_rotate, 0);

    // The first byte's pixels, one at a time (all eight when x1 starts a byte).
    uint32_t x = x1;
    do {
        write_single_pixel(m, start, x, single_colour(*pixels++));
        ++x;
    } while (x <= x2 && (x & 7) != 0);

    const uint16_t whole = uint16_t((x2 + 1 - x) / 8);
    if (whole > 0) {
        graphics_register(gc_mode, 0);
        graphics_register(gc_bit_mask, 0xFF);
        whole_bytes(m, uint16_t(start + (x >> 3)), pixels, whole);
        pixels += 8 * whole;
        x += 8u * whole;
        graphics_register(gc_mode, 2);
    }

    for (; x <= x2; ++x) write_single_pixel(m, start, x, single_colour(*pixels++));

    graphics_register(gc_mode, 0);
    graphics_register(gc_bit_mask, 0xFF);
}

uint8_t colour_16(uint8_t pixel) { return pixel; }
// Planes 0 and 2 carry a 2-colour pixel: value 5 lights it.
uint8_t colour_2(uint8_t pixel) { return uint8_t((pixel & 1) * 5); }

}  // namespace

void write_planar_16(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels) {
    write_planar(m, y, x1, x2, pixels, colour_16, write_whole_bytes_16);
}

void write_planar_2(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels) {
    write_planar(m, y, x1, x2, pixels, colour_2, write_whole_bytes_2);
}

void read_planes(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, uint8_t* buffer) {
    if (x2 >= m.width_limit) x2 = uint16_t(m.width_limit - 1);
    if (x1 > x2) return;
    const uint16_t start = row_start(m, y);
    graphics_register(gc_mode, 2);
    uint32_t x = x1;
    while (x <= x2) {
        const uint16_t offset = uint16_t(start + (x >> 3));
        uint8_t planes[4];
        for (int k = 3; k >= 0; --k) {
            graphics_register(gc_read_map_select, uint8_t(k));
            planes[k] = pc::peek8(m.segment, offset);
        }
        do {
            const int bit = 7 - int(x & 7);
            uint8_t value = 0;
            for (int k = 3; k >= 0; --k) value = uint8_t(value << 1 | ((planes[k] >> bit) & 1));
            *buffer++ = value;
            ++x;
        } while (x <= x2 && (x & 7) != 0);
    }
}

uint16_t latch_move_up(const DrawingMode& m, uint16_t n) {
    graphics_register(gc_mode, 1);
    graphics_register(gc_data_rotate, 0);
    graphics_register(gc_bit_mask, 0xFF);
    const uint32_t count = uint32_t(m.bytes_per_row) * (m.height_limit - n);
    const uint32_t source = uint32_t(m.bytes_per_row) * n;
    for (uint32_t i = 0; i < count; ++i) {
        (void)pc::peek8(m.segment, uint16_t(source + i));
        pc::poke8(m.segment, uint16_t(i), 0);  // write mode 1 stores the latches
    }
    return scroll_done;
}

uint16_t latch_move_down(const DrawingMode& m, uint16_t n) {
    graphics_register(gc_mode, 1);
    graphics_register(gc_data_rotate, 0);
    graphics_register(gc_bit_mask, 0xFF);
    const uint32_t count = uint32_t(m.bytes_per_row) * (m.height_limit - n);
    const uint32_t last = uint32_t(m.bytes_per_row) * m.height_limit - 1;
    const uint32_t distance = uint32_t(m.bytes_per_row) * n;
    for (uint32_t i = 0; i < count; ++i) {
        (void)pc::peek8(m.segment, uint16_t(last - distance - i));
        pc::poke8(m.segment, uint16_t(last - i), 0);
    }
    return scroll_done;
}

namespace {

using RowShift = void (*)(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t);

uint16_t planar_shift(const DrawingMode& m, uint16_t n, RowShift shift_row) {
    const uint16_t byte_shift = n / 8, bit_shift = n % 8;
    if (bit_shift == 0) {
        // Whole bytes: the latches carry all four planes in one move.
        graphics_register(gc_mode, 1);
        for (uint16_t y = 0; y < m.height_limit; ++y)
            shift_row(m.segment, row_start(m, y), m.bytes_per_row, byte_shift, 0);
        return scroll_done;
    }
    graphics_register(gc_mode, 0);
    graphics_register(gc_enable_set_reset, 0);
    graphics_register(gc_data_rotate, 0);
    graphics_register(gc_bit_mask, 0xFF);
    for (uint8_t k = 0; k < 4; ++k) {
        graphics_register(gc_read_map_select, k);
        sequencer_register(seq_map_mask, uint8_t(1 << k));
        for (uint16_t y = 0; y < m.height_limit; ++y)
            shift_row(m.segment, row_start(m, y), m.bytes_per_row, byte_shift, bit_shift);
    }
    graphics_register(gc_read_map_select, 0);
    sequencer_register(seq_map_mask, 0x0F);
    return scroll_done;
}

}  // namespace

uint16_t planar_shift_left(const DrawingMode& m, uint16_t n) { return planar_shift(m, n, shift_row_left); }

uint16_t planar_shift_right(const DrawingMode& m, uint16_t n) { return planar_shift(m, n, shift_row_right); }
