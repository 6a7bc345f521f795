// Inside the drawing module: the per-mode parameters and the operations chosen for each mode.
#pragma once
#include <cstdint>

struct DrawingMode;

using WriteRowOp = void (*)(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels);
using ReadRowOp = void (*)(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, uint8_t* buffer);
// Scrolls get a count already checked against the limits.
using ScrollOp = uint16_t (*)(const DrawingMode& m, uint16_t n);

struct DrawingMode {
    uint16_t mode_number;
    uint16_t width_limit;
    uint16_t height_limit;
    uint16_t segment;
    uint16_t bytes_per_row;
    // Row start = bank_size * (y AND bank_mask) + bytes_per_row * (y >> bank_shift).
    uint16_t bank_size;
    uint16_t bank_mask;
    uint16_t bank_shift;
    uint16_t bits_per_pixel;  // packed and planar modes: bits of a pixel within one byte
    WriteRowOp write_row;
    ReadRowOp read_row;
    ScrollOp scroll_up;
    ScrollOp scroll_down;
    ScrollOp scroll_left;
    ScrollOp scroll_right;
};

inline uint16_t row_start(const DrawingMode& m, uint16_t y) {
    return uint16_t(m.bank_size * (y & m.bank_mask) + m.bytes_per_row * (y >> m.bank_shift));
}

// Packed modes: CGA bit pairs, single bits (CGA, Hercules, AT&T), mode 13h bytes, mode 42h.
void write_bit_pairs(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels);
void write_single_bits(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels);
void write_bytes(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels);
void read_bytes(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, uint8_t* buffer);
void write_four_plane_bits(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels);
uint16_t row_copy_up(const DrawingMode& m, uint16_t n);
uint16_t row_copy_down(const DrawingMode& m, uint16_t n);
uint16_t packed_shift_left(const DrawingMode& m, uint16_t n);
uint16_t packed_shift_right(const DrawingMode& m, uint16_t n);
uint16_t byte_move_left(const DrawingMode& m, uint16_t n);
uint16_t byte_move_right(const DrawingMode& m, uint16_t n);

// EGA/VGA planar modes.
void write_planar_16(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels);
void write_planar_2(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels);
void read_planes(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, uint8_t* buffer);
uint16_t latch_move_up(const DrawingMode& m, uint16_t n);
uint16_t latch_move_down(const DrawingMode& m, uint16_t n);
uint16_t planar_shift_left(const DrawingMode& m, uint16_t n);
uint16_t planar_shift_right(const DrawingMode& m, uint16_t n);

// The BIOS pixel calls and the extended video driver.
void write_bios_pixels(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels);
void read_bios_pixels(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, uint8_t* buffer);
void write_driver_row(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels);
void read_driver_row(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, uint8_t* buffer);
uint16_t driver_scroll_up_op(const DrawingMode& m, uint16_t n);
uint16_t driver_scroll_down_op(const DrawingMode& m, uint16_t n);
uint16_t driver_scroll_left_op(const DrawingMode& m, uint16_t n);
uint16_t driver_scroll_right_op(const DrawingMode& m, uint16_t n);
void write_nothing(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels);
void read_nothing(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, uint8_t* buffer);
uint16_t scroll_refused(const DrawingMode& m, uint16_t n);

// Whole-row shifts shared by the packed and planar horizontal scrolls: `bytes` bytes from
// `start`, moved by `byte_shift` bytes and `bit_shift` bits. With a bit shift one byte more
// than the kept bytes is built, so the row's last byte takes bits from the byte after the row
// (and, to the right, the first byte from the byte before it); that strip is redrawn anyway.
void shift_row_left(uint16_t segment, uint16_t start, uint16_t bytes, uint16_t byte_shift, uint16_t bit_shift);
void shift_row_right(uint16_t segment, uint16_t start, uint16_t bytes, uint16_t byte_shift, uint16_t bit_shift);
