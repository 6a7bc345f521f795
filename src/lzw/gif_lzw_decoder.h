// GIF LZW decoding, shared by the viewer's GIF reader and deweave: variable-width codes (up to
// 12 bits, least significant bit first) from data sub-blocks, expanded into rows of colour
// indices that go to the caller's row sink.
//
// Decoded pixels go to a window of recent output, from which full rows are handed on. Every
// table string is a run of earlier output (the previous string plus the first pixel of the one
// after it), so the table remembers where each string was last written and a code is expanded
// by one block copy from the window. Strings older than the window are expanded along the
// prefix chain instead. The table keeps a code's place and length in one 32-bit word, so that
// it stays in the first-level cache next to the window. The clear and end codes and the codes
// not yet defined share one "undefined" word, so that a single test on the word sends every
// unusual code down the slow path.
//
// Codes come from a 64-bit bit buffer topped up eight bytes at a time while the current
// sub-block has them. A block terminator is only looked at, not consumed, until a code needs
// bits beyond it, so the caller's skip of the rest of the data finds it.
//
// The table keeps every chain well formed whatever the data say: a code's prefix is always a
// smaller, defined code and its length is known, so no walk or copy can loop or run past the
// window, the row or the table.
//
// The rules for damaged or unusual data, the same in both programs:
// - the code width grows once the next free entry needs another bit, checked after every code
//   including the first after a clear code, as giflib does (so minimum code sizes 0 and 1 read
//   their second code one bit wider);
// - the first code after a clear code (or at the start) adds nothing; if it is not a pixel it
//   stands for its value masked to the pixel codes;
// - a code beyond the next free entry stands for the next free entry (the previous string plus
//   its own first pixel);
// - a full table without a clear code goes on decoding with the table as it is;
// - every pixel is limited to the bits of the colour table in force.
//
// Source, the input's buffer (used as locals while decoding, so that the compiler can keep them
// in registers):
//   const uint8_t* buffer() const; uint32_t count() const; uint32_t pos() const;
//   void set_pos(uint32_t);   // hands back the place reached
//   bool refill();            // at the end of the buffer: the next block; false once the input ended
// Row sink: bool operator()(const uint8_t* row), called once per complete row; false stops.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace gif_lzw {

constexpr uint16_t table_size = 4096;
constexpr uint16_t max_code_width = 12;
// Larger minimum code sizes give first codes too wide for a 12-bit table.
constexpr uint8_t max_min_code_size = 11;

// How the data of one image ended.
enum class Ending : uint8_t {
    end_code,     // the end code
    terminator,   // a block terminator before the end code (already consumed)
    input_ended,  // the input ended inside the data
    stopped,      // every row is out, or the sink stopped the decoding
};

// The code numbers that follow from a minimum code size.
struct CodeSizes {
    uint16_t clear, end, first_free, first_width;
};
constexpr CodeSizes code_sizes(uint8_t min_code_size) {
    const uint16_t clear = uint16_t(1u << min_code_size);
    return {clear, uint16_t(clear + 1), uint16_t(clear + 2), uint16_t(min_code_size + 1)};
}

// max_row: the widest row the program decodes.
template <class Source, uint32_t max_row>
class Decoder {
  public:
    // Where the data stand between calls: bytes left in the current sub-block, and bits taken
    // from the data but not yet used. The caller skips the rest of the data from here.
    uint16_t block_left = 0;
    uint64_t bits = 0;
    uint16_t bits_held = 0;
    // Pixels of the unfinished row when the data ended.
    uint32_t unfinished_pixels = 0;

    // The image data start: no sub-block and no bits held.
    void start_data() {
        block_left = 0;
        bits = 0;
        bits_held = 0;
    }

    // Decodes one image's data after its minimum code size byte (at most max_min_code_size)
    // into `rows` rows of `row_length` pixels (1..max_row), each limited to root_mask.
    template <class RowSink>
    Ending decode(Source& source, uint8_t min_code_size, uint16_t root_mask, uint32_t row_length,
                  uint32_t rows, RowSink&& row_sink);

