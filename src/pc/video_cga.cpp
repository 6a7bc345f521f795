// CGA-style registers of the CGA, the AT&T 6300 and the MCGA: mode control (3D8h),
// colour select (3D9h) and, on the AT&T, the second mode register (3DEh).
#include "pc/cga_registers.h"
#include "pc/video_state.h"

namespace pc::video {

void cga_out(uint16_t port, uint8_t value) {
    Card& c = card();
    switch (port) {
        case cga_mode_port:
            c.cga_mode = value & cga_mode_bits;
            break;
        case cga_select_port:
            c.cga_colour = value & cga_select_bits;
            break;
        case att_mode2_port:
            if (c.adapter != Adapter::att) return;
            c.att_mode2 = value;
            break;
        default: return;
    }
    changed();
}

}  // namespace pc::video
