// Zoom and the two scale resets. The point of the picture at the window's centre (or the
// picture's own centre when it is narrower than the window) stays in the centre. All
// arithmetic is 16-bit with the saturating multiply-then-divide, as the scaling is.
#include "readers/image_info.h"
#include "settings/settings.h"
#include "support/arithmetic.h"
#include "viewer/image_mode.h"
#include "viewer/row_interface.h"
#include "viewer/view_geometry.h"
#include "viewer/viewer_loop_state.h"

namespace {

constexpr uint16_t prescale_manual = 2;
constexpr uint16_t prescale_full_screen = 3;

uint16_t zoom_centre(uint16_t scaled_last, uint16_t size, uint16_t pan) {
    return scaled_last < size ? uint16_t(scaled_last / 2) : uint16_t(size / 2 + pan);
}

// Puts the window's middle on `centre`, keeping the window on the picture.
void centre_axis(uint16_t centre, uint16_t size, uint16_t scaled_last, uint16_t& pan, uint16_t& last) {
    const uint16_t half = uint16_t(size / 2);
    pan = centre > half ? uint16_t(centre - half) : 0;
    uint32_t window_last = uint32_t(pan) + size - 1;
    if (window_last > scaled_last) {
        const uint32_t over = window_last - scaled_last;
        pan = pan > over ? uint16_t(pan - over) : 0;
        window_last = uint32_t(pan) + size - 1;
    }
    last = window_last > 0xFFFF ? 0xFFFF : uint16_t(window_last);
}

// The scale at which the picture's size reaches the 16-bit coordinate limit.
bool fits_coordinates(uint16_t size, uint16_t scale) { return mul_div_word(size, scale, 100) < 0xFFFF; }

void redraw_zoomed(uint16_t centre_x, uint16_t centre_y, bool smaller) {
    centre_axis(centre_x, view.view_width, view.scaled_last_x, view.pan_x, view.view_last_x);
    centre_axis(centre_y, view.view_height, view.scaled_last_y, view.pan_y, view.view_last_y);
    clip_to_view();
    // A smaller picture leaves parts of the old one: the screen is cleared by setting the mode.
    if (smaller)
        enter_image_mode();
    else
        erase_background();
    draw_picture();
}

}  // namespace

void zoom_in() {
    const uint16_t z = settings.zoom_factor_percent;
    uint16_t& sx = settings.scale_x_percent;
    uint16_t& sy = settings.scale_y_percent;
    uint16_t new_x = mul_div_word(sx, z, 100);
    uint16_t new_y = mul_div_word(sy, z, 100);
    // Zoom in always grows the scale, by at least 1.
    if (new_x <= sx) new_x = uint16_t(sx + 1);
    if (new_y <= sy) new_y = uint16_t(sy + 1);
    // Beyond 16-bit output coordinates the picture could not be panned over: refused.
    if (new_x <= sx || new_y <= sy || !fits_coordinates(image_info.screen_width, new_x) ||
        !fits_coordinates(image_info.screen_height, new_y))
        return;
    const uint16_t centre_x =
        mul_div_word(zoom_centre(view.scaled_last_x, view.view_width, view.pan_x), z, 100);
    const uint16_t centre_y =
        mul_div_word(zoom_centre(view.scaled_last_y, view.view_height, view.pan_y), z, 100);
    sx = new_x;
    sy = new_y;
    view.scaled_last_x = mul_div_word(view.scaled_last_x, z, 100);
    view.scaled_last_y = mul_div_word(view.scaled_last_y, z, 100);
    redraw_zoomed(centre_x, centre_y, false);
}

void zoom_out() {
    const uint16_t z = settings.zoom_factor_percent;
    uint16_t& sx = settings.scale_x_percent;
    uint16_t& sy = settings.scale_y_percent;
    if (sx < 2 || sy < 2 || z == 0) return;
    const uint16_t new_x = mul_div_word(sx, 100, z);
    const uint16_t new_y = mul_div_word(sy, 100, z);
    // Scales stay at least 1: a zoom out that would reach 0 is refused.
    if (new_x == 0 || new_y == 0) return;
    const uint16_t centre_x =
        mul_div_word(zoom_centre(view.scaled_last_x, view.view_width, view.pan_x), 100, z);
    const uint16_t centre_y =
        mul_div_word(zoom_centre(view.scaled_last_y, view.view_height, view.pan_y), 100, z);
    sx = new_x;
    sy = new_y;
    view.scaled_last_x = mul_div_word(view.scaled_last_x, 100, z);
    view.scaled_last_y = mul_div_word(view.scaled_last_y, 100, z);
    redraw_zoomed(centre_x, centre_y, true);
}

void autoscale() {
    const uint16_t old_x = settings.scale_x_percent, old_y = settings.scale_y_percent;
    const uint16_t centre_x = zoom_centre(view.scaled_last_x, view.view_width, view.pan_x);
    const uint16_t centre_y = zoom_centre(view.scaled_last_y, view.view_height, view.pan_y);
    settings.prescale_mode = prescale_full_screen;
    compute_scale(view.view_width, view.view_height);
    settings.prescale_mode = prescale_manual;
    const uint16_t new_x = settings.scale_x_percent, new_y = settings.scale_y_percent;
    redraw_zoomed(mul_div_word(centre_x, new_x, old_x ? old_x : 1),
                  mul_div_word(centre_y, new_y, old_y ? old_y : 1), new_x < old_x || new_y < old_y);
}

void reset_scale() {
    settings.scale_x_percent = reset_scale_x;
    settings.scale_y_percent = reset_scale_y;
    view.pan_x = view.pan_y = 0;
    view.view_last_x = uint16_t(view.view_width - 1);
    view.view_last_y = uint16_t(view.view_height - 1);
    enter_image_mode();
    clip_to_view();
    draw_picture();
}
