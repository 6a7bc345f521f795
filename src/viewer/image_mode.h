// Entering and leaving the display mode of a picture, with the flags that let a file
// list keep one mode across pictures.
#pragma once
#include <cstdint>

// The display mode must be set again before the next picture.
extern uint16_t mode_change_pending;
// Leaving graphics is allowed; when clear the mode and picture stay.
extern uint16_t may_leave_mode;
// Mode number of the graphics mode in force, 0 when none.
extern uint16_t current_graphics_mode;
// The video_mode value of the most recent picture.
extern uint16_t last_video_mode;
// 1 when the last enter_image_mode asked the BIOS for a mode it did not set; nothing was
// entered and the screen is still what it was.
extern uint16_t image_mode_refused;

void enter_image_mode();
void leave_graphics_mode();
// leave_graphics_mode, then the start-up BIOS mode.
void restore_text_mode();
// restore_text_mode, then writes the text in general_text_colour.
void text_mode_message(const char* text);
