// put_image_row: one decoded row in, zero or more output rows out. The row is mapped onto
// output rows by the vertical scale, prepared once (placed, scaled, masked and translated
// through colour_map), then drawn, dithered or printed for each output row inside the clip
// rectangle. Afterwards the keyboard is polled and row_y moves on.
#include <cstring>
#include <vector>

#include "console/console.h"
#include "pc/video_bios.h"
#include "print/band_state.h"
#include "print/row_sink.h"
#include "readers/error_codes.h"
#include "readers/gif_reader.h"
#include "readers/image_info.h"
#include "readers/preload_store.h"
#include "settings/settings.h"
#include "video/bios_services.h"
#include "video/drawing.h"
#include "viewer/colour_map.h"
#include "viewer/dither.h"
#include "viewer/file_type.h"
#include "viewer/graphics_text.h"
#include "viewer/pipeline_keys.h"
#include "viewer/row_interface.h"
#include "viewer/row_scaling.h"

uint8_t row_buffer[row_buffer_size];
uint16_t row_x = 0;
uint16_t row_y = 0;
uint8_t interlace_pass = 0;
uint8_t stop_requested = 0;
uint8_t image_done = 0;
uint8_t preload_pass = 0;
uint8_t print_in_progress = 0;
uint8_t key_queue[key_queue_capacity + 1];
uint16_t progress_cells_shown = 65535;
ViewState view;

