// The string table is a tree: each string knows its first longer string (first_child) and the next string
// with the same prefix (next_sibling). Matching a pixel walks the children of the current string, so the
// table needs no hashing. When code 4095 has been given out, the next unmatched string is written with 12
// bits and followed by a clear code.
//
// Single pixels have far more longer strings than any other string, so their children are also indexed
// directly by (pixel, next pixel). An index entry needs no clearing: it is believed only when that code is
// in the current table with that prefix and suffix, and as every string exists once in the table, such a
// code is the string's code.
#include "deweave/lzw_encoder.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "deweave/row_order.h"

namespace deweave {

namespace {

constexpr unsigned kTableSize = 4096;
constexpr unsigned kMaxCodeWidth = 12;
constexpr int16_t kNone = -1;

struct GifLzwEncoder {
    OutputStream* out = nullptr;
    unsigned min_code_size = 0;
    unsigned code_width = 0;
    unsigned clear_code = 0;
    unsigned end_code = 0;
    unsigned next_code = 0;
    unsigned code_limit = 0;
    int current = kNone;

    int16_t first_child[kTableSize];
    int16_t next_sibling[kTableSize];
    int16_t prefix[kTableSize];
    uint8_t suffix[kTableSize];
    uint16_t pixel_child[256 * 256];  // code of the string (pixel, next pixel), when current

    uint32_t bits = 0;  // pending bits, low first
    unsigned bit_count = 0;
    uint8_t block[255];
    unsigned block_count = 0;
};

GifLzwEncoder encoder;

void put_data_byte(GifLzwEncoder& e, uint8_t byte) {
    e.block[e.block_count++] = byte;
    if (e.block_count == 255) {
        output_byte(*e.out, 255);
        output_bytes(*e.out, e.block, 255);
        e.block_count = 0;
    }
}

inline void write_code(GifLzwEncoder& e, unsigned code) {
    e.bits |= static_cast<uint32_t>(code) << e.bit_count;
    e.bit_count += e.code_width;
    while (e.bit_count >= 8) {
        put_data_byte(e, static_cast<uint8_t>(e.bits));
        e.bits >>= 8;
        e.bit_count -= 8;
    }
}

void reset_table(GifLzwEncoder& e) {
    e.code_width = e.min_code_size + 1;
    e.clear_code = 1u << e.min_code_size;
    e.end_code = e.clear_code + 1;
    e.next_code = e.clear_code + 2;
    e.code_limit = 2 * e.clear_code;
    // Longer strings are linked in as they are made, so only the single pixels need emptying.
    for (unsigned c = 0; c < e.clear_code; ++c) e.first_child[c] = kNone;
}

}  // namespace

void lzw_encode_start(OutputStream& out, unsigned bits) {
    GifLzwEncoder& e = encoder;
    e.out = &out;
    e.min_code_size = bits > 8 ? 8 : bits < 2 ? 2 : bits;
    output_byte(out, static_cast<uint8_t>(e.min_code_size));
    e.bits = 0;
    e.bit_count = 0;
    e.block_count = 0;
    reset_table(e);
    std::fill(std::begin(e.pixel_child), std::end(e.pixel_child), 0);
    write_code(e, e.clear_code);
    e.current = kNone;
}

void lzw_encode_pixels(const uint8_t* pixels, size_t n) {
    GifLzwEncoder& e = encoder;
    size_t i = 0;
    if (e.current == kNone) {
        if (n == 0) return;
        e.current = pixels[i++];
    }
    int current = e.current;
    for (; i < n; ++i) {
        uint8_t p = pixels[i];
        int last = kNone;
        int c;
        if (current < static_cast<int>(e.clear_code)) {
            unsigned slot = static_cast<unsigned>(current) << 8 | p;
            c = e.pixel_child[slot];
            if (c > static_cast<int>(e.end_code) && c < static_cast<int>(e.next_code) &&
                e.prefix[c] == current && e.suffix[c] == p) {
                current = c;
                continue;
            }
            // Not a string yet; the new one goes first among its siblings, whose order does not matter.
        } else {
            c = e.first_child[current];
            while (c != kNone && e.suffix[c] != p) {
                last = c;
                c = e.next_sibling[c];
            }
            if (c != kNone) {
                current = c;
                continue;
            }
        }
        write_code(e, static_cast<unsigned>(current));
        unsigned made = e.next_code;
        if (made < kTableSize) {
            e.prefix[made] = static_cast<int16_t>(current);
            e.suffix[made] = p;
            e.first_child[made] = kNone;
            e.next_sibling[made] = kNone;
            if (current < static_cast<int>(e.clear_code)) {
                e.next_sibling[made] = e.first_child[current];
                e.first_child[current] = static_cast<int16_t>(made);
                e.pixel_child[static_cast<unsigned>(current) << 8 | p] = static_cast<uint16_t>(made);
            } else if (last == kNone) {
                e.first_child[current] = static_cast<int16_t>(made);
            } else {
                e.next_sibling[last] = static_cast<int16_t>(made);
            }
            e.next_code = made + 1;
        }
        // Widen right after code 2^width is made, as a decoder does one code later; a full table
        // starts again.
        if (made == e.code_limit) {
            if (e.code_width < kMaxCodeWidth) {
                ++e.code_width;
                e.code_limit *= 2;
            } else {
                write_code(e, e.clear_code);
                reset_table(e);
            }
        }
        current = p;
    }
    e.current = current;
}

void lzw_encode_finish() {
    GifLzwEncoder& e = encoder;
    // An image without pixels has no string to close.
    if (e.current != kNone) write_code(e, static_cast<unsigned>(e.current));
    write_code(e, e.end_code);
    if (e.bit_count > 0) put_data_byte(e, static_cast<uint8_t>(e.bits));
    if (e.block_count > 0) {
        output_byte(*e.out, static_cast<uint8_t>(e.block_count));
        output_bytes(*e.out, e.block, e.block_count);
    }
    output_byte(*e.out, 0);
    e.bits = 0;
    e.bit_count = 0;
    e.block_count = 0;
}

void encode_from_temp(OutputStream& out, TempFile& temp, uint16_t width, uint16_t height, unsigned bits) {
    std::vector<uint8_t> row(width);
    lzw_encode_start(out, bits);
    for (uint32_t r = 0; r < height; ++r) {
        uint64_t position = interlaced_row_position(r, height);
        if (!temp_seek(temp, position * width)) std::fputs("Error reading temp file - seek.\n", stderr);
        size_t got = temp_read(temp, row.data(), width);
        std::fill(row.begin() + static_cast<std::ptrdiff_t>(got), row.end(), 0);
        lzw_encode_pixels(row.data(), width);
    }
    lzw_encode_finish();
}

}  // namespace deweave
