// A picture whose header has been read, set up for its decode as the viewer sets it up: the
// display mode and prescale chosen, the view sized, the image mode entered, the drawing
// clipped to the view and the scale computed. For tests and benchmarks that draw through
// the row pipeline into the VGA's 320 x 200 256-colour mode.
#pragma once
#include <cstdint>

#include "settings/settings.h"
#include "video/video_mode.h"
#include "viewer/image_mode.h"
#include "viewer/row_interface.h"
#include "viewer/view_geometry.h"
#include "viewer/viewer_loop_state.h"

// The table entry of a built-in BIOS mode (0 when the display has none).
inline uint16_t entry_of(uint16_t bios_mode) {
    for (uint16_t n = 1; n <= builtin_mode_count; ++n)
        if (video_mode_table[n].mode_number == bios_mode) return n;
    return 0;
}

// The adapter's own 320 x 200 256-colour entry (BIOS mode 13h drawn by the packed-pixel
// code); 0 when there is none. The user's BIOS entry after the built-in ones may also say
// mode 13h, but it is drawn pixel by pixel through the BIOS.
inline uint16_t vga_256_colour_entry() {
    for (uint16_t n = 1; n <= builtin_mode_count; ++n) {
        const VideoMode& m = video_mode_table[n];
        if (m.mode_number == 0x13 && m.width == 320 && m.colours == 256) return n;
    }
    return 0;
}

// The view's size for table entry `entry` at `prescale` (1: 100 %, 2: the scales in the
// settings, 3: the whole picture).
inline void size_view(uint16_t entry, uint16_t prescale) {
    settings.video_mode = entry;
    settings.prescale_mode = prescale;
    compute_view_size();
}

// The sized view with the picture's point (pan_x, pan_y) in its top-left corner and the
// image mode entered.
inline void enter_view_at(uint16_t pan_x, uint16_t pan_y) {
    view.pan_x = pan_x;
    view.pan_y = pan_y;
    view.view_last_x = uint16_t(pan_x + view.view_width - 1);
    view.view_last_y = uint16_t(pan_y + view.view_height - 1);
    enter_image_mode();
    clip_to_view();
    compute_scale(view.view_width, view.view_height);
}
