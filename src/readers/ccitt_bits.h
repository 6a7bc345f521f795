// The bit stream of a CCITT strip. Bits are kept in a 64-bit accumulator, next bit at the
// top. Bytes already in the input buffer are taken freely; a byte that needs a refill from
// DOS is read only when a bit of it is actually wanted, so that the end of the file is met
// (at_eof) exactly when the data run out and not one look-ahead earlier. The fill order is
// applied once per byte (reversed bits for fill order 2).
#pragma once
#include <cstdint>
#include <cstring>

#include "readers/buffered_file.h"
#include "readers/byte_fill.h"
#include "readers/ccitt_codes.h"

// Byte -> byte with its bits in reading order: the byte itself for fill order 1 (most
// significant bit first), its bits reversed for fill order 2.
const uint8_t* fill_order_table(uint16_t fill_order);

// Each of the eight bytes with its bits in reverse order (fill order 2).
inline uint64_t reverse_bits_in_bytes(uint64_t w) {
    w = ((w >> 1) & 0x5555555555555555ull) | ((w & 0x5555555555555555ull) << 1);
    w = ((w >> 2) & 0x3333333333333333ull) | ((w & 0x3333333333333333ull) << 2);
    return ((w >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((w & 0x0F0F0F0F0F0F0F0Full) << 4);
}

struct CcittBits {
    uint64_t acc = 0;    // valid bits from the top; the rest are 0
    uint32_t count = 0;  // valid bits
    const uint8_t* order = nullptr;
    bool lsb_first = false;

    void start(uint16_t fill_order) {
        acc = 0;
        count = 0;
        order = fill_order_table(fill_order);
        lsb_first = fill_order == 2;
    }

    // Takes bytes from the input buffer while they fit the accumulator.
    void top_up() {
        if (count >= 32) return;
        const BufferedFile& f = input_file;
        uint16_t pos = input_file.buffer_pos;
        if (f.buffer_count - pos >= 8) {
            // Eight bytes in one load; as many whole ones as fit are kept.
            uint64_t word;
            std::memcpy(&word, f.buffer + pos, 8);
            if (lsb_first) word = reverse_bits_in_bytes(word);
            word = __builtin_bswap64(word);
            const uint32_t bytes = (64 - count) / 8;
            acc |= (word & (~uint64_t(0) << (64 - 8 * bytes))) >> count;
            count += 8 * bytes;
            input_file.buffer_pos = uint16_t(pos + bytes);
            return;
        }
        while (count <= 56 && pos < f.buffer_count) {
            acc |= uint64_t(order[f.buffer[pos++]]) << (56 - count);
            count += 8;
        }
        input_file.buffer_pos = pos;
    }
    // One byte from DOS when the buffer is empty; false at the end of the data.
    bool fetch() {
        uint8_t b = next_byte_value();
        if (at_eof || io_error) return false;
        acc |= uint64_t(order[b]) << (56 - count);
        count += 8;
        return true;
    }
    // At least n bits (n <= 57) in hand; false when the data end first.
    bool want(uint32_t n) {
        if (count >= n) return true;
        top_up();
        while (count < n)
            if (!fetch()) return false;
        return true;
    }
    void drop(uint32_t n) {
        // A full accumulator can be dropped whole (a run of 63 zeros and its one).
        acc = n < 64 ? acc << n : 0;
        count -= n;
    }
    uint32_t peek(uint32_t n) const { return uint32_t(acc >> (64 - n)); }
    // Drops the bits left in the current byte.
    void align() { drop(count & 7); }

    // The next code word of the tree; ccitt_value::invalid also when the data end.
    uint16_t decode(const CcittTree& tree) {
        top_up();
        if (count >= 13) {
            const CcittLookup& first = tree.first_bits[acc >> (64 - ccitt_lookup_bits)];
            drop(first.used);
            uint16_t at = first.target;
            while (at < ccitt_leaf) {
                at = tree.nodes[at].child[acc >> 63];
                drop(1);
            }
            return uint16_t(at - ccitt_leaf);
        }
        uint16_t at = 0;
        while (at < ccitt_leaf) {
            if (!want(1)) return ccitt_value::invalid;
            at = tree.nodes[at].child[acc >> 63];
            drop(1);
        }
        return uint16_t(at - ccitt_leaf);
    }
    // Skips zero bits and the one bit that ends them; false when the data end first.
    bool skip_to_one() {
        for (;;) {
            if (!want(1)) return false;
            if (acc != 0) {
                uint32_t zeros = uint32_t(__builtin_clzll(acc));
                drop(zeros + 1);
                return true;
            }
            count = 0;
        }
    }
};

// Pixel values of the bilevel decoders.
constexpr uint8_t ccitt_white = 1;
constexpr uint8_t ccitt_black = 0;
// Runs are written below this column; a row that would run further ends the strip.
constexpr uint16_t ccitt_row_limit = 7210;
