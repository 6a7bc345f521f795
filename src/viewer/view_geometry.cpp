/*
 * Works out the image window's size from the chosen video mode entry and the window settings, and
 * the two scale percentages from the prescale mode. compute_scale stores the scales in settings,
 * then sets scaled_last_x/y and lowers view_last_x/y and clip_max_x/y so that none passes the
 * scaled image's last coordinate.
 */
#include "viewer/view_geometry.h"

#include "readers/image_info.h"
#include "settings/settings.h"
#include "support/arithmetic.h"
#include "video/video_mode.h"
#include "viewer/row_interface.h"

namespace {

// Values of settings.prescale_mode; 2 (manual) matches no branch, so it keeps the scales already
// set.
constexpr uint16_t prescale_none = 1;
constexpr uint16_t prescale_full = 3;
constexpr uint16_t prescale_equal = 4;
constexpr uint16_t prescale_full_if_larger = 5;
constexpr uint16_t prescale_equal_if_larger = 6;
constexpr uint16_t prescale_horizontal = 7;
constexpr uint16_t prescale_vertical = 8;

// A mode size less the window offset; an offset beyond the mode leaves no window.
uint16_t remaining(uint16_t size, uint16_t offset) { return size > offset ? uint16_t(size - offset) : 0; }

// A zero scale would stop every later division; the smallest scale is 1 %.
uint16_t at_least_one(uint16_t scale) { return scale ? scale : 1; }

// Last coordinate of a size at a scale: 640 at 50 % gives 320 - 1 = 319.
uint16_t last_coordinate(uint16_t size, uint16_t scale) {
    return uint16_t(mul_div_word(size, scale, 100) - 1);
}

}  // namespace

void compute_view_size() {
    // A mode number past the table falls back to entry 0.
    const uint16_t entry = settings.video_mode <= video_mode_entries ? settings.video_mode : 0;
    const VideoMode& mode = video_mode_table[entry];
    view.view_height = settings.window_height > 0 ? settings.window_height
                                                  : remaining(mode.height, settings.window_offset_y);
    view.view_width =
        settings.window_width > 0 ? settings.window_width : remaining(mode.width, settings.window_offset_x);
}

void compute_scale(uint16_t available_width, uint16_t available_height) {
    const uint16_t p = settings.prescale_mode;
    const uint16_t sw = image_info.screen_width;
    const uint16_t sh = image_info.screen_height;
    uint16_t& sx = settings.scale_x_percent;
    uint16_t& sy = settings.scale_y_percent;
    if (p == prescale_none) {
        sx = 100;
        sy = 100;
    }
    // Every mode from 3 up starts from the fit-to-area scale: 320 available for a 640-wide screen
    // gives 50 %. A zero screen size keeps 100 %.
    if (p >= prescale_full) {
        sx = sw ? at_least_one(mul_div_word(available_width, 100, sw)) : 100;
        sy = sh ? at_least_one(mul_div_word(available_height, 100, sh)) : 100;
    }
    if ((p == prescale_full_if_larger || p == prescale_equal_if_larger) && available_width >= sw &&
        available_height >= sh) {
        sx = 100;
        sy = 100;
    }
    // Taking the smaller scale for both axes keeps the aspect while the image still fits both
    // ways.
    if (p == prescale_equal || p == prescale_equal_if_larger) {
        const uint16_t smaller = sx < sy ? sx : sy;
        sx = smaller;
        sy = smaller;
    }
    if (p == prescale_horizontal) sy = sx;
    if (p == prescale_vertical) sx = sy;
    // Manual prescaling (2) keeps the scales the user set.

    view.scaled_last_x = last_coordinate(sw, sx);
    if (view.view_last_x > view.scaled_last_x) view.view_last_x = view.scaled_last_x;
    if (view.clip_max_x > view.scaled_last_x) view.clip_max_x = view.scaled_last_x;
    view.scaled_last_y = last_coordinate(sh, sy);
    if (view.view_last_y > view.scaled_last_y) view.view_last_y = view.scaled_last_y;
    if (view.clip_max_y > view.scaled_last_y) view.clip_max_y = view.scaled_last_y;
}
