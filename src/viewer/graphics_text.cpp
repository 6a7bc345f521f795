// Text over a picture: each pixel row of the text grid is rendered into row_buffer with
// the ROM font, glyphs stretched or shrunk to the cell by nearest row and column, and sent
// through put_image_row like a decoded row.
#include "viewer/graphics_text.h"

#include <cstring>

#include "pc/memory.h"
#include "pc/registers.h"
#include "readers/image_info.h"
#include "settings/settings.h"
#include "video/video_mode.h"
#include "viewer/colour_map.h"
#include "viewer/dither.h"
#include "viewer/row_interface.h"
#include "viewer/view_geometry.h"

namespace {

// Where the glyphs of a font are: one table of 256, or two of 128 (8x8 fonts).
struct Font {
    const uint8_t* low = nullptr;   // characters 0..127 (or all 256 when high is null)
    const uint8_t* high = nullptr;  // characters 128..255
    uint8_t height = 0;
};

// The offset half of the ES:BP answer, wherever the register record keeps it.
template <typename R>
uint16_t font_offset(const R& r) {
    if constexpr (requires { r.bp; })
        return r.bp;
    else
        return r.di;
}

// Video BIOS function 11h subfunction 30h: ES:BP of a ROM font table; null when the BIOS
// does not answer (the ROM fonts never lie in segment 0).
const uint8_t* bios_font_table(uint8_t which, uint16_t bytes) {
    pc::Registers r;
    r.ax = 0x1130;
    r.bx = uint16_t(which) << 8;
    r.es = 0;
    r.pointer = nullptr;
    pc::raise_interrupt(0x10, r);
    if (r.pointer) return static_cast<const uint8_t*>(r.pointer);
    if (r.es == 0) return nullptr;
    return pc::memory_pointer(r.es, font_offset(r), bytes);
}

Font choose_font(uint8_t cell_h) {
    Font f;
    const uint16_t code = display_code;
    if (code <= display_cga) {
        // The 8x8 font of the system ROM; its upper half is whatever table INT 1Fh points to.
        uint16_t segment = 0, offset = 0;
        pc::get_interrupt_vector(0x1F, segment, offset);
        f.low = pc::memory_pointer(0xF000, 0xFA6E, 128 * 8);
        f.high = pc::memory_pointer(segment, offset, 128 * 8);
        f.height = 8;
    } else if ((code >= display_vga_mono && code <= display_vga_colour) ||
               (code >= display_mcga_ega && code <= display_mcga_colour)) {
        if (cell_h >= 16) {
            f.low = bios_font_table(0x06, 256 * 16);
            f.height = 16;
        }
    }
    const bool ega_class = code >= display_ega_cga_monitor && code <= display_pga;
    if (f.height == 0 &&
        (ega_class || (code >= display_vga_mono && code != display_reserved && code < display_code_limit))) {
        if (cell_h >= 14) {
            f.low = bios_font_table(0x02, 256 * 14);
            f.height = 14;
        } else {
            f.low = bios_font_table(0x03, 128 * 8);
            f.high = bios_font_table(0x04, 128 * 8);
            f.height = 8;
        }
    }
    if (!f.low) f.height = 0;
    return f;
}

uint8_t glyph_row(const Font& f, uint8_t character, uint16_t row) {
    if (f.high && character >= 128) return f.high[(character - 128) * f.height + row];
    return f.low[character * f.height + row];
}

void render_row(const Font& f, uint16_t y, uint8_t cell_w, uint8_t cell_h, uint16_t per_line, uint8_t fg,
                uint16_t count, const uint8_t* text) {
    const uint32_t first_char = uint32_t(y / cell_h) * per_line;
    const uint16_t font_row = uint16_t((y % cell_h) * (f.height - 1) / (cell_h - 1));
    // The glyph column each pixel column of a cell shows, worked out once for the row.
    uint8_t masks[256];
    for (uint8_t j = 0; j < cell_w; ++j) masks[j] = uint8_t(0x80 >> (7 * j / (cell_w - 1)));
    for (uint16_t k = 0; k < per_line; ++k) {
        const uint32_t i = first_char + k;
        const uint8_t g = i < count ? glyph_row(f, text[i], font_row) : 0;
        if (g == 0) continue;
        uint8_t* const cell = row_buffer + k * cell_w;
        for (uint8_t j = 0; j < cell_w; ++j)
            if (g & masks[j]) cell[j] = fg;
    }
}

}  // namespace

