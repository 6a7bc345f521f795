// The row interface between the image readers and the viewer. A reader decodes one
// row at a time into row_buffer (index = x within the image) and calls put_image_row,
// which maps, scales, clips, dithers and draws it, polls the keyboard and moves row_y
// on to the next row (in GIF interlace order when the image is interlaced).
#pragma once
#include <cstdint>

// One byte per pixel (a palette index), three per pixel (R, G, B) for true-colour
// rows, or one character code per column for text files. The pipeline rewrites it in
// place while it works.
constexpr uint16_t row_buffer_size = 7212;
extern uint8_t row_buffer[row_buffer_size];

// Write index some readers keep; put_image_row resets it to 0 after every row.
extern uint16_t row_x;
// Logical-screen row of the row being delivered (image_top included). The reader sets
// it before the first row; put_image_row advances it.
extern uint16_t row_y;
// GIF interlace pass 0..4 (4 = done); the reader sets it to 0 at image start.
extern uint8_t interlace_pass;

// Set by the pipeline when the decode should end: stop_requested for an abort key, a
// printer abort or a failed preload store; image_done when the rest of the image cannot
// show. Readers clear both before decoding and stop when either is set.
extern uint8_t stop_requested;
extern uint8_t image_done;

// The current decode only fills preload memory (set by image loading around that pass).
extern uint8_t preload_pass;
// Rows go to the printer instead of the screen (set by the print command around a print).
extern uint8_t print_in_progress;

// Keys typed during decoding, NUL-terminated, at most 10; the viewer loop consumes them.
constexpr int key_queue_capacity = 10;
extern uint8_t key_queue[key_queue_capacity + 1];

// Filled print-progress cells last shown; 65535 = none yet (reset before each print).
extern uint16_t progress_cells_shown;

// The image window and what of the scaled picture it shows, in output pixels.
// The scales themselves are Settings fields (scale_x_percent, scale_y_percent).
struct ViewState {
    uint16_t view_width = 0;
    uint16_t view_height = 0;
    uint16_t pan_x = 0;  // output coordinate shown at the window's top-left corner
    uint16_t pan_y = 0;
    uint16_t view_last_x = 0;  // pan + window size - 1, never above the scaled image
    uint16_t view_last_y = 0;
    uint16_t scaled_last_x = 0;  // scaled logical-screen size - 1
    uint16_t scaled_last_y = 0;
    uint16_t clip_min_x = 0;  // output rectangle that may be drawn now
    uint16_t clip_min_y = 0;
    uint16_t clip_max_x = 0;
    uint16_t clip_max_y = 0;
};
extern ViewState view;

// Takes the row in row_buffer; see the file comment.
void put_image_row();
// put_image_row for a row of 1-bit pixels still packed eight to a byte (the first pixel in
// the top bit of the first byte when msb_first, else in the bottom bit): a reduced view
// takes the pixels it shows straight from the bits. False, with nothing done, where the row
// must be unpacked into row_buffer and given to put_image_row instead.
bool put_packed_row(const uint8_t* bits, bool msb_first);
// put_image_row for a row row_wanted has just turned down: the keyboard is polled and row_y
// moves on, with nothing asked of the scale again.
void pass_image_row();
// False when put_image_row will neither draw, print nor keep the row at row_y (the
// vertical scale drops it, or it lies outside the clip rectangle): a reader may then leave
// row_buffer as it is, but still calls put_image_row.
bool row_wanted();
