#include "viewer/unconnected_calls.h"

#include "viewer/programmed_keys.h"

// No printer output exists yet: a print stops at its first row.
uint16_t print_row(const uint8_t*) { return 1; }

// Not PostScript: rows reach the (missing) printer dithered to two levels.
uint16_t current_printer_kind() { return 0; }

// The programmable-key table is not built yet: no key is programmed. Weak, so that the
// table's own lookups take over as soon as they are linked in.
__attribute__((weak)) uint16_t programmed_action(uint8_t) { return 0; }
__attribute__((weak)) uint8_t translate_programmed_key(uint8_t key) { return key; }
__attribute__((weak)) const char* programmed_text(uint8_t) { return ""; }
