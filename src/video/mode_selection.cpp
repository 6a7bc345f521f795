#include "video/mode_selection.h"

void video_mode_setup(uint16_t, uint16_t& error_flag) { error_flag = 0; }
void choose_mode_automatically(uint16_t, uint16_t, uint16_t) {}