  private:
    static constexpr uint32_t copy_block = 16;

    // The window: first one pixel per root code, then decoded pixels in image order. Sliding
    // keeps the newest window_keep pixels, which always covers the unfinished row. The slack
    // takes the longest string plus a block copy's overrun.
    static constexpr uint32_t root_area = table_size + copy_block;
    static constexpr uint32_t window_keep =
        (max_row + table_size + 32 * 1024 - 1) / (32 * 1024) * (32 * 1024);
    static constexpr uint32_t window_size = window_keep < 64 * 1024 ? 256 * 1024 : 4 * window_keep;
    static constexpr uint32_t window_slack = table_size + 2 * copy_block;
    uint8_t window[root_area + window_size + window_slack];
    static_assert(window_keep > max_row + table_size);

    // Each code's string: where in the window it was last written (low 20 bits; `gone` once
    // the window has moved past it) and its length in pixels (high 12 bits, at most 4095).
    static constexpr uint32_t place_bits = 20;
    static constexpr uint32_t place_mask = (1u << place_bits) - 1;
    static constexpr uint32_t gone = place_mask;
    // The clear and end codes and the codes not yet defined: gone, with a length no string
    // reaches, and every bit set so that a table is emptied a byte at a time.
    static constexpr uint32_t undefined = 0xFFFFFFFF;
    static_assert((undefined & place_mask) == gone && undefined >> place_bits >= table_size - 1);
    static_assert(root_area + window_size + window_slack < gone);
    uint32_t code_string[table_size];
    static uint32_t string_word(uint32_t place, uint32_t length) { return place | length << place_bits; }

    // The chains, for strings that are gone from the window.
    uint16_t prefix[table_size];  // the string without its last pixel
    uint8_t suffix[table_size];   // its last pixel

    // Codes below the clear code are single pixels. Codes above the colour table but below
    // the clear code are never defined by the format; they stand for their value masked to
    // the table so that every pixel indexes the colour table in force.
    void set_root_codes(uint16_t clear_code, uint16_t root_mask) {
        for (uint16_t k = 0; k < clear_code; ++k) {
            const uint8_t pixel = uint8_t(k & root_mask);
            window[k] = pixel;
            code_string[k] = string_word(k, 1);
            prefix[k] = 0;
            suffix[k] = pixel;
        }
        // The clear and end codes and every table code start undefined.
        std::memset(code_string + clear_code, 0xFF, (table_size - clear_code) * sizeof code_string[0]);
    }

    // Moves the newest window_keep pixels to the start of the output part of the window.
    // Strings that were only in the dropped part are expanded along their chains from then on.
    // Returns how far everything moved back.
    uint32_t slide_window(uint32_t out, uint32_t next) {
        const uint32_t keep_from = out - window_keep;
        std::memmove(window + root_area, window + keep_from, window_keep);
        const uint32_t shift = keep_from - root_area;
        for (uint32_t k = 0; k < next; ++k) {
            const uint32_t place = code_string[k] & place_mask;
            if (place < root_area || place == gone) continue;
            code_string[k] = place >= keep_from ? code_string[k] - shift : (code_string[k] | gone);
        }
        return shift;
    }

    // Writes the string of `code` to out[0 .. length - 1] along its chain.
    void expand_string(uint8_t* out, uint16_t code, uint32_t length) const {
        uint32_t i = length;
        while (--i > 0) {
            out[i] = suffix[code];
            code = prefix[code];
        }
        out[0] = suffix[code];
    }

    // Copies `length` pixels that lie at least `length` pixels back; may write up to
    // copy_block - 1 pixels beyond them, which later output overwrites.
    static void copy_string(uint8_t* out, const uint8_t* from, uint32_t length) {
        uint32_t done = 0;
        do {
            std::memmove(out + done, from + done, copy_block);
            done += copy_block;
        } while (done < length);
    }
};

