// The drawing steps the viewer's keys share: placing and decoding the picture, the
// background fill, the fast-pan test, the information line and the help screen.
#include <cstring>

#include "console/console.h"
#include "readers/gif_reader.h"
#include "readers/image_info.h"
#include "settings/settings.h"
#include "video/bios_services.h"
#include "video/drawing.h"
#include "viewer/colour_map.h"
#include "viewer/dither.h"
#include "viewer/file_type.h"
#include "viewer/graphics_text.h"
#include "viewer/image_loading.h"
#include "viewer/image_mode.h"
#include "viewer/row_interface.h"
#include "viewer/row_scaling.h"
#include "viewer/view_geometry.h"
#include "viewer/viewer_loop_state.h"

SavedViewSettings saved_view_settings;
uint16_t reset_scale_x = 100;
uint16_t reset_scale_y = 100;
uint16_t picture_decode_error = 0;

namespace {

// One screen row of background; direct-colour modes take two bytes a pixel.
uint8_t fill_row[3 * row_buffer_size];

// The scale for the window, and the window's origin: the saved offsets, moved so that a
// picture smaller than the window sits in its middle when centring is on.
void place_picture() {
    compute_scale(view.view_width, view.view_height);
    settings.window_offset_x = saved_view_settings.window_offset_x;
    settings.window_offset_y = saved_view_settings.window_offset_y;
    if (!settings.center_image || viewing_text_file()) return;
    if (uint32_t(view.scaled_last_x) + 2 < view.view_width)
        settings.window_offset_x =
            uint16_t(settings.window_offset_x + (view.view_width - view.scaled_last_x + 1) / 2);
    if (uint32_t(view.scaled_last_y) + 2 < view.view_height)
        settings.window_offset_y =
            uint16_t(settings.window_offset_y + (view.view_height - view.scaled_last_y + 1) / 2);
}

void append_number(char* text, uint16_t value) {
    char digits[8];
    format_number(value, 0, digits);
    std::strcat(text, digits);
}

}  // namespace

bool viewing_text_file() { return file_type == file_type_text; }

void clip_to_view() {
    view.clip_min_x = view.pan_x;
    view.clip_min_y = view.pan_y;
    view.clip_max_x = view.view_last_x;
    view.clip_max_y = view.view_last_y;
}

void draw_picture() {
    place_picture();
    uint16_t failed = 0;
    decode_image(0, failed);
    picture_decode_error = failed;
    if (failed) {
        pause_two_seconds();
    } else if (settings.beep_at_end && !viewing_text_file() && key_queue[0] == 0) {
        write_text("\a");
    }
}

void erase_background() {
    if (file_type != file_type_gif || fills_screen) return;
    place_picture();
    if (view.clip_min_x > view.clip_max_x || view.clip_min_y > view.clip_max_y) return;
    const uint16_t n = uint16_t(view.clip_max_x - view.clip_min_x + 1);
    if (n > row_buffer_size) return;
    const uint8_t background = image_info.background_index;
    if (display_pixel_bits > 8) {
        const uint8_t* c = display_palette[background];
        const uint8_t bytes = display_pixel_bytes();
        if (bytes == 0) return;
        for (uint16_t k = 0; k < n; ++k) store_direct_pixel(fill_row + bytes * k, c[0], c[1], c[2]);
    } else {
        // While dithering the map holds grey levels; the two-colour screen shows 0 or 1.
        uint8_t value = colour_map[background];
        if (dither_active) value = value > 127 ? 1 : 0;
        std::memset(fill_row, value, n);
    }
    const uint16_t x0 = uint16_t(settings.window_offset_x + view.clip_min_x - view.pan_x);
    const uint16_t x1 = uint16_t(x0 + n - 1);
    for (uint32_t r = view.clip_min_y; r <= view.clip_max_y; ++r)
        put_row(uint16_t(settings.window_offset_y + r - view.pan_y), x0, x1, fill_row);
}

bool fast_pan_possible() {
    const SavedViewSettings& s = saved_view_settings;
    if (s.window_offset_x || s.window_offset_y || s.window_width || s.window_height) return false;
    if (viewing_text_file()) return false;
    if (file_type == file_type_gif && multi_block_file) return false;
    // A dithered strip would not line up with the cells and error rows of the rest of the
    // picture, and a cell band cut short at the strip's end would leave stale rows.
    if (dither_active) return false;
    return true;
}

void show_info_line() {
    // The name (at most 89 characters) and three numbers of at most five digits.
    char text[90 + 3 * 6 + 1];
    const size_t name_length = strnlen(current_file_name, sizeof current_file_name - 1);
    std::memcpy(text, current_file_name, name_length);
    text[name_length] = 0;
    std::strcat(text, " ");
    append_number(text, image_info.screen_width);
    std::strcat(text, "x");
    append_number(text, image_info.screen_height);
    std::strcat(text, "x");
    append_number(text, image_info.colour_count);
    if (viewing_text_file()) {
        set_cursor(uint8_t(settings.window_offset_y + view.view_height), 0);
        write_filenumber(text);
        return;
    }
    show_message_on_screen(1, text);
}

void show_help() {
    restore_text_mode();
    write_text("Some keys apply only to graphics images\r\n\r\nPgDn,PgUp = next/previous file\r\n");
    write_text(
        "+,- = zoom in/out\r\narrows = normal pan\r\nctrl-arrows = coarse pan\r\nctrl-Home/End/PgUp/PgDn = "
        "pan "
        "to corners\r\nalt-u,d,r,l = fine pan\r\na,ctrl-a = autoscale/reset scale\r\n");
    write_text("alt-p = Print entire image\r\nalt-s = Print screen\r\n");
    write_text(
        "b,B,ctrl-b = brightness hi/lo/reset\r\ng,G,ctrl-g = contrast lo/hi/reset\r\ni = invert\r\nf = "
        "dither "
        "cycle\r\n@ = freeze image\r\ninsert = image info\r\ndel = redraw\r\nesc = abort\r\n");
    press_enter_to_continue();
    enter_image_mode();
    clip_to_view();
    draw_picture();
}
