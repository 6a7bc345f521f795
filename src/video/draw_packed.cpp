// Modes that keep pixels packed in ordinary video memory: CGA bit pairs (04h), single bits
// (06h, Hercules 07h, AT&T 40h), the bytes of mode 13h, and the four bit planes of mode 42h.
// The leftmost pixel of a byte is in its most significant bits.
#include "pc/memory.h"
#include "video/drawing.h"
#include "video/drawing_ops.h"

namespace {

constexpr uint16_t scroll_done_answer = scroll_done;

// Replaces bits_per_pixel bits per pixel, keeping the other bits of the first and last byte.
// The row's bytes are put together here and written in one block.
void write_packed(const DrawingMode& m, uint16_t bits_per_pixel, uint16_t y, uint16_t x1, uint16_t x2,
                  const uint8_t* pixels) {
    // Example with bit pairs (mode 04h), x1 = 5, x2 = 10: four pixels a byte, first is row_start +
    // 1, count is 10/4 - 5/4 + 1 = 2, both ends are ragged, and the first pixel starts at shift 8
    // - 2 x (1 + 1) = 4, bits 5..4 of its byte.
    const uint16_t pixels_per_byte = 8 / bits_per_pixel;
    const uint8_t pixel_mask = uint8_t((1u << bits_per_pixel) - 1);
    const uint16_t first = uint16_t(row_start(m, y) + x1 / pixels_per_byte);
    const uint16_t count = uint16_t(x2 / pixels_per_byte - x1 / pixels_per_byte + 1);
    uint8_t bytes[0x10000 / 8];
    // A count beyond the 8192-byte work area drops the row unwritten.
    if (count > sizeof bytes) return;
    // Only a first or last byte that the row covers in part keeps bits from the screen.
    const bool ragged_start = x1 % pixels_per_byte != 0;
    const bool ragged_end = (x2 + 1) % pixels_per_byte != 0;
    // When the row lies inside one byte, that byte is both first and last, so head alone carries
    // the screen bits for either ragged end.
    const uint8_t head = ragged_start || (ragged_end && count == 1) ? pc::peek8(m.segment, first) : 0;
    const uint8_t tail = ragged_end && count > 1 ? pc::peek8(m.segment, uint16_t(first + count - 1)) : 0;
    uint16_t at = 0;
    int shift = 8 - bits_per_pixel * (x1 % pixels_per_byte + 1);
    uint8_t byte = head;
    for (uint32_t x = x1; x <= x2; ++x) {
        byte = uint8_t((byte & ~(pixel_mask << shift)) | ((*pixels++ & pixel_mask) << shift));
        shift -= bits_per_pixel;
        if (shift < 0) {
            bytes[at++] = byte;
            shift = 8 - bits_per_pixel;
            // Only the last byte starts from the screen's bits; middle bytes have all their bits
            // replaced, so they start from zero. In the example, byte 1 starts from tail and takes
            // pixels 8 to 10 at shifts 6, 4 and 2.
            byte = at + 1 == count ? tail : 0;
        }
    }
    // A last byte the loop left partly filled has not been stored yet; a filled one was stored
    // when shift went below zero, which reset shift to 8 - bits_per_pixel.
    if (shift != 8 - bits_per_pixel) bytes[at] = byte;
    pc::poke_block(m.segment, first, bytes, count);
}

void copy_row(const DrawingMode& m, uint16_t from_y, uint16_t to_y) {
    const uint16_t from = row_start(m, from_y), to = row_start(m, to_y);
    for (uint16_t i = 0; i < m.bytes_per_row; ++i)
        pc::poke8(m.segment, uint16_t(to + i), pc::peek8(m.segment, uint16_t(from + i)));
}

}  // namespace

void write_bit_pairs(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels) {
    write_packed(m, 2, y, x1, x2, pixels);
}

void write_single_bits(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels) {
    write_packed(m, 1, y, x1, x2, pixels);
}

// One byte a pixel, with no clamping here: put_row has already dropped rows that do not fit.
void write_bytes(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels) {
    pc::poke_block(m.segment, uint16_t(row_start(m, y) + x1), pixels, uint16_t(x2 - x1 + 1));
}

void read_bytes(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, uint8_t* buffer) {
    // get_row checks only y and x1, so the right end is clamped here; a row starting past the
    // clamped end reads nothing.
    if (x2 >= m.width_limit) x2 = uint16_t(m.width_limit - 1);
    if (x1 > x2) return;
    const uint16_t start = uint16_t(row_start(m, y) + x1);
    for (uint16_t i = 0; i <= uint16_t(x2 - x1); ++i) buffer[i] = pc::peek8(m.segment, uint16_t(start + i));
}

