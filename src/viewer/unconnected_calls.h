// Calls the picture path makes into parts of lumora that are not written yet: the preload
// store. Each stand-in does the least that is honest and goes away when the real routine
// arrives.
#pragma once
#include <cstdint>

// Stores row_buffer as the next preloaded row; status 0 = stored.
void preload_store_row(uint16_t& status);
