// The string table is an open-addressing hash table keyed by (string, next pixel), sized so that
// it stays at most half full and fits the first-level cache; it is emptied at every clear code.
// Pictures of up to 16 colours (long strings, few pixel values) index the longer strings
// directly by (string, next pixel) instead, with no hashing or probing. Two-colour pictures
// also index strings by (string, next two pixels), so that a walk along a long string takes
// one step per two pixels.
// Codes go out through a 64-bit accumulator, eight bytes at a time, into a buffer of data bytes
// that is cut into sub-blocks once it fills. When code 4095 has been given out, the next
// unmatched string is written with 12 bits and followed by a clear code.
#include "deweave/lzw_encoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "deweave/row_order.h"

namespace deweave {

namespace {

constexpr unsigned kTableSize = 4096;
constexpr unsigned kMaxCodeWidth = 12;
constexpr int kNone = -1;

// A slot holds the key (string code << 8 | pixel, 20 bits) and the code of that longer string
// above it. No code has itself as prefix, so all bits set marks an empty slot.
constexpr unsigned kSlots = 8192;
constexpr uint32_t kEmpty = 0xFFFFFFFF;
constexpr uint32_t kKeyMask = (1u << 20) - 1;

// The direct index: for minimum code sizes up to 4, the code of (string, pixel) at
// string << min_code_size | pixel; 0 where there is none (no table code is 0).
constexpr unsigned kMaxDirectCodeSize = 4;
constexpr unsigned kDirectSlots = kTableSize << kMaxDirectCodeSize;

// Data bytes are cut into sub-blocks once this many are waiting.
constexpr size_t kDataFlush = 255 * 64;

struct GifLzwEncoder {
    OutputStream* out = nullptr;
    unsigned min_code_size = 0;
    unsigned code_width = 0;
    unsigned clear_code = 0;
    unsigned end_code = 0;
    unsigned next_code = 0;
    unsigned code_limit = 0;
    int current = kNone;

    uint32_t slots[kSlots];
    uint16_t direct[kDirectSlots];
    // Two-colour pictures: the code of (string, pixel, pixel) at string << 2 | pixel << 1 |
    // pixel, 0 where there is none; each table string's prefix and last pixel.
    bool pairs = false;
    uint16_t pair[kTableSize << 2];
    uint16_t prefix[kTableSize];
    uint8_t last[kTableSize];

