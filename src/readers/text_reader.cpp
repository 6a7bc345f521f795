// Plain-text reader. A line ends at CR or LF; CR LF and LF CR are one line end. Tabs move
// to the next multiple of 8 columns. A last line with no line end is neither counted nor
// shown.
#include "readers/text_reader.h"

#include <cstring>

#include "console/console.h"
#include "readers/buffered_file.h"
#include "readers/error_codes.h"
#include "readers/image_info.h"
#include "settings/settings.h"
#include "support/arithmetic.h"
#include "viewer/image_mode.h"
#include "viewer/row_interface.h"

uint16_t text_column = 0;
uint32_t text_start_pos = 0;
uint32_t text_file_size = 0;
uint32_t line_index[text_index_entries] = {};
uint16_t text_index_count = 0;
uint8_t text_line_ended = 0;

namespace {

constexpr uint8_t carriage_return = 13;
constexpr uint8_t line_feed = 10;
constexpr uint8_t tab = 9;
constexpr uint16_t widest_column = 0xFFFF;  // columns stop counting here

// Saturates at widest_column instead of wrapping, so a very long line still measures as the widest
// line and never drops back to 0.
void advance_column() {
    if (text_column < widest_column) ++text_column;
}

}  // namespace

// Reads byte by byte until a line end or the end of input; when input ends first, text_line_ended
// stays 0 and callers drop that partial line.
void read_text_line(uint8_t store) {
    text_column = 0;
    text_line_ended = 0;
    if (input_ended()) return;
    for (;;) {
        const uint8_t c = next_byte_value();
        if (input_ended()) return;
        if (c == carriage_return || c == line_feed) {
            // The line is complete even when the file ends right after its line end.
            text_line_ended = 1;
            // line_end is the position just after the first line-end byte, taken before peeking at
            // the next one.
            uint32_t line_end = 0;
            uint16_t status = 0;
            tell_input(line_end, status);
            const uint8_t d = next_byte_value();
            if (input_ended()) return;
            // A CR LF or LF CR pair is consumed as one line end; any other byte, including a
            // second LF, is sought back so it starts the next line, making "a LF LF b" three
            // lines, the middle one empty.
            if ((c == carriage_return && d == line_feed) || (c == line_feed && d == carriage_return)) return;
            seek_input(line_end, status);
            return;
        }
        if (c == tab) {
            // A tab always advances at least one column, so column 3 moves to 8 and column 8 moves
            // to 16.
            advance_column();
            while (text_column % text_tab_width != 0 && text_column < widest_column) advance_column();
            continue;
        }
        // Characters past text_max_width still count toward the width but are not stored.
        if (store && text_column < text_max_width) row_buffer[text_column] = c;
        advance_column();
    }
}

void text_read_header(uint8_t show_info, uint16_t& failed) {
    ImageInfo& info = image_info;
    failed = 0;
    info.big_endian = 0;
    input_size(text_file_size);
    uint16_t status = 0;
    tell_input(text_start_pos, status);

    uint16_t width = 0;
    uint32_t lines = 0;
    text_index_count = 0;
    while (!input_ended()) {
        if (lines % text_index_step == 0 && lines / text_index_step < text_index_entries) {
            tell_input(line_index[lines / text_index_step], status);
            text_index_count = uint16_t(lines / text_index_step + 1);
        }
        read_text_line(0);
        // An unterminated last line adds neither width nor a line.
        if (!text_line_ended) continue;
        if (text_column > width) width = text_column;
        ++lines;
    }
    // Rows are counted in 16 bits: a longer file shows its first 65535 lines.
    if (lines > 0xFFFF) lines = 0xFFFF;

    info.image_left = info.image_top = 0;
    info.image_width = info.screen_width = width;
    info.image_height = info.screen_height = uint16_t(lines);
    info.colour_count = 1;
    info.interlaced = 0;
    info.bits_per_output_pixel = 8;
    info.transparency_on = 0;
    info.background_index = 0;

    if (show_info) {
        restore_text_mode();
        write_text("\r\n\r\nText File: ");
        write_text(current_file_name);
        write_text("\r\n\r\n\r\nMax. width = ");
        write_word_text(width, -5);
        write_text(" Number of lines = ");
        write_word_text(uint16_t(lines), -5);
        write_text(" Size = ");
        write_number(text_file_size, -5, settings.general_text_colour);
        write_text("\r\n");
    }
    // The information screen and image_info are filled even when the width check then fails.
    if (width > text_max_width) {
        failed = 1;
        show_error(error_code::text_too_wide);
    }
}

void text_decode(uint16_t& failed) {
    failed = 0;
    image_done = 0;
    stop_requested = 0;
    uint16_t status = 0;
    seek_input(text_start_pos, status);
    if (status != 0) {
        failed = 1;
        show_error(error_code::file_seek);
    }
    if (input_ended()) {
        failed = 1;
        show_error(error_code::unexpected_end);
    }

    const uint16_t scale = settings.scale_y_percent == 0 ? 100 : settings.scale_y_percent;
    const uint16_t first_line = mul_div_word(view.clip_min_y, 100, scale);
    uint16_t k = first_line / text_index_step;
    // Only entries of lines the file has were filled.
    if (k >= text_index_count) k = text_index_count > 0 ? uint16_t(text_index_count - 1) : 0;
    seek_input(line_index[k], status);
    row_x = 0;
    row_y = uint16_t(k * text_index_step);
    interlace_pass = 0;

    const uint16_t width = image_info.image_width < text_max_width ? image_info.image_width : text_max_width;
    do {
        // Rows start as spaces because read_text_line writes only characters, leaving tab gaps and
        // the columns past the line's end blank.
        std::memset(row_buffer, ' ', width);
        read_text_line(1);
        // Only ended lines become rows, matching the count the header call gave as image_height.
        if (text_line_ended) put_image_row();
    } while (!input_ended() && !image_done && !stop_requested);
}
