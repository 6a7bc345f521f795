/*
 * A non-empty driver name fails and is cleared; no extended mode is ever active.
 */
#include "video/driver_loading.h"

#include "settings/settings.h"

void load_video_driver(uint16_t& error_flag) {
    error_flag = settings.video_driver_name[0] != 0 ? 1 : 0;
    settings.video_driver_name[0] = 0;
}

uint16_t extended_mode_active() { return 0; }
void close_extended_mode() {}