    uint64_t bits = 0;  // pending bits, low first
    unsigned bit_count = 0;
    size_t data_count = 0;
    uint8_t data[kDataFlush + 16];
};

GifLzwEncoder encoder;

unsigned slot_of(uint32_t key) { return (key * 2654435761u) >> (32 - 13); }
static_assert(kSlots == 1u << 13);

// Writes the waiting data bytes as sub-blocks of 255; a shorter last one only when `all`.
void put_sub_blocks(GifLzwEncoder& e, bool all) {
    size_t done = 0;
    while (e.data_count - done >= 255 || (all && done < e.data_count)) {
        const size_t n = std::min<size_t>(255, e.data_count - done);
        output_byte(*e.out, static_cast<uint8_t>(n));
        output_bytes(*e.out, e.data + done, n);
        done += n;
    }
    std::memmove(e.data, e.data + done, e.data_count - done);
    e.data_count -= done;
}

// Adds a code to the accumulator and moves its whole bytes to the data buffer.
inline void write_code(GifLzwEncoder& e, unsigned code) {
    e.bits |= static_cast<uint64_t>(code) << e.bit_count;
    e.bit_count += e.code_width;
    std::memcpy(e.data + e.data_count, &e.bits, 8);
    e.data_count += e.bit_count >> 3;
    e.bits >>= e.bit_count & ~7u;
    e.bit_count &= 7;
    if (e.data_count >= kDataFlush) [[unlikely]]
        put_sub_blocks(e, false);
}

void reset_table(GifLzwEncoder& e) {
    e.code_width = e.min_code_size + 1;
    e.clear_code = 1u << e.min_code_size;
    e.end_code = e.clear_code + 1;
    e.next_code = e.clear_code + 2;
    e.code_limit = 2 * e.clear_code;
    if (e.pairs) std::memset(e.pair, 0, sizeof e.pair);
    if (e.min_code_size <= kMaxDirectCodeSize)
        std::memset(e.direct, 0, (kTableSize << e.min_code_size) * sizeof e.direct[0]);
    else
        std::memset(e.slots, 0xFF, sizeof e.slots);
}

}  // namespace

void lzw_encode_start(OutputStream& out, unsigned bits) {
    GifLzwEncoder& e = encoder;
    e.out = &out;
    e.min_code_size = bits > 8 ? 8 : bits < 2 ? 2 : bits;
    e.pairs = bits <= 1;
    output_byte(out, static_cast<uint8_t>(e.min_code_size));
    e.bits = 0;
    e.bit_count = 0;
    e.data_count = 0;
    reset_table(e);
    write_code(e, e.clear_code);
    e.current = kNone;
}

namespace {

// kDirectShift: the minimum code size when strings are indexed directly, 0 when hashed.
template <unsigned kDirectShift, bool kPairs>
void encode_pixels(GifLzwEncoder& e, const uint8_t* pixels, size_t i, size_t n) {
    // The encoder's state in locals while the pixels go through, so that the bytes written
    // to the data buffer cannot make the compiler reload it.
    uint32_t* const slots = e.slots;
    uint16_t* const direct = e.direct;
    uint16_t* const pair = e.pair;
    uint8_t* const last = e.last;
    const unsigned first_free = e.clear_code + 2;
    uint8_t* const data = e.data;
    uint32_t current = static_cast<uint32_t>(e.current);
    uint64_t bits = e.bits;
    unsigned bit_count = e.bit_count;
    size_t data_count = e.data_count;
    unsigned next_code = e.next_code;
    unsigned code_width = e.code_width;
    unsigned code_limit = e.code_limit;
    auto put = [&](unsigned code) __attribute__((always_inline)) {
        bits |= static_cast<uint64_t>(code) << bit_count;
        bit_count += code_width;
        std::memcpy(data + data_count, &bits, 8);
        data_count += bit_count >> 3;
        bits >>= bit_count & ~7u;
        bit_count &= 7;
        if (data_count >= kDataFlush) [[unlikely]] {
            e.data_count = data_count;
            put_sub_blocks(e, false);
            data_count = e.data_count;
        }
    };
    for (; i < n; ++i) {
        const uint8_t p = pixels[i];
        if constexpr (kPairs) {
            // Two pixels at once where both steps are strings already.
            if (i + 1 < n) {
                const uint8_t q = pixels[i + 1];
                if (((p | q) & ~1u) == 0) {
                    const unsigned two = pair[current << 2 | p << 1 | q];
                    if (two != 0) {
                        current = two;
                        ++i;
                        continue;
                    }
                }
            }
        }
        uint32_t key;
        unsigned slot;
        if constexpr (kDirectShift != 0) {
            key = current << kDirectShift | p;
            const unsigned code = direct[key];
            if (code != 0) {
                current = code;
                continue;
            }
        } else {
            key = current << 8 | p;
            slot = slot_of(key);
            uint32_t held;
            for (;;) {
                held = slots[slot];
                if ((held & kKeyMask) == key || held == kEmpty) break;
                slot = (slot + 1) & (kSlots - 1);
            }
            if (held != kEmpty) {
                current = held >> 20;
                continue;
            }
        }
        put(current);
        const unsigned made = next_code;
        if (made < kTableSize) {
            if constexpr (kDirectShift != 0)
                direct[key] = static_cast<uint16_t>(made);
            else
                slots[slot] = key | made << 20;
            if constexpr (kPairs) {
                // The new string is one step from `current` and two from its prefix.
                if (current >= first_free && ((last[current] | p) & ~1u) == 0)
                    pair[e.prefix[current] << 2 | last[current] << 1 | p] = static_cast<uint16_t>(made);
                e.prefix[made] = static_cast<uint16_t>(current);
                last[made] = p;
            }
            next_code = made + 1;
        }
        // Widen right after code 2^width is made, as a decoder does one code later; a full table
        // starts again.
        if (made == code_limit) [[unlikely]] {
            if (code_width < kMaxCodeWidth) {
                ++code_width;
                code_limit *= 2;
            } else {
                put(e.clear_code);
                reset_table(e);
                next_code = e.next_code;
                code_width = e.code_width;
                code_limit = e.code_limit;
            }
        }
        current = p;
    }
    e.current = static_cast<int>(current);
    e.bits = bits;
    e.bit_count = bit_count;
    e.data_count = data_count;
    e.next_code = next_code;
    e.code_width = code_width;
    e.code_limit = code_limit;
}

}  // namespace

void lzw_encode_pixels(const uint8_t* pixels, size_t n) {
    GifLzwEncoder& e = encoder;
    size_t i = 0;
    if (e.current == kNone) {
        if (n == 0) return;
        e.current = pixels[i++];
    }
    // The shift a constant, so that the index takes one instruction on the chain from pixel to
    // pixel.
    static_assert(kMaxDirectCodeSize == 4);
    switch (e.min_code_size) {
        case 2:
            return e.pairs ? encode_pixels<2, true>(e, pixels, i, n)
                           : encode_pixels<2, false>(e, pixels, i, n);
        case 3:
            return encode_pixels<3, false>(e, pixels, i, n);
        case 4:
            return encode_pixels<4, false>(e, pixels, i, n);
        default:
            return encode_pixels<0, false>(e, pixels, i, n);
    }
}

void lzw_encode_finish() {
    GifLzwEncoder& e = encoder;
    // An image without pixels has no string to close.
    if (e.current != kNone) write_code(e, static_cast<unsigned>(e.current));
    write_code(e, e.end_code);
    if (e.bit_count > 0) e.data[e.data_count++] = static_cast<uint8_t>(e.bits);
    put_sub_blocks(e, true);
    output_byte(*e.out, 0);
    e.bits = 0;
    e.bit_count = 0;
    e.data_count = 0;
}

void encode_from_temp(OutputStream& out, TempFile& temp, uint16_t width, uint16_t height, unsigned bits) {
    std::vector<uint8_t> row(width);
    lzw_encode_start(out, bits);
    for (uint32_t r = 0; r < height; ++r) {
        uint64_t position = interlaced_row_position(r, height);
        bool failed = false;
        size_t got = temp_read_at(temp, position * width, row.data(), width, failed);
        if (failed) std::fputs("Error reading temp file - seek.\n", stderr);
        std::fill(row.begin() + static_cast<std::ptrdiff_t>(got), row.end(), 0);
        lzw_encode_pixels(row.data(), width);
    }
    lzw_encode_finish();
}

}  // namespace deweave
