// Where each display row of an interlaced image lies among the rows in the order the file stores them.
#pragma once

#include <cstdint>

namespace deweave {

// Position of display row `row` (0 .. height - 1) in the stored (four-pass) order.
uint32_t interlaced_row_position(uint32_t row, uint32_t height);

}  // namespace deweave
