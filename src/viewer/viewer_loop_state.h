// What the viewer's key actions share while one picture is shown: the settings saved on
// entry, the scale of the first drawing, and the drawing steps every action ends with.
#pragma once
#include <cstdint>

// The user's display settings as they were when the picture started; put back on leaving.
struct SavedViewSettings {
    uint16_t prescale_mode = 0;
    uint16_t scale_x_percent = 0;
    uint16_t scale_y_percent = 0;
    uint16_t brightness_percent = 0;
    uint16_t contrast_gamma = 0;
    uint16_t invert_image = 0;
    uint16_t window_offset_x = 0;
    uint16_t window_offset_y = 0;
    uint16_t window_width = 0;
    uint16_t window_height = 0;
    uint16_t video_mode = 0;
};
extern SavedViewSettings saved_view_settings;

// The scales of the first drawing, for ctrl-A.
extern uint16_t reset_scale_x;
extern uint16_t reset_scale_y;

// The decode failure of the most recent drawing.
extern uint16_t picture_decode_error;

bool viewing_text_file();

// The clip rectangle becomes the whole window.
void clip_to_view();
// Scale, window position (centred when asked) and the decode of the picture into the clip
// rectangle; a failed decode costs a two-second pause.
void draw_picture();
// GIF files whose first image leaves part of the logical screen bare: the clip rectangle
// is filled with the background colour first.
void erase_background();
// The screen can be scrolled by a pan, so that only the uncovered strip is decoded again.
bool fast_pan_possible();
// File name and picture size at the bottom centre (or below the text window).
void show_info_line();
// The key list on the text screen, then the picture again.
void show_help();

// Key actions. Steps are in output pixels.
void pan_up(uint16_t step);
void pan_down(uint16_t step);
void pan_left(uint16_t step);
void pan_right(uint16_t step);
void pan_top_left();
void pan_bottom_left();
void pan_top_right();
void pan_bottom_right();
void zoom_in();
void zoom_out();
void autoscale();
void reset_scale();
void brighter();
void darker();
void reset_brightness();
void more_contrast();
void less_contrast();
void reset_contrast();
void toggle_invert();
void next_dither();
