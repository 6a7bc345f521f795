#include "run/unbuilt_hooks.h"

#include "console/console.h"
#include "settings/settings.h"

void read_config_file() {}

const char* define_programmable_key(const char*) { return ": invalid key\r\n"; }

uint16_t printer_count() { return 14; }
