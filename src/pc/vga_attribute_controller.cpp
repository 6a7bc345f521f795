// EGA/VGA attribute controller (3C0h): one port that takes an index and then a value,
// the flip-flop between them reset by reading the input status register (3DAh/3BAh).
// Index bit 5 enables the display; the VGA takes palette writes only while it is clear.
#include "pc/vga_registers.h"
#include "pc/video_state.h"

namespace pc::video {

namespace {
uint8_t register_bits(uint8_t index) {
    if (index < ac_palette_entries) return ac_palette_bits;
    switch (index) {
        case ac_mode_control: return 0xEF;
        case ac_overscan: return 0xFF;
        case ac_plane_enable: return 0x3F;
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
    uint8_t index = c.ac_index & ac_index_bits;
    if (index >= ac_registers || (index == ac_colour_select && !is_vga())) return;
    if (index < ac_palette_entries && is_vga() && (c.ac_index & ac_display_on)) return;
    c.ac[index] = value & register_bits(index);
    changed();
}

uint8_t attribute_controller_in() {
    Card& c = card();
    uint8_t index = c.ac_index & ac_index_bits;
    return index < ac_registers ? c.ac[index] : 0x00;
}

}  // namespace pc::video
