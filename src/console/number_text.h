// Numbers written where the cursor stands.
#pragma once
#include <cstdint>

// The number in as many digits as it needs, as write_text writes.
void write_number_text(uint32_t value);