void write_four_plane_bits(const DrawingMode& m, uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels) {
    // Plane k lies 8000h x k bytes above the row's address: paragraphs 800h x k further on.
    const uint16_t start = row_start(m, y);
    // Each pixel is a read-modify-write of one bit in every plane: bit k of the pixel value goes
    // to plane k, so 5 sets the bit in planes 0 and 2 and clears it in planes 1 and 3.
    for (uint32_t x = x1; x <= x2; ++x) {
        const uint16_t offset = uint16_t(start + (x >> 3));
        const uint8_t bit = uint8_t(0x80 >> (x & 7));
        const uint8_t pixel = *pixels++;
        for (uint16_t k = 0; k < 4; ++k) {
            const uint16_t segment = uint16_t(m.segment + 0x800 * k);
            const uint8_t old = pc::peek8(segment, offset);
            pc::poke8(segment, offset, uint8_t(((pixel >> k) & 1) ? (old | bit) : (old & ~bit)));
        }
    }
}

uint16_t row_copy_up(const DrawingMode& m, uint16_t n) {
    // Rows run top to bottom: each source row y + n lies below its destination and is read before
    // anything overwrites it. The bottom n rows keep their old contents.
    for (uint16_t y = 0; y + n < m.height_limit; ++y) copy_row(m, uint16_t(y + n), y);
    return scroll_done_answer;
}

uint16_t row_copy_down(const DrawingMode& m, uint16_t n) {
    // Bottom to top for the same reason in the other direction; the signed y lets the loop end
    // after row 0.
    for (int y = m.height_limit - 1 - n; y >= 0; --y) copy_row(m, uint16_t(y), uint16_t(y + n));
    return scroll_done_answer;
}

// Ascending order reads each source byte before it is overwritten. With a bit shift, each output
// byte is the high byte of its source and the following byte shifted left together, so it takes
// the following byte's top bits. The last byte_shift bytes of the row keep their old contents.
void shift_row_left(uint16_t segment, uint16_t start, uint16_t bytes, uint16_t byte_shift, uint16_t bit_shift) {
    const uint16_t count = uint16_t(bytes - byte_shift);
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t source = uint16_t(start + i + byte_shift);
        uint8_t out = pc::peek8(segment, source);
        if (bit_shift != 0) {
            const uint16_t pair = uint16_t(out << 8 | pc::peek8(segment, uint16_t(source + 1)));
            out = uint8_t(uint16_t(pair << bit_shift) >> 8);
        }
        pc::poke8(segment, uint16_t(start + i), out);
    }
}

// Descending order, since sources lie left of their destinations; the signed index ends the loop
// even when byte_shift is 0. A bit shift pulls the low bits of the preceding byte into the top of
// each output byte. The first byte_shift bytes keep their old contents.
void shift_row_right(uint16_t segment, uint16_t start, uint16_t bytes, uint16_t byte_shift, uint16_t bit_shift) {
    for (int i = bytes - 1; i >= byte_shift; --i) {
        const uint16_t source = uint16_t(start + i - byte_shift);
        uint8_t out = pc::peek8(segment, source);
        if (bit_shift != 0) {
            const uint16_t pair = uint16_t(pc::peek8(segment, uint16_t(source - 1)) << 8 | out);
            out = uint8_t(pair >> bit_shift);
        }
        pc::poke8(segment, uint16_t(start + i), out);
    }
}

uint16_t packed_shift_left(const DrawingMode& m, uint16_t n) {
    // n pixels split into whole bytes and leftover bits: bit pairs with n = 5 give byte_shift 1
    // and bit_shift 2.
    const uint16_t pixels_per_byte = 8 / m.bits_per_pixel;
    for (uint16_t y = 0; y < m.height_limit; ++y)
        shift_row_left(m.segment, row_start(m, y), m.bytes_per_row, n / pixels_per_byte,
                       uint16_t(n % pixels_per_byte * m.bits_per_pixel));
    return scroll_done_answer;
}

uint16_t packed_shift_right(const DrawingMode& m, uint16_t n) {
    const uint16_t pixels_per_byte = 8 / m.bits_per_pixel;
    for (uint16_t y = 0; y < m.height_limit; ++y)
        shift_row_right(m.segment, row_start(m, y), m.bytes_per_row, n / pixels_per_byte,
                        uint16_t(n % pixels_per_byte * m.bits_per_pixel));
    return scroll_done_answer;
}

uint16_t byte_move_left(const DrawingMode& m, uint16_t n) {
    // Mode 13h keeps one byte a pixel, so width_limit serves as the row's byte count and the shift
    // is whole bytes only.
    for (uint16_t y = 0; y < m.height_limit; ++y) shift_row_left(m.segment, row_start(m, y), m.width_limit, n, 0);
    return scroll_done_answer;
}

uint16_t byte_move_right(const DrawingMode& m, uint16_t n) {
    for (uint16_t y = 0; y < m.height_limit; ++y) shift_row_right(m.segment, row_start(m, y), m.width_limit, n, 0);
    return scroll_done_answer;
}