void draw_text_image(uint16_t left, uint16_t top, uint16_t width, uint16_t height, uint8_t cell_w,
                     uint8_t cell_h, uint8_t foreground, uint8_t background, uint16_t count,
                     const uint8_t* text) {
    (void)left;
    // Glyph rows and columns are scaled by cell size - 1: smaller cells cannot show one.
    if (cell_w < 2 || cell_h < 2) return;
    const Font font = choose_font(cell_h);
    if (font.height == 0) return;
    // The text image is one row of row_buffer wide at most.
    if (width > row_buffer_size) width = row_buffer_size;
    const uint16_t per_line = uint16_t(width / cell_w);
    const uint16_t lines = uint16_t(height / cell_h);
    row_y = top;
    image_info.interlaced = 0;
    stop_requested = 0;
    image_done = 0;
    for (uint32_t y = 0; y < height; ++y) {
        // Rows the view does not show are only passed over.
        if (!row_wanted()) {
            pass_image_row();
            if (stop_requested || image_done) break;
            continue;
        }
        std::memset(row_buffer, background, width);
        if (y < uint32_t(lines) * cell_h && text)
            render_row(font, uint16_t(y), cell_w, cell_h, per_line, foreground, count, text);
        put_image_row();
        if (stop_requested || image_done) break;
    }
}

void show_message_on_screen(uint8_t position, const char* text) {
    if (!text || !text[0]) return;  // nothing to show
    const uint8_t cell_w = view.view_width >= 1024 ? 16 : 8;
    const uint8_t cell_h = view.view_height >= 768   ? 28
                           : view.view_height >= 480 ? 16
                           : view.view_height >= 350 ? 14
                                                     : 8;
    uint16_t n = uint16_t(std::strlen(text));
    if (n > 81) n = 81;
    uint16_t per_line = uint16_t(view.view_width / cell_w);
    if (per_line == 0) return;  // a window narrower than one cell
    if (n < per_line) per_line = n;
    const uint16_t lines = uint16_t((n - 1) / per_line + 1);

    // Everything the message changes is put back afterwards; the image description is kept
    // whole, so that transparency and the pixel format of the picture do not apply to it.
    const ImageInfo saved_info = image_info;
    const ViewState saved_view = view;
    const uint16_t saved_scale_x = settings.scale_x_percent, saved_scale_y = settings.scale_y_percent;
    const uint16_t saved_prescale = settings.prescale_mode;
    const uint8_t saved_dither = dither_active;
    const uint8_t saved_map0 = colour_map[0], saved_map1 = colour_map[1];
    const uint16_t saved_row_y = row_y, saved_row_x = row_x;
    const uint8_t saved_print = print_in_progress, saved_preload = preload_pass;
    const uint8_t saved_stop = stop_requested, saved_done = image_done;

    image_info.screen_width = view.view_width;
    image_info.screen_height = view.view_height;
    image_info.image_width = uint16_t(cell_w * per_line);
    image_info.image_height = uint16_t(cell_h * lines);
    image_info.bits_per_output_pixel = 8;
    image_info.transparency_on = 0;
    const uint16_t spare_x = image_info.screen_width > image_info.image_width
                                 ? uint16_t(image_info.screen_width - image_info.image_width)
                                 : 0;
    const uint16_t spare_y = image_info.screen_height > image_info.image_height
                                 ? uint16_t(image_info.screen_height - image_info.image_height)
                                 : 0;
    switch (position % 3) {
        case 0:
            image_info.image_left = 0;
            break;
        case 1:
            image_info.image_left = uint16_t(spare_x / 2);
            break;
        default:
            image_info.image_left = spare_x;
            break;
    }
    if (position >= 6)
        image_info.image_top = 0;
    else if (position >= 3)
        image_info.image_top = uint16_t(spare_y / 2);
    else
        image_info.image_top = spare_y;
    settings.prescale_mode = 1;
    dither_active = 0;
    view.pan_x = view.pan_y = 0;
    view.view_last_x = uint16_t(view.view_width - 1);
    view.view_last_y = uint16_t(view.view_height - 1);
    view.clip_min_x = view.clip_min_y = 0;
    view.clip_max_x = view.view_last_x;
    view.clip_max_y = view.view_last_y;
    colour_map[0] = 0;
    colour_map[1] = 1;
    print_in_progress = 0;
    preload_pass = 0;
    compute_scale(view.view_width, view.view_height);
    draw_text_image(image_info.image_left, image_info.image_top, image_info.image_width,
                    image_info.image_height, cell_w, cell_h, 1, 0, n, reinterpret_cast<const uint8_t*>(text));
    // An abort key typed while the message was drawn still counts for the picture.
    const uint8_t stop_from_keys = stop_requested;

    image_info = saved_info;
    view = saved_view;
    settings.scale_x_percent = saved_scale_x;
    settings.scale_y_percent = saved_scale_y;
    settings.prescale_mode = saved_prescale;
    dither_active = saved_dither;
    colour_map[0] = saved_map0;
    colour_map[1] = saved_map1;
    row_y = saved_row_y;
    row_x = saved_row_x;
    print_in_progress = saved_print;
    preload_pass = saved_preload;
    stop_requested = uint8_t(saved_stop | stop_from_keys);
    image_done = saved_done;
}
