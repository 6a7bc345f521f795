#include "viewer/unconnected_calls.h"

// No preload memory exists yet: nothing can be stored ("no room left").
void preload_store_row(uint16_t& status) { status = 2; }
