// GIF LZW decoder. Codes are read least significant bit first from the data sub-blocks,
// taking bytes straight out of the input file's buffer. Each code's string is written
// into row_buffer from its last pixel back to its first by walking the prefix chain;
// a string that runs past the end of the row is expanded onto the stack first and moved
// into the rows as blocks.
//
// The table keeps every chain well formed whatever the data say: a code's prefix is
// always a smaller, defined code and its length is known, so no walk can loop or run
// past the row, the stack or the table.
#include "readers/lzw_decoder.h"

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
uint16_t old_code;
uint8_t first_char;
uint8_t current_byte;

uint16_t prefix[lzw_table_size];
uint8_t suffix[lzw_table_size];
// Pixels in each code's string; lets a string be written straight into the row.
uint16_t string_length[lzw_table_size];
uint8_t string_stack[lzw_table_size];

// How taking a byte ended.
enum : uint8_t { data_ok = 0, data_terminator = 1, data_ended = 2 };

// The code reader's state, held in locals while an image decodes so that the compiler
// can keep it in registers; synced with the module state around calls out.
struct CodeReader {
    const uint8_t* buffer;
    uint16_t pos;
    uint16_t count;
    uint16_t block_left;
    uint16_t bit_pos;
    uint8_t current_byte;
    uint8_t status;

    void load() {
        buffer = input_file.buffer;
        pos = input_file.buffer_pos;
        count = input_file.buffer_count;
        block_left = ::block_left;
        bit_pos = ::bit_pos;
        current_byte = ::current_byte;
        status = data_ok;
    }
    void store() const {
        input_file.buffer_pos = pos;
        ::block_left = block_left;
        ::bit_pos = bit_pos;
        ::current_byte = current_byte;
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
        if (bit_pos == 0) current_byte = data_byte();
        uint16_t n = bit_pos + width;
        uint32_t bits = current_byte;
        if (n > 8) {
            uint8_t b1 = data_byte();
            bits |= uint32_t(b1) << 8;
            current_byte = b1;
            if (n > 16) {
                uint8_t b2 = data_byte();
                bits |= uint32_t(b2) << 16;
                current_byte = b2;
            }
        }
        bit_pos = n & 7;
        return uint16_t((bits >> (n - width)) & ((1u << width) - 1));
    }
};

// Codes below the clear code are single pixels. Codes above the colour table but below
// the clear code are never defined by the format; they stand for their value masked to
// the table so that every pixel indexes the colour table in force.
void set_root_codes() {
    for (uint16_t k = 0; k < clear_code; ++k) {
        prefix[k] = 0;
        suffix[k] = uint8_t(k & root_mask);
        string_length[k] = 1;
    }
}

// Writes the string of `code` (string_length[code] pixels) to out[0..].
inline void write_string(uint8_t* out, uint16_t code) {
    uint16_t i = string_length[code];
    while (--i > 0) {
        out[i] = suffix[code];
        code = prefix[code];
    }
    out[0] = suffix[code];
}

}  // namespace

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
    old_code = no_code;

    const uint16_t row_length = uint16_t(row_end + 1);
    // Rows the image still needs; data beyond the last row are not drawn.
    uint32_t rows_left = image_info.image_height;
    if (rows_left == 0 || row_length == 0 || row_length > row_buffer_size) return;

    CodeReader reader;
    reader.load();
    uint16_t x = row_x;
    uint16_t width = code_width;
    uint16_t next = next_code;
    uint16_t limit = code_limit;
    uint16_t old = old_code;
    uint8_t first = first_char;

    for (;;) {
        uint16_t code = reader.read_code(width);
        if (reader.status != data_ok) [[unlikely]] {
            if (reader.status == data_terminator) {
                lzw_met_terminator = 1;
            } else {
                reader.store();
                gif_unexpected_end();
                return;
            }
            break;
        }
        if (code == end_code) break;
        if (code == clear_code) {
            code_width = initial_code_width;
            lzw_init();
            width = code_width;
            next = next_code;
            limit = code_limit;
            old = no_code;
            continue;
        }

        uint16_t string_code;  // code whose string is written
        bool extra = false;    // followed by the first pixel of that string
        if (old == no_code) {
            // First code of a table: a single pixel, nothing is added to the table.
            string_code = code < clear_code ? code : uint16_t(code & (clear_code - 1));
        } else if (code < next) {
            string_code = code;
        } else {
            // The code being defined right now (or, in damaged data, one beyond it):
            // the previous string plus its own first pixel.
            string_code = old;
            extra = true;
        }
        const uint16_t length = uint16_t(string_length[string_code] + extra);

        if (uint16_t(row_length - x) > length) [[likely]] {
            uint8_t* out = row_buffer + x;
            if (extra) out[length - 1] = first;
            write_string(out, string_code);
            first = out[0];
            x = uint16_t(x + length);
        } else {
            // The string reaches the end of the row: expand it on the stack and move it
            // into this row and the next ones.
            if (extra) string_stack[length - 1] = first;
            write_string(string_stack, string_code);
            first = string_stack[0];
            uint16_t done = 0;
            while (done < length) {
                uint16_t piece = uint16_t(row_length - x);
                if (piece > length - done) piece = uint16_t(length - done);
                std::memcpy(row_buffer + x, string_stack + done, piece);
                done = uint16_t(done + piece);
                x = uint16_t(x + piece);
                if (x == row_length) {
                    row_x = x;
                    reader.store();
                    gif_row_done();
                    reader.load();
                    x = 0;
                    row_x = 0;
                    if (stop_requested || image_done || --rows_left == 0) {
                        reader.store();
                        return;
                    }
                }
            }
        }

        if (old != no_code && next < lzw_table_size) {
            prefix[next] = old;
            suffix[next] = first;
            string_length[next] = uint16_t(string_length[old] + 1);
            ++next;
            if (next >= limit && width < max_code_width) {
                ++width;
                limit = uint16_t(limit * 2);
            }
        }
        // `old` stands for the string just written.
        old = extra ? uint16_t(next - 1) : string_code;
    }
    reader.store();
    row_x = x;
    code_width = width;
    next_code = next;
    code_limit = limit;
    old_code = old;
    first_char = first;
}
