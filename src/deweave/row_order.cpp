#include "deweave/row_order.h"

namespace deweave {

uint32_t interlaced_row_position(uint32_t row, uint32_t height) {
    // Rows in each pass: every 8th from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
    uint32_t pass1 = (height - 1) / 8 + 1;
    uint32_t pass2 = height > 4 ? (height - 5) / 8 + 1 : 0;
    uint32_t pass3 = height > 2 ? (height - 3) / 4 + 1 : 0;
    if (row % 8 == 0) return row / 8;
    if (row % 8 == 4) return pass1 + (row - 4) / 8;
    if (row % 4 == 2) return pass1 + pass2 + (row - 2) / 4;
    return pass1 + pass2 + pass3 + (row - 1) / 2;
}

}  // namespace deweave
