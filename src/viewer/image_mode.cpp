#include "viewer/image_mode.h"

uint8_t mode_change_pending = 1;
uint8_t may_leave_mode = 1;
uint16_t current_graphics_mode = 0;
uint16_t last_video_mode = 0;

void enter_image_mode() {}
void leave_graphics_mode() {}
void restore_text_mode() {}
void text_mode_message(const char*) {}
