// GIF LZW decoder. Codes are read least significant bit first from the data sub-blocks,
// taking bytes straight out of the input file's buffer.
//
// Decoded pixels go to a window of recent output, from which full rows are moved into
// row_buffer as blocks. Every table string is a run of earlier output (the previous
// string plus the first pixel of the one after it), so the table remembers where each
// string was last written and a code is expanded by one block copy from the window.
// Strings older than the window are expanded along the prefix chain instead. The table
// keeps a code's place and length in one 32-bit word, so that it stays in the first-level
// cache next to the window.
//
// The table keeps every chain well formed whatever the data say: a code's prefix is
// always a smaller, defined code and its length is known, so no walk or copy can loop
// or run past the window, the row or the table.
#include "readers/lzw_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "readers/buffered_file.h"
#include "readers/gif_reader.h"
#include "readers/image_info.h"
#include "viewer/row_interface.h"

uint8_t initial_code_width = 9;
uint16_t root_mask = 255;
uint16_t row_end = 0;
uint16_t block_left = 0;
uint16_t bit_pos = 0;
uint8_t lzw_met_terminator = 0;

namespace {

constexpr uint16_t max_code_width = 12;
constexpr uint16_t no_code = 0xFFFF;

uint16_t code_width;
uint16_t clear_code;
uint16_t end_code;
uint16_t next_code;
uint16_t code_limit;

constexpr uint32_t copy_block = 16;

// The window: first one pixel per root code, then decoded pixels in image order. Sliding
// keeps the newest window_keep pixels, which always covers the unfinished row. The slack
// takes the longest string plus a block copy's overrun.
constexpr uint32_t root_area = lzw_table_size + copy_block;
constexpr uint32_t window_size = 256 * 1024;
constexpr uint32_t window_keep = 32 * 1024;
constexpr uint32_t window_slack = lzw_table_size + 2 * copy_block;
uint8_t window[root_area + window_size + window_slack];
static_assert(window_keep > row_buffer_size + lzw_table_size);

// Each code's string: where in the window it was last written (low 20 bits; `gone` once
// the window has moved past it) and its length in pixels (high 12 bits, at most 4095).
constexpr uint32_t place_bits = 20;
constexpr uint32_t place_mask = (1u << place_bits) - 1;
constexpr uint32_t gone = place_mask;
static_assert(sizeof window < gone);
uint32_t code_string[lzw_table_size];
inline uint32_t string_word(uint32_t place, uint32_t length) { return place | length << place_bits; }

// The chains, for strings that are gone from the window.
uint16_t prefix[lzw_table_size];  // the string without its last pixel
uint8_t suffix[lzw_table_size];   // its last pixel

// How taking a byte ended.
enum : uint8_t { data_ok = 0, data_terminator = 1, data_ended = 2 };

// Bits taken from the data but not yet used, least significant first.
uint64_t bit_buffer;
uint16_t bit_count;

// The code reader's state, held in locals while an image decodes so that the compiler
// can keep it in registers; synced with the module state around calls out.
struct CodeReader {
    const uint8_t* buffer;
    uint16_t pos;
    uint16_t count;
    uint16_t block_left;
    uint16_t bits_held;
    uint64_t bits;
    uint8_t status;

    void load() {
        buffer = input_file.buffer;
        pos = input_file.buffer_pos;
        count = input_file.buffer_count;
        block_left = ::block_left;
        bits = bit_buffer;
        bits_held = bit_count;
        status = data_ok;
    }
    void store() const {
        input_file.buffer_pos = pos;
        ::block_left = block_left;
        bit_buffer = bits;
        bit_count = bits_held;
        ::bit_pos = uint16_t((8 - (bits_held & 7)) & 7);
    }

