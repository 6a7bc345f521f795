// The CRT controller of every adapter: the 6845 of the CGA, MDA/Hercules, AT&T and MCGA,
// and the EGA/VGA register set. What reads back differs, and detection code relies on it:
// on a 6845 only the cursor location (0Eh/0Fh) and the light pen read back, the EGA adds
// the start address, the VGA reads everything.
#include "pc/crtc_registers.h"
#include "pc/video_state.h"

namespace pc::video {

void crtc_out(uint16_t port, uint8_t value) {
    Card& c = card();
    if (!(port & 1)) {
        c.crtc_index = value & crtc_index_bits;
        return;
    }
    uint8_t index = c.crtc_index;
    bool six845 = !ega_class();
    if (index >= (six845 ? crtc_6845_registers : crtc_registers)) return;
    // VGA: registers 0-7 are locked while the protect bit of register 11h is set.
    if (is_vga() && index <= 7 && (c.crtc[crtc_vertical_retrace_end] & crtc_protect)) return;
    // The 6845 keeps 6 bits of the cursor and start address high bytes.
    if (six845 && (index == crtc_start_high || index == crtc_cursor_high)) value &= crtc_6845_high_bits;
    c.crtc[index] = value;
    changed();
}

uint8_t crtc_in(uint16_t port) {
    Card& c = card();
    if (!(port & 1)) return is_vga() ? c.crtc_index : 0xFF;
    uint8_t index = c.crtc_index;
    if (is_vga()) return index < crtc_registers ? c.crtc[index] : 0x00;
    if (index == crtc_cursor_high || index == crtc_cursor_low) return c.crtc[index];
    if (index == crtc_light_pen_high || index == crtc_light_pen_low) return 0x00;
    if (ega_class() && (index == crtc_start_high || index == crtc_start_low)) return c.crtc[index];
    return 0x00;  // write-only
}

uint8_t input_status() {
    Card& c = card();
    // Display inactive every other read, vertical retrace two reads in eight: enough
    // for programs that wait for either edge.
    uint32_t n = c.status_reads++ & 7;
    uint8_t value = uint8_t((n & 1 ? status_display_inactive : 0) |
                            (n >= 6 ? status_vertical_retrace | status_display_inactive : 0));
    if (ega_class()) c.ac_expect_data = false;
    return value;
}

}  // namespace pc::video
