// GIF LZW decoder. Codes are read least significant bit first from the data sub-blocks,
// taking bytes straight out of the input file's buffer.
//
// Decoded pixels go to a window of recent output, from which full rows are moved into
// row_buffer as blocks. Every table string is a run of earlier output (the previous
// string plus the first pixel of the one after it), so the table remembers where each
// string was last written and a code is expanded by one block copy from the window.
// Strings older than the window are expanded along the prefix chain instead.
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

// One code of the table, kept together so that a code costs one cache line.
struct TableEntry {
    // Where the string can be copied from: the window (where it was last written) or,
    // for a single pixel, root_pixels. Null once the window has moved past it.
    const uint8_t* source;
    uint16_t length;  // pixels in the string
    uint16_t prefix;  // the string without its last pixel
    uint8_t suffix;   // its last pixel
    uint8_t first;    // its first pixel
};
TableEntry table[lzw_table_size];

constexpr uint32_t copy_block = 16;
// One pixel per root code, padded for a block copy's overrun.
uint8_t root_pixels[lzw_table_size + copy_block];

// The output window: decoded pixels in image order. Sliding keeps the newest window_keep
// pixels, which always covers the unfinished row. The slack takes the longest string
// plus a block copy's overrun.
constexpr uint32_t window_size = 256 * 1024;
constexpr uint32_t window_keep = 32 * 1024;
constexpr uint32_t window_slack = lzw_table_size + 2 * copy_block;
uint8_t window[window_size + window_slack];
static_assert(window_keep > row_buffer_size + lzw_table_size);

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
        root_pixels[k] = pixel;
        table[k] = {root_pixels + k, 1, 0, pixel, pixel};
    }
}

// Moves the newest window_keep pixels to the start of the window. Strings that were
// only in the dropped part are expanded along their chains from then on.
void slide_window(uint8_t*& out, uint8_t*& previous, uint8_t*& row_start, uint16_t next) {
    const uint8_t* keep_from = out - window_keep;
    std::memmove(window, keep_from, window_keep);
    const ptrdiff_t shift = keep_from - window;
    const uintptr_t window_begin = reinterpret_cast<uintptr_t>(window);
    const uintptr_t window_end = window_begin + sizeof window;
    for (uint16_t k = 0; k < next; ++k) {
        const uintptr_t source = reinterpret_cast<uintptr_t>(table[k].source);
        if (source < window_begin || source >= window_end) continue;  // a root pixel, or none
        table[k].source =
            source >= reinterpret_cast<uintptr_t>(keep_from) ? table[k].source - shift : nullptr;
    }
    out -= shift;
    previous -= shift;
    row_start -= shift;
}

// Writes the string of `code` to out[0 .. its length - 1] along its chain.
inline void expand_string(uint8_t* out, uint16_t code) {
    uint16_t i = table[code].length;
    while (--i > 0) {
        out[i] = table[code].suffix;
        code = table[code].prefix;
    }
    out[0] = table[code].suffix;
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
    uint8_t* out = window;        // next pixel goes here
    uint8_t* row_start = window;  // first pixel of the unfinished row
    uint8_t* previous = window;   // where the previous string was written
    uint16_t previous_length = 0;
    uint8_t* const slide_mark = window + window_size - window_slack;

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
        uint16_t length;
        if (old == no_code) [[unlikely]] {
            // First code of a table: a single pixel; nothing is added to the table.
            code = code < clear_code ? code : uint16_t(code & (clear_code - 1));
            *out = root_pixels[code];
            length = 1;
        } else {
            const bool extra = code >= next;
            // The code being defined right now (or, in damaged data, one beyond it) is
            // the previous string plus its own first pixel.
            const uint16_t string_code = extra ? old : code;
            const TableEntry& entry = table[string_code];
            length = entry.length;
            const uint8_t first = entry.first;
            if (entry.source != nullptr) [[likely]] {
                copy_string(out, entry.source, length);
            } else {
                expand_string(out, string_code);
            }
            if (extra) out[length++] = first;
            if (next < lzw_table_size) {
                // The new string is the previous one followed by this one's first pixel,
                // so it lies in the output where the previous string begins.
                table[next] = {previous, uint16_t(previous_length + 1), old, first, table[old].first};
                ++next;
                if (next >= limit && width < max_code_width) {
                    ++width;
                    limit = uint16_t(limit * 2);
                }
            }
            if (extra) code = uint16_t(next - 1);
        }
        table[code].source = out;
        previous = out;
        previous_length = length;
        old = code;
        out += length;

        while (uint32_t(out - row_start) >= row_length) {
            std::memcpy(row_buffer, row_start, row_length);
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