    // One byte of the file; refills the buffer when it is used up.
    uint8_t file_byte() {
        if (pos >= count) [[unlikely]] {
            input_file.buffer_pos = pos;
            refill_buffer();
            pos = input_file.buffer_pos;
            count = input_file.buffer_count;
            if (count == 0) {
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
            block_left = file_byte();
            if (status != data_ok) return 0;
            if (block_left == 0) {
                status = data_terminator;
                return 0;
            }
        }
        --block_left;
        return file_byte();
    }

    uint16_t read_code(uint16_t width) {
        if (bits_held < width) {
            if (block_left >= 4 && count - pos >= 4) [[likely]] {
                // Four data bytes of the current sub-block at once.
                uint32_t four = uint32_t(buffer[pos]) | uint32_t(buffer[pos + 1]) << 8 |
                                uint32_t(buffer[pos + 2]) << 16 | uint32_t(buffer[pos + 3]) << 24;
                bits |= uint64_t(four) << bits_held;
                bits_held = uint16_t(bits_held + 32);
                pos = uint16_t(pos + 4);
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
void set_root_codes() {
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
inline void expand_string(uint8_t* out, uint16_t code, uint32_t length) {
    uint32_t i = length;
    while (--i > 0) {
        out[i] = suffix[code];
        code = prefix[code];
    }
    out[0] = suffix[code];
}

// Copies `length` pixels that lie at least `length` pixels back; may write up to
// copy_block - 1 pixels beyond them, which later output overwrites.
inline void copy_string(uint8_t* out, const uint8_t* from, uint32_t length) {
    uint32_t done = 0;
    do {
        std::memmove(out + done, from + done, copy_block);
        done += copy_block;
    } while (done < length);
}

}  // namespace

void lzw_start_data() {
    block_left = 0;
    bit_pos = 0;
    bit_buffer = 0;
    bit_count = 0;
}

void lzw_init() {
    code_width = initial_code_width;
    clear_code = code_width <= 1 ? 1 : uint16_t(1u << (code_width - 1));
    end_code = clear_code + 1;
    next_code = clear_code + 2;
    code_limit = uint16_t(2 * clear_code);
}

uint16_t lzw_read_code() {
    CodeReader reader;
    reader.load();
    uint16_t code = reader.read_code(code_width);
    reader.store();
    if (*input_file.at_eof) gif_unexpected_end();
    return code;
}

void lzw_decode_image() {
    lzw_met_terminator = 0;
    set_root_codes();

    const uint32_t row_length = uint32_t(row_end) + 1;
    // Rows the image still needs; data beyond the last row are not drawn.
    uint32_t rows_left = image_info.image_height;
    if (rows_left == 0 || row_length > row_buffer_size) return;

    CodeReader reader;
    reader.load();
    uint16_t width = code_width;
    uint16_t next = next_code;
    uint16_t limit = code_limit;
    uint16_t old = no_code;
    uint32_t out = root_area;        // next pixel goes to window[out]
    uint32_t row_start = root_area;  // first pixel of the unfinished row
    uint32_t previous = root_area;   // where the previous string was written
    uint32_t previous_length = 0;
    constexpr uint32_t slide_mark = root_area + window_size - window_slack;

    for (;;) {
        uint16_t code = reader.read_code(width);
        if (reader.status != data_ok) [[unlikely]] {
            if (reader.status == data_ended) {
                reader.store();
                gif_unexpected_end();
                return;
            }
            lzw_met_terminator = 1;
            break;
        }
        if (code == end_code) break;
        if (code == clear_code) {
            lzw_init();
            width = code_width;
            next = next_code;
            limit = code_limit;
            old = no_code;
            continue;
        }

        if (out > slide_mark) [[unlikely]]
            slide_window(out, previous, row_start, next);
        uint8_t* const dest = window + out;
        uint32_t length;
        uint8_t first;
        if (old == no_code) [[unlikely]] {
            // First code of a table: a single pixel; nothing is added to the table.
            code = code < clear_code ? code : uint16_t(code & (clear_code - 1));
            *dest = first = window[code];
            length = 1;
        } else {
            const bool extra = code >= next;
            // The code being defined right now (or, in damaged data, one beyond it) is
            // the previous string plus its own first pixel.
            const uint16_t string_code = extra ? old : code;
            const uint32_t string = code_string[string_code];
            length = string >> place_bits;
            const uint32_t place = string & place_mask;
            if (place != gone) [[likely]] {
                first = window[place];
                copy_string(dest, window + place, length);
            } else {
                expand_string(dest, string_code, length);
                first = dest[0];
            }
            if (extra) dest[length++] = first;
            if (next < lzw_table_size) {
                // The new string is the previous one followed by this one's first pixel,
                // so it lies in the output where the previous string begins.
                code_string[next] = string_word(previous, previous_length + 1);
                prefix[next] = old;
                suffix[next] = first;
                ++next;
                if (next >= limit && width < max_code_width) {
                    ++width;
                    limit = uint16_t(limit * 2);
                }
            }
            if (extra) code = uint16_t(next - 1);
        }
        code_string[code] = string_word(out, length);
        previous = out;
        previous_length = length;
        old = code;
        out += length;

        while (out - row_start >= row_length) {
            std::memcpy(row_buffer, window + row_start, row_length);
            row_start += row_length;
            row_x = uint16_t(row_length);
            reader.store();
            gif_row_done();
            reader.load();
            row_x = 0;
            if (stop_requested || image_done || --rows_left == 0) {
                reader.store();
                return;
            }
        }
    }
    reader.store();
    // An unfinished last row is not drawn.
    row_x = uint16_t(out - row_start);
    code_width = width;
    next_code = next;
    code_limit = limit;
}
