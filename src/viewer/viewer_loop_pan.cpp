// Panning: the window moves over the scaled picture by a step, or jumps to a corner. When
// the screen can be scrolled, the part still visible is moved by the adapter and only the
// strip that was uncovered is decoded again.
#include "video/drawing.h"
#include "viewer/row_interface.h"
#include "viewer/viewer_loop_state.h"

namespace {

// The pan that puts the window's last coordinate at `last`; 0 when the picture is smaller
// than the window.
uint16_t pan_for_last(uint16_t last, uint16_t size) {
    // The pan that shows picture coordinate last at the window's edge: for last 799 and size 640
    // the pan is 160; for last 500 and size 640 it is 0, since 501 does not exceed 640.
    return uint32_t(last) + 1 > size ? uint16_t(last + 1 - size) : 0;
}

// The inverse of pan_for_last: pan 160 and size 640 give 799. The sum is taken in 32 bits and
// capped at 0xFFFF so that a large pan cannot wrap to a small coordinate.
uint16_t last_for_pan(uint16_t pan, uint16_t size) {
    const uint32_t last = uint32_t(pan) + size - 1;
    return last > 0xFFFF ? 0xFFFF : uint16_t(last);
}

void redraw_window() {
    // The background fill comes first so that the decoded picture is drawn over it;
    // erase_background does nothing except for GIF files whose image leaves the screen partly
    // bare.
    erase_background();
    draw_picture();
}

}  // namespace

// Each pan moves the window, resets the clip to the whole window, and may narrow it to the
// uncovered strip before redrawing.
void pan_up(uint16_t step) {
    if (view.pan_y == 0) return;
    const uint16_t old_pan = view.pan_y;
    // Clamped so the pan stops at 0: pan 100 with step 30 gives 70, and step 150 gives 0.
    view.pan_y = step >= view.pan_y ? 0 : uint16_t(view.pan_y - step);
    view.view_last_y = last_for_pan(view.pan_y, view.view_height);
    clip_to_view();
    // After a successful scroll only rows pan_y to old_pan-1 are decoded: 70 to 99 in the example.
    if (fast_pan_possible() && scroll_down(uint16_t(old_pan - view.pan_y)) == scroll_done)
        view.clip_max_y = uint16_t(old_pan - 1);
    redraw_window();
}

void pan_down(uint16_t step) {
    if (view.view_last_y >= view.scaled_last_y) return;
    const uint16_t old_last = view.view_last_y;
    const uint32_t last = uint32_t(view.view_last_y) + step;
    // Stops at the picture's last row: last 479, step 40 and scaled_last 500 give 500, and rows
    // 480 to 500 are decoded after a scroll.
    view.view_last_y = last > view.scaled_last_y ? view.scaled_last_y : uint16_t(last);
    view.pan_y = pan_for_last(view.view_last_y, view.view_height);
    clip_to_view();
    if (fast_pan_possible() && scroll_up(uint16_t(view.view_last_y - old_last)) == scroll_done)
        view.clip_min_y = uint16_t(old_last + 1);
    redraw_window();
}

void pan_left(uint16_t step) {
    if (view.pan_x == 0) return;
    if (step > view.pan_x) step = view.pan_x;
    const uint16_t old_pan = view.pan_x;
    view.pan_x = uint16_t(view.pan_x - step);
    view.view_last_x = last_for_pan(view.pan_x, view.view_width);
    clip_to_view();
    // With a one-pixel step the clip is not narrowed, so the whole window is decoded even after a
    // scroll.
    if (fast_pan_possible() && scroll_right(step) == scroll_done && step > 1)
        view.clip_max_x = uint16_t(old_pan - 1);
    redraw_window();
}

void pan_right(uint16_t step) {
    if (view.view_last_x >= view.scaled_last_x) return;
    if (step > view.scaled_last_x - view.view_last_x) step = uint16_t(view.scaled_last_x - view.view_last_x);
    const uint16_t old_last = view.view_last_x;
    view.view_last_x = uint16_t(view.view_last_x + step);
    view.pan_x = pan_for_last(view.view_last_x, view.view_width);
    clip_to_view();
    if (fast_pan_possible() && scroll_left(step) == scroll_done && step > 1)
        view.clip_min_x = uint16_t(old_last + 1);
    redraw_window();
}

// The corner jumps never scroll and redraw the whole window; they return at once when the window
// is already at that corner.
void pan_top_left() {
    if (view.pan_x == 0 && view.pan_y == 0) return;
    view.pan_x = view.pan_y = 0;
    view.view_last_x = uint16_t(view.view_width - 1);
    view.view_last_y = uint16_t(view.view_height - 1);
    clip_to_view();
    redraw_window();
}

void pan_bottom_left() {
    if (view.pan_x == 0 && view.scaled_last_y <= view.view_last_y) return;
    view.pan_x = 0;
    view.view_last_x = uint16_t(view.view_width - 1);
    // view_last_y is only raised here, so a picture shorter than the window keeps its window and
    // pan 0.
    if (view.view_last_y < view.scaled_last_y) view.view_last_y = view.scaled_last_y;
    view.pan_y = pan_for_last(view.view_last_y, view.view_height);
    clip_to_view();
    redraw_window();
}

void pan_top_right() {
    if (view.scaled_last_x <= view.view_last_x && view.pan_y == 0) return;
    if (view.view_last_x < view.scaled_last_x) view.view_last_x = view.scaled_last_x;
    view.pan_x = pan_for_last(view.view_last_x, view.view_width);
    view.pan_y = 0;
    view.view_last_y = uint16_t(view.view_height - 1);
    clip_to_view();
    redraw_window();
}

void pan_bottom_right() {
    if (view.scaled_last_x <= view.view_last_x && view.scaled_last_y <= view.view_last_y) return;
    if (view.view_last_x < view.scaled_last_x) view.view_last_x = view.scaled_last_x;
    view.pan_x = pan_for_last(view.view_last_x, view.view_width);
    if (view.view_last_y < view.scaled_last_y) view.view_last_y = view.scaled_last_y;
    view.pan_y = pan_for_last(view.view_last_y, view.view_height);
    clip_to_view();
    redraw_window();
}