template <class Source, uint32_t max_row>
template <class RowSink>
Ending Decoder<Source, max_row>::decode(Source& source, uint8_t min_code_size, uint16_t root_mask,
                                        uint32_t row_length, uint32_t rows, RowSink&& row_sink) {
    unfinished_pixels = 0;
    if (rows == 0 || row_length == 0 || row_length > max_row || min_code_size > max_min_code_size)
        return Ending::stopped;
    const CodeSizes sizes = code_sizes(min_code_size);
    const uint32_t clear_code = sizes.clear;
    const uint32_t end_code = sizes.end;
    set_root_codes(sizes.clear, root_mask);

    // The code reader, in locals. The current sub-block ends at buffer[block_end] (which may lie
    // beyond the buffer); below fast_end eight bytes at once are data of the current sub-block.
    // Bits above the `held` ones may already hold the data bytes that follow.
    const uint8_t* buffer;
    uint32_t count, pos, block_end, fast_end;
    uint64_t bits = this->bits;
    uint32_t held = bits_held;
    auto load = [&]() __attribute__((always_inline)) {
        buffer = source.buffer();
        count = source.count();
        pos = source.pos();
        block_end = pos + block_left;
        fast_end = block_end < count ? block_end : count;
    };
    auto store = [&]() __attribute__((always_inline)) {
        source.set_pos(pos);
        block_left = uint16_t(block_end - pos);
        this->bits = bits;
        bits_held = uint16_t(held);
    };
    load();
    // Set once no more data bytes follow: a block terminator comes next (not yet consumed), or the
    // input ended.
    enum : uint8_t { data_ok, data_terminator, data_ended } status = data_ok;
    // At the end of the buffer: the next block of the input.
    auto refill = [&]() __attribute__((always_inline))->bool {
        const uint32_t in_block = block_end - pos;
        source.set_pos(pos);
        const bool more = source.refill();
        buffer = source.buffer();
        count = source.count();
        pos = source.pos();
        block_end = pos + in_block;
        return more && pos < count;
    };
    // Byte by byte, across sub-blocks and buffers, up to the end of the data: at least 56 bits
    // held (at most 63) unless the data end first.
    auto fill_slowly = [&]() __attribute__((always_inline)) {
        while (held < 56 && status == data_ok) {
            if (pos >= count && !refill()) {
                status = data_ended;
                break;
            }
            if (pos == block_end) {
                if (buffer[pos] == 0) {
                    status = data_terminator;
                    break;
                }
                block_end = pos + 1 + buffer[pos];
                ++pos;
                continue;
            }
            bits |= uint64_t(buffer[pos++]) << held;
            held += 8;
        }
        fast_end = block_end < count ? block_end : count;
    };
    uint32_t width = sizes.first_width;
    // True once `width` bits are held; tops the bits up to at least 56 where it can do so at once.
    auto fetch = [&]() __attribute__((always_inline))->bool {
        if (pos + 8 <= fast_end) [[likely]] {
            uint64_t eight;
            std::memcpy(&eight, buffer + pos, 8);
            if constexpr (std::endian::native == std::endian::big) eight = __builtin_bswap64(eight);
            bits |= eight << held;
            pos += (63 - held) >> 3;
            held |= 56;
        } else if (held < width) {
            fill_slowly();
            if (held < width) return false;
        }
        return true;
    };

    uint32_t mask = (1u << width) - 1;
    uint32_t next = sizes.first_free;
    uint32_t limit = 2 * clear_code;  // the next free entry that widens the codes
    uint32_t old = 0;                 // the previous code
    uint32_t previous = 0;            // its string, as a code_string word
    uint32_t out = root_area;         // next pixel goes to window[out]
    uint32_t row_start = root_area;   // first pixel of the unfinished row
    uint32_t row_end = root_area + row_length;
    constexpr uint32_t slide_mark = root_area + window_size - window_slack;

    // Once the next free entry needs another bit; checked after every code, the first of a
    // table included.
    auto widen = [&]() __attribute__((always_inline)) {
        if (next >= limit && width < max_code_width) {
            ++width;
            mask = (1u << width) - 1;
            limit *= 2;
        }
    };
    auto slide = [&] {
        const uint32_t shift = slide_window(out, next);
        out -= shift;
        previous -= shift;
        row_start -= shift;
        row_end -= shift;
    };
    // Hands on every complete row; false once the decoding stops.
    auto rows_out = [&] {
        do {
            const uint8_t* const row = window + row_start;
            row_start = row_end;
            row_end += row_length;
            store();
            const bool go_on = row_sink(row);
            load();
            if (!go_on || --rows == 0) return false;
        } while (out >= row_end);
        return true;
    };

    Ending ending = Ending::end_code;
    for (;;) {
        // A table starts: at the start of the data or after a clear code. Its first code is a
        // single pixel and adds nothing; if it is not a pixel it stands for its value masked
        // to the pixel codes.
        width = sizes.first_width;
        mask = (1u << width) - 1;
        std::memset(code_string + sizes.first_free, 0xFF, (next - sizes.first_free) * sizeof code_string[0]);
        next = sizes.first_free;
        limit = 2 * clear_code;
        uint32_t code;
        do {
            if (!fetch()) goto data_ended;
            code = uint32_t(bits) & mask;
            bits >>= width;
            held -= width;
        } while (code == clear_code);
        if (code == end_code) goto done;
        if (code > clear_code) code &= clear_code - 1;
        if (out > slide_mark) slide();
        window[out] = window[code];
        widen();
        previous = string_word(out, 1);
        code_string[code] = previous;
        old = code;
        ++out;
        if (out >= row_end && !rows_out()) goto stopped;

        for (;;) {
            if (!fetch()) [[unlikely]]
                goto data_ended;
            code = uint32_t(bits) & mask;
            bits >>= width;
            held -= width;
            if (out > slide_mark) [[unlikely]]
                slide();
            uint8_t* const dest = window + out;
            const uint32_t string = code_string[code];
            uint32_t length = string >> place_bits;
            uint8_t first;
            if ((string & place_mask) != gone) [[likely]] {
                const uint8_t* const from = window + (string & place_mask);
                first = *from;
                copy_string(dest, from, length);
            } else if (string != undefined) {
                // Older than the window.
                expand_string(dest, uint16_t(code), length);
                first = dest[0];
            } else if (code == clear_code) {
                break;
            } else if (code == end_code) {
                goto done;
            } else {
                // The code being defined right now (or, in damaged data, one beyond it) is
                // the previous string plus its own first pixel.
                length = previous >> place_bits;
                const uint8_t* const from = window + (previous & place_mask);
                first = *from;
                copy_string(dest, from, length);
                dest[length++] = first;
                code = next;
            }
            if (next < table_size) [[likely]] {
                // The new string is the previous one followed by this one's first pixel,
                // so it lies in the output where the previous string begins.
                code_string[next] = previous + (1u << place_bits);
                prefix[next] = uint16_t(old);
                suffix[next] = first;
                ++next;
                if (next >= limit) [[unlikely]]
                    widen();
            }
            previous = string_word(out, length);
            code_string[code] = previous;
            old = code;
            out += length;
            if (out >= row_end) [[unlikely]] {
                if (!rows_out()) goto stopped;
            }
        }
    }

data_ended:
    if (status == data_terminator) {
        block_end = ++pos;
        ending = Ending::terminator;
    } else {
        ending = Ending::input_ended;
    }
done:
    store();
    // An unfinished last row is not handed on.
    unfinished_pixels = out - row_start;
    return ending;
stopped:
    store();
    return Ending::stopped;
}

}  // namespace gif_lzw
