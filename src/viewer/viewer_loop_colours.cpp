// Brightness, contrast, inversion and the display dither, changed from the viewer's keys.
// A change of the hardware palette alone already shows the new colours; the picture is
// decoded again only when the colour map itself changed or the mode shows direct colour.
#include "settings/settings.h"
#include "viewer/colour_map.h"
#include "viewer/viewer_loop_state.h"

namespace {

constexpr uint16_t brightness_limit = 25500;
constexpr uint16_t contrast_limit = 2000;
constexpr uint16_t last_dither_kind = 8;

void show_new_colours() {
    if (colour_map_changed() || display_pixel_bits > 8) {
        clip_to_view();
        draw_picture();
    }
}

// Steps of a twenty-fifth of the value, at least 1.
uint16_t step_of(uint16_t value) { return uint16_t((uint32_t(value) + 25) / 25); }

// A value already above the limit (the setup menu allows more) is not lowered by a raise.
void raise(uint16_t& value, uint16_t limit) {
    if (value >= limit) return;
    const uint32_t raised = uint32_t(value) + step_of(value);
    value = raised > limit ? limit : uint16_t(raised);
}

void lower(uint16_t& value) {
    if (value > 1) value = uint16_t(value - step_of(value));
}

}  // namespace

void brighter() {
    raise(settings.brightness_percent, brightness_limit);
    show_new_colours();
}

void darker() {
    lower(settings.brightness_percent);
    show_new_colours();
}

void reset_brightness() {
    settings.brightness_percent = saved_view_settings.brightness_percent;
    show_new_colours();
}

void more_contrast() {
    raise(settings.contrast_gamma, contrast_limit);
    show_new_colours();
}

void less_contrast() {
    lower(settings.contrast_gamma);
    show_new_colours();
}

void reset_contrast() {
    settings.contrast_gamma = saved_view_settings.contrast_gamma;
    show_new_colours();
}

void toggle_invert() {
    settings.invert_image = settings.invert_image ? 0 : 1;
    show_new_colours();
}

void next_dither() {
    settings.display_dither =
        settings.display_dither >= last_dither_kind ? 1 : uint16_t(settings.display_dither + 1);
    clip_to_view();
    build_colour_mapping();
    draw_picture();
}
