// GIF LZW decoding, shared by the viewer's GIF reader and deweave: variable-width codes (up to
// 12 bits, least significant bit first) from data sub-blocks, expanded into rows of colour
// indices that go to the caller's row sink.
//
// Decoded pixels go to a window of recent output, from which full rows are handed on. Every
// table string is a run of earlier output (the previous string plus the first pixel of the one
// after it), so the table remembers where each string was last written and a code is expanded
// by one block copy from the window. Strings older than the window are expanded along the
// prefix chain instead. The table keeps a code's place and length in one 32-bit word, so that
// it stays in the first-level cache next to the window.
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
    static constexpr uint16_t no_code = 0xFFFF;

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
    static_assert(root_area + window_size + window_slack < gone);
    uint32_t code_string[table_size];
    static uint32_t string_word(uint32_t place, uint32_t length) { return place | length << place_bits; }

    // The chains, for strings that are gone from the window.
    uint16_t prefix[table_size];  // the string without its last pixel
    uint8_t suffix[table_size];   // its last pixel

    // How taking a byte ended.
    enum : uint8_t { data_ok = 0, data_terminator = 1, data_ended = 2 };

    // The code reader's state, held in locals while an image decodes; synced with the decoder
    // and the source around calls out.
    struct CodeReader {
        Decoder& d;
        Source& source;
        const uint8_t* buffer;
        uint32_t pos;
        uint32_t count;
        uint16_t block_left;
        uint16_t bits_held;
        uint64_t bits;
        uint8_t status = data_ok;

        CodeReader(Decoder& decoder, Source& s) : d(decoder), source(s) { load(); }
        void load() {
            buffer = source.buffer();
            pos = source.pos();
            count = source.count();
            block_left = d.block_left;
            bits = d.bits;
            bits_held = d.bits_held;
        }
        void store() const {
            source.set_pos(pos);
            d.block_left = block_left;
            d.bits = bits;
            d.bits_held = bits_held;
        }

        // One byte of the input; refills the buffer when it is used up.
        uint8_t input_byte() {
            if (pos >= count) [[unlikely]] {
                source.set_pos(pos);
                const bool more = source.refill();
                buffer = source.buffer();
                pos = source.pos();
                count = source.count();
                if (!more || pos >= count) {
                    status = data_ended;
                    return 0;
                }
            }
            return buffer[pos++];
        }

        // One data byte; a count byte of 0 is the block terminator and ends the data.
        uint8_t data_byte() {
            if (block_left == 0) [[unlikely]] {
                if (status != data_ok) return 0;
                block_left = input_byte();
                if (status != data_ok) return 0;
                if (block_left == 0) {
                    status = data_terminator;
                    return 0;
                }
            }
            --block_left;
            return input_byte();
        }

        uint16_t read_code(uint16_t width) {
            if (bits_held < width) {
                if (block_left >= 4 && count - pos >= 4) [[likely]] {
                    // Four data bytes of the current sub-block at once.
                    uint32_t four = uint32_t(buffer[pos]) | uint32_t(buffer[pos + 1]) << 8 |
                                    uint32_t(buffer[pos + 2]) << 16 | uint32_t(buffer[pos + 3]) << 24;
                    bits |= uint64_t(four) << bits_held;
                    bits_held = uint16_t(bits_held + 32);
                    pos += 4;
                    block_left = uint16_t(block_left - 4);
                } else {
                    do {
                        bits |= uint64_t(data_byte()) << bits_held;
                        bits_held = uint16_t(bits_held + 8);
                    } while (bits_held < width);
                }
            }
            uint16_t code = uint16_t(bits & ((1u << width) - 1));
            bits >>= width;
            bits_held = uint16_t(bits_held - width);
            return code;
        }
    };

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
    }

    // Moves the newest window_keep pixels to the start of the output part of the window.
    // Strings that were only in the dropped part are expanded along their chains from then on.
    void slide_window(uint32_t& out, uint32_t& previous, uint32_t& row_start, uint16_t next) {
        const uint32_t keep_from = out - window_keep;
        std::memmove(window + root_area, window + keep_from, window_keep);
        const uint32_t shift = keep_from - root_area;
        for (uint16_t k = 0; k < next; ++k) {
            const uint32_t place = code_string[k] & place_mask;
            if (place < root_area || place == gone) continue;
            code_string[k] = place >= keep_from ? code_string[k] - shift : (code_string[k] | gone);
        }
        out -= shift;
        previous -= shift;
        row_start -= shift;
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
    const uint16_t clear_code = sizes.clear;
    const uint16_t end_code = sizes.end;
    set_root_codes(clear_code, root_mask);

    CodeReader reader(*this, source);
    uint16_t width = sizes.first_width;
    uint16_t next = sizes.first_free;
    uint16_t limit = uint16_t(2 * clear_code);
    uint16_t old = no_code;
    uint32_t out = root_area;        // next pixel goes to window[out]
    uint32_t row_start = root_area;  // first pixel of the unfinished row
    uint32_t previous = root_area;   // where the previous string was written
    uint32_t previous_length = 0;
    constexpr uint32_t slide_mark = root_area + window_size - window_slack;
    Ending ending = Ending::end_code;

    for (;;) {
        uint16_t code = reader.read_code(width);
        if (reader.status != data_ok) [[unlikely]] {
            ending = reader.status == data_ended ? Ending::input_ended : Ending::terminator;
            break;
        }
        if (code == end_code) break;
        if (code == clear_code) {
            width = sizes.first_width;
            next = sizes.first_free;
            limit = uint16_t(2 * clear_code);
            old = no_code;
            continue;
        }

        if (out > slide_mark) [[unlikely]]
            slide_window(out, previous, row_start, next);
        uint8_t* const dest = window + out;
        uint32_t length;
        if (old == no_code) [[unlikely]] {
            // First code of a table: a single pixel; nothing is added to the table.
            code = code < clear_code ? code : uint16_t(code & (clear_code - 1));
            *dest = window[code];
            length = 1;
        } else {
            const bool extra = code >= next;
            // The code being defined right now (or, in damaged data, one beyond it) is
            // the previous string plus its own first pixel.
            const uint16_t string_code = extra ? old : code;
            const uint32_t string = code_string[string_code];
            length = string >> place_bits;
            const uint32_t place = string & place_mask;
            uint8_t first;
            if (place != gone) [[likely]] {
                first = window[place];
                copy_string(dest, window + place, length);
            } else {
                expand_string(dest, string_code, length);
                first = dest[0];
            }
            if (extra) dest[length++] = first;
            if (next < table_size) {
                // The new string is the previous one followed by this one's first pixel,
                // so it lies in the output where the previous string begins.
                code_string[next] = string_word(previous, previous_length + 1);
                prefix[next] = old;
                suffix[next] = first;
                ++next;
            }
            if (extra) code = uint16_t(next - 1);
        }
        // After every code, the first included: once the next free entry needs another bit.
        if (next >= limit && width < max_code_width) {
            ++width;
            limit = uint16_t(limit * 2);
        }
        code_string[code] = string_word(out, length);
        previous = out;
        previous_length = length;
        old = code;
        out += length;

        while (out - row_start >= row_length) {
            const uint8_t* const row = window + row_start;
            row_start += row_length;
            reader.store();
            const bool go_on = row_sink(row);
            reader.load();
            if (!go_on || --rows == 0) {
                reader.store();
                return Ending::stopped;
            }
        }
    }
    reader.store();
    // An unfinished last row is not handed on.
    unfinished_pixels = out - row_start;
    return ending;
}

}  // namespace gif_lzw
