#include "viewer/unconnected_calls.h"

#include "viewer/programmed_keys.h"

// No preload memory exists yet: nothing can be stored ("no room left").
void preload_store_row(uint16_t& status) { status = 2; }

// The programmable-key table is not built yet: no key is programmed. Weak, so that the
// table's own lookups take over as soon as they are linked in.
__attribute__((weak)) uint16_t programmed_action(uint8_t) { return 0; }
__attribute__((weak)) uint8_t translate_programmed_key(uint8_t key) { return key; }
__attribute__((weak)) const char* programmed_text(uint8_t) { return ""; }
