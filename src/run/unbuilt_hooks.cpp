#include "run/unbuilt_hooks.h"

#include "console/console.h"
#include "settings/settings.h"

void read_config_file() {}

const char* define_programmable_key(const char*) { return ": invalid key\r\n"; }

// Loading fails as a missing driver would: the name is cleared (an empty name unloads,
// which always succeeds).
void load_video_driver(uint16_t& error_flag) {
    error_flag = settings.video_driver_name[0] != 0 ? 1 : 0;
    settings.video_driver_name[0] = 0;
}

uint16_t extended_mode_active() { return 0; }
void close_extended_mode() {}
