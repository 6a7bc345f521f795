// The colour picker the setup menu uses for the console colours: a sample line in the
// attribute being chosen, changed by the cursor keys or f, b, F, B until Enter or Esc.
#pragma once
#include <cstdint>

// Edits `attribute` in place where the cursor stands. Enter stores the new value, but only
// when its foreground differs from its background; Esc leaves `attribute` as it was. The
// cursor ends at the start of the next line, in the column the picker began at.
void pick_colour(uint8_t& attribute);
