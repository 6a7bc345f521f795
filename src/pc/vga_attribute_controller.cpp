// EGA/VGA attribute controller (3C0h): one port that takes an index and then a value,
// the flip-flop between them reset by reading the input status register (3DAh/3BAh).
// Index bit 5 enables the display; the VGA takes palette writes only while it is clear.
#include "pc/video_state.h"

namespace pc::video {

namespace {
uint8_t register_bits(uint8_t index) {
    if (index < 0x10) return 0x3F;
    switch (index) {
        case 0x10: return 0xEF;
        case 0x11: return 0xFF;
        case 0x12: return 0x3F;
        default: return 0x0F;
    }
}
}  // namespace

void attribute_controller_out(uint8_t value) {
    Card& c = card();
    if (!c.ac_expect_data) {
        c.ac_index = value & 0x3F;
        c.ac_expect_data = true;
        changed();
        return;
    }
    c.ac_expect_data = false;
    uint8_t index = c.ac_index & 0x1F;
    if (index >= 0x15 || (index == 0x14 && !is_vga())) return;
    if (index < 0x10 && is_vga() && (c.ac_index & 0x20)) return;
    c.ac[index] = value & register_bits(index);
    changed();
}

uint8_t attribute_controller_in() {
    Card& c = card();
    uint8_t index = c.ac_index & 0x1F;
    return index < 0x15 ? c.ac[index] : 0x00;
}

}  // namespace pc::video
