// The print command. The print settings become a size in printer dots; the row pipeline's
// view and scale are pointed at that size for one more decode of the picture, whose rows the
// pipeline hands to the printer's row sink; then everything is put back as it was.
#include "print/print_image.h"

#include "console/console.h"
#include "print/postscript_output.h"
#include "print/print_job.h"
#include "print/printer_table.h"
#include "readers/gif_reader.h"
#include "readers/image_info.h"
#include "settings/settings.h"
#include "support/arithmetic.h"
#include "viewer/colour_map.h"
#include "viewer/file_type.h"
#include "viewer/image_loading.h"
#include "viewer/image_mode.h"
#include "viewer/row_interface.h"
#include "viewer/view_geometry.h"

namespace {

constexpr uint16_t largest_print_width = 7210;  // dots; the row buffer holds one row of them
constexpr uint16_t dot_for_dot_below = 10;      // sizes of 0.00 to 0.09 mean "not given"
constexpr uint16_t prescale_full = 3;
constexpr uint16_t error_diffusion = 8;

// What the command changes for its decode and puts back afterwards.
struct SavedView {
    ViewState view;
    uint16_t scale_x_percent, scale_y_percent, prescale_mode;
};

SavedView save_view() {
    return {view, settings.scale_x_percent, settings.scale_y_percent, settings.prescale_mode};
}

void restore_view(const SavedView& s) {
    view = s.view;
    settings.scale_x_percent = s.scale_x_percent;
    settings.scale_y_percent = s.scale_y_percent;
    settings.prescale_mode = s.prescale_mode;
}

uint16_t stretch(uint16_t value, uint16_t to, uint16_t from) {
    return from != 0 ? mul_div_word(value, to, from) : value;
}

}  // namespace

void print_size_in_dots(const PrinterParameters& p, uint16_t source_width, uint16_t source_height,
                        uint16_t& w, uint16_t& h) {
    w = settings.print_width >= dot_for_dot_below ? hundredths_to_dots(settings.print_width, p.h_dpi)
                                                  : source_width;
    if (w > largest_print_width) w = largest_print_width;
    if (settings.print_height >= dot_for_dot_below) {
        h = hundredths_to_dots(settings.print_height, p.v_dpi);
    } else {
        h = stretch(stretch(w, p.v_dpi, p.h_dpi), source_height, source_width);
    }
}

namespace {

// Points the row pipeline at a w x h print of the whole picture or of the window.
void aim_pipeline(uint16_t mode, uint16_t& w, uint16_t& h) {
    if (mode == print_whole_image) {
        view.pan_x = view.pan_y = 0;
        view.view_last_x = uint16_t(w - 1);
        view.view_last_y = uint16_t(h - 1);
        settings.prescale_mode = prescale_full;
        view.clip_min_x = view.clip_min_y = 0;
        view.clip_max_x = view.view_last_x;
        view.clip_max_y = view.view_last_y;
        compute_scale(w, h);
        w = uint16_t(view.view_last_x + 1);
        h = uint16_t(view.view_last_y + 1);
        return;
    }
    const uint16_t window_width = view.view_width, window_height = view.view_height;
    settings.scale_x_percent = stretch(settings.scale_x_percent, w, window_width);
    settings.scale_y_percent = stretch(settings.scale_y_percent, h, window_height);
    view.pan_x = stretch(view.pan_x, w, window_width);
    view.pan_y = stretch(view.pan_y, h, window_height);
    view.view_last_x = uint16_t(view.pan_x + w - 1);
    view.view_last_y = uint16_t(view.pan_y + h - 1);
    view.clip_min_x = view.pan_x;
    view.clip_min_y = view.pan_y;
    view.clip_max_x = view.view_last_x;
    view.clip_max_y = view.view_last_y;
}

// Brightness and contrast as the printer wants them, for one decode.
const char* print_rows(const PrinterParameters& p) {
    print_in_progress = 1;
    const uint16_t brightness = settings.brightness_percent, contrast = settings.contrast_gamma;
    const bool diffusion = settings.print_dither == error_diffusion;
    settings.brightness_percent =
        mul_div_word(brightness, diffusion ? p.ed_brightness_pct : p.brightness_pct, 100);
    settings.contrast_gamma = mul_div_word(contrast, diffusion ? p.ed_contrast_pct : p.contrast_pct, 100);
    build_colour_mapping();
    uint16_t error = 0;
    decode_image(1, error);
    if (error) pause_two_seconds();
    const char* message = end_print_job(settings.form_feed_after_print);
    print_in_progress = 0;
    settings.brightness_percent = brightness;
    settings.contrast_gamma = contrast;
    build_colour_mapping();
    return message;
}

void show_message(const char* message) {
    text_mode_message(message);
    write_text("\r\n");
}

}  // namespace

uint16_t hundredths_to_dots(uint16_t value, uint16_t dpi) {
    uint16_t dots = mul_div_word(value, dpi, 100);
    if (settings.print_unit == 1) dots = mul_div_word(dots, 100, 254);
    return dots;
}

uint16_t print_image(uint16_t mode) {
    // Rows must reach the printer top to bottom; an interlaced GIF delivers them out of order.
    if (image_info.interlaced || (file_type == file_type_gif && gif_interlace_seen)) {
        write_text("Convert to non-interlaced before printing\r\n");
        return 0;
    }
    const SavedView saved = save_view();
    char name[90];
    PrinterParameters p{};
    get_printer(settings.printer_number, name, p);
    const uint16_t left = hundredths_to_dots(settings.print_left_margin, p.h_dpi);
    const uint16_t top = hundredths_to_dots(settings.print_top_margin, p.v_dpi);
    const bool whole = mode == print_whole_image;
    const uint16_t source_width = whole ? image_info.screen_width : view.view_width;
    const uint16_t source_height = whole ? image_info.screen_height : view.view_height;

    uint16_t w = 0, h = 0;
    if (p.band_kind == band_kind_code::postscript) {
        // The printer scales: the job sends the picture pixels the print covers.
        w = whole ? image_info.screen_width
                  : stretch(image_info.screen_width, view.view_width, uint16_t(view.scaled_last_x + 1));
        h = whole ? image_info.screen_height
                  : stretch(image_info.screen_height, view.view_height, uint16_t(view.scaled_last_y + 1));
        // A window on a picture shown small can span more pixels than a row holds.
        if (w > largest_print_width) w = largest_print_width;
    } else {
        print_size_in_dots(p, source_width, source_height, w, h);
    }
    uint16_t failed = 0;
    if (w == 0 || h == 0) {
        // Nothing to print (an empty picture or window): no job is started.
        restore_view(saved);
        return 0;
    }
    aim_pipeline(mode, w, h);
    if (p.band_kind == band_kind_code::postscript) {
        ps_set_parameters(settings.print_orientation, settings.paper_height, settings.print_width,
                          settings.print_height, settings.print_left_margin, settings.print_top_margin,
                          settings.print_unit, w, h, image_info.colour_count == 2 ? 1 : 8);
    }
    const char* message = start_print_job(settings.printer_number, w, h, left, top, settings.print_device);
    if (message[0] == 0) message = print_rows(p);
    if (message[0] != 0) {
        show_message(message);
        failed = 1;
    }
    restore_view(saved);
    return failed;
}
