#include "video/detect.h"

#include "video/video_mode.h"

void video_startup() {}
uint16_t detect_display() { return display_not_found; }
bool crt_controller_present(uint16_t) { return false; }
void build_mode_table() {}