namespace {

// GIF interlace: rows 0, 8, 16, ...; then 4, 12, ...; then 2, 6, ...; then 1, 3, 5, ...
constexpr uint8_t interlace_step[4] = {8, 8, 4, 2};
constexpr uint8_t interlace_first[4] = {0, 4, 2, 1};
constexpr uint8_t interlace_done = 4;

// One byte per visible output pixel: 1 where the source pixel was the transparent index.
uint8_t transparency_mask[row_buffer_size];

bool text_rows() { return file_type == file_type_text; }

// The packed 1-bit row put_packed_row is drawing, or null for a row in row_buffer.
const uint8_t* packed_bits = nullptr;
bool packed_msb_first = true;

uint16_t scale_y() { return settings.scale_y_percent ? settings.scale_y_percent : 1; }

// Leaves the row's n output pixels at the start of row_buffer, ready to draw. False when
// the display's pixel format gets no preparation (nothing is then drawn).
bool prepare_row(uint16_t first, uint16_t last) {
    const uint16_t n = uint16_t(last - first + 1);
    const bool rgb = image_info.bits_per_output_pixel == 24;
    const uint8_t bytes = display_pixel_bytes();
    if (bytes == 0) return false;
    if (packed_bits != nullptr)
        return scale_reduced_bits_through(first, last, packed_bits, packed_msb_first, colour_map);
    if (bytes > 1 && rgb) {
        convert_rgb_to_direct();
        place_row(bytes);
        scale_row(first, last, bytes);
        return true;
    }
    if (rgb) convert_rgb_to_332();
    place_row(1);
    // A reduced row without transparency is scaled and translated in one pass.
    if (!text_rows() && !image_info.transparency_on && bytes == 1 &&
        scale_reduced_row_through(first, last, colour_map))
        return true;
    scale_row(first, last, 1);
    if (!text_rows()) {
        if (image_info.transparency_on)
            for (uint16_t k = 0; k < n; ++k)
                transparency_mask[k] = row_buffer[k] == image_info.transparent_index;
        for (uint16_t k = 0; k < n; ++k) row_buffer[k] = colour_map[row_buffer[k]];
    }
    if (bytes > 1) expand_indices_to_direct(n);
    return true;
}

void write_text_row(uint16_t screen_row, uint16_t x0, const uint8_t* chars, uint16_t n) {
    if (screen_row > 255) return;
    const uint8_t attribute = settings.general_text_colour;
    const uint16_t end = x0 + n <= 256 ? n : uint16_t(256 - x0);
    if (x0 > 255 || end == 0) return;
    // A run of one character (the blanks that pad a line, mostly) is one call with its
    // count; control characters are shown too (the teletype writer would act on BEL, BS,
    // LF and CR instead).
    for (uint16_t k = 0; k < end;) {
        uint16_t run = 1;
        while (k + run < end && chars[k + run] == chars[k]) ++run;
        set_cursor(uint8_t(screen_row), uint8_t(x0 + k));
        pc::bios_write_char_attr(chars[k], attribute, 0, run);
        k = uint16_t(k + run);
    }
    // The cursor ends on the last cell, as when each cell is written on its own.
    set_cursor(uint8_t(screen_row), uint8_t(x0 + end - 1));
}

// Draws (or prints) the prepared output row `pixels` of n pixels at output row r.
void output_row(uint16_t r, uint16_t first, uint16_t last, const uint8_t* pixels) {
    const uint16_t n = uint16_t(last - first + 1);
    if (print_in_progress) {
        if (text_rows()) return;
        // The printer takes rows of the job's full width: columns the picture does not reach
        // (a window print of a picture narrower than the window) are paper.
        static std::vector<uint8_t> full_row;
        const uint8_t* row = pixels;
        if (n < band_state.print_width) {
            full_row.assign(band_state.print_width, 0xFF);
            std::memcpy(full_row.data(), pixels, n);
            row = full_row.data();
        }
        if (print_row(row)) stop_requested = 1;
        return;
    }
    const uint16_t screen_row = uint16_t(settings.window_offset_y + (r - view.pan_y));
    const uint16_t x0 = uint16_t(settings.window_offset_x + first - view.pan_x);
    const uint16_t x1 = uint16_t(settings.window_offset_x + last - view.pan_x);
    if (save_under_on) gif_save_row_segment(screen_row, x0, x1);
    if (text_rows()) {
        write_text_row(screen_row, x0, pixels, n);
        return;
    }
    if (!image_info.transparency_on) {
        put_row(screen_row, x0, x1, pixels);
        return;
    }
    const uint8_t bytes = display_pixel_bytes();
    uint16_t k = 0;
    while (k < n) {
        if (transparency_mask[k]) {
            ++k;
            continue;
        }
        uint16_t end = k;
        while (end + 1 < n && !transparency_mask[end + 1]) ++end;
        put_row(screen_row, uint16_t(x0 + k), uint16_t(x0 + end), pixels + k * bytes);
        k = uint16_t(end + 1);
    }
}

// Dithers the grey row for output row r; false when the buffers could not be had.
bool output_dithered(uint16_t r, uint16_t first, uint16_t last) {
    const uint16_t n = uint16_t(last - first + 1);
    if (!dither_buffers_ready(n)) {
        show_message_on_screen(7, "Insufficient Memory for dither.");
        image_done = 1;
        return false;
    }
    if (dither_kind == dither_error_diffusion) {
        diffuse_row(row_buffer, n);
        output_row(r, first, last, dither_output_row());
        return true;
    }
    // The band is drawn once its last row has come; the rows before it are drawn now.
    if (!gather_band_row(row_buffer, n)) return true;
    for (uint8_t k = 0; k < cell_height; ++k) {
        band_output_row(k, n);
        output_row(uint16_t(r - cell_height + 1 + k), first, last, dither_output_row());
    }
    return true;
}

// The output rows r0 .. r1 - 1 that row y falls on, inside the clip rectangle; none when
// r0 >= r1.
void output_rows(uint64_t& r0, uint64_t& r1) {
    // Both below 65536: the products fit 32 bits.
    const uint32_t y = row_y;
    const uint32_t sy = scale_y();
    if (sy == 100) {
        r0 = y;
        r1 = y + 1;
    } else if (sy > 100) {
        r0 = y * sy / 100;
        r1 = (y + 1) * sy / 100;
    } else {
        // Of the source rows falling on one output row, the last one is shown.
        r0 = y * sy / 100;
        r1 = (y + 1) * sy / 100 != r0 ? r0 + 1 : r0;
    }
    if (r0 < view.clip_min_y) r0 = view.clip_min_y;
    if (r1 > uint64_t(view.clip_max_y) + 1) r1 = uint64_t(view.clip_max_y) + 1;
}

void draw_visible_rows() {
    // Most rows of a reduced picture fall on no output row: that is asked first.
    uint64_t r0, r1;
    output_rows(r0, r1);
    if (r0 >= r1) return;
    uint16_t first, last;
    if (!visible_columns(first, last)) return;
    bool prepared = false;
    const bool dither = dither_active && !text_rows();
    for (uint64_t r = r0; r < r1; ++r) {
        if (!prepared) {
            if (!prepare_row(first, last)) return;
            prepared = true;
        }
        if (dither) {
            if (!output_dithered(uint16_t(r), first, last)) return;
        } else {
            output_row(uint16_t(r), first, last, row_buffer);
        }
        if (r >= view.clip_max_y && !image_info.interlaced) image_done = 1;
        if (stop_requested) return;
    }
}

void show_print_progress_bar() {
    if (!settings.show_print_progress || !print_in_progress) return;
    const uint16_t height = image_info.screen_height ? image_info.screen_height : 1;
    uint32_t cells = (uint32_t(row_y) + 1) * 10 / height;
    if (cells > 10) cells = 10;
    if (cells == progress_cells_shown) return;
    progress_cells_shown = uint16_t(cells);
    char text[22] = " Printing \xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0 ";
    for (uint32_t i = 0; i < cells; ++i) text[10 + i] = char(0xDB);
    show_message_on_screen(7, text);
}

void advance_row() {
    row_x = 0;
    if (!image_info.interlaced) {
        ++row_y;
        return;
    }
    const uint16_t top = image_info.image_top;
    const uint16_t height = image_info.image_height;
    if (interlace_pass >= interlace_done) {
        row_y = uint16_t(height + top);
        return;
    }
    uint32_t y = uint32_t(uint16_t(row_y - top)) + interlace_step[interlace_pass];
    while (y >= height) {
        ++interlace_pass;
        if (interlace_pass >= interlace_done) {
            y = height;
            break;
        }
        y = interlace_first[interlace_pass];
    }
    row_y = uint16_t(y + top);
}

}  // namespace

bool row_wanted() {
    if (preload_pass) return true;
    uint64_t r0, r1;
    output_rows(r0, r1);
    uint16_t first, last;
    return r0 < r1 && visible_columns(first, last);
}

bool put_packed_row(const uint8_t* bits, bool msb_first) {
    // Only a reduced view of an indexed display taking the row as it is (no preload, print,
    // transparency or text) picks its pixels from the bits.
    if (preload_pass || print_in_progress || text_rows() || image_info.transparency_on ||
        image_info.bits_per_output_pixel == 24 || display_pixel_bytes() != 1 ||
        settings.scale_x_percent >= 100)
        return false;
    packed_bits = bits;
    packed_msb_first = msb_first;
    put_image_row();
    packed_bits = nullptr;
    return true;
}

void pass_image_row() {
    if (preload_pass) {
        put_image_row();
        return;
    }
    if (poll_decode_keys()) show_print_progress_bar();
    advance_row();
}

void put_image_row() {
    if (preload_pass) {
        uint16_t status = 0;
        preload_store_row(status);
        if (status != 0) {
            stop_requested = 1;
            show_error(error_code::preload_memory);
        }
    } else {
        draw_visible_rows();
        if (poll_decode_keys()) show_print_progress_bar();
    }
    advance_row();
}
