// CGA-style registers of the CGA, the AT&T 6300 and the MCGA: mode control (3D8h),
// colour select (3D9h) and, on the AT&T, the second mode register (3DEh).
#include "pc/video_state.h"

namespace pc::video {

void cga_out(uint16_t port, uint8_t value) {
    Card& c = card();
    switch (port) {
        case 0x3D8: c.cga_mode = value & 0x3F; break;
        case 0x3D9: c.cga_colour = value & 0x3F; break;
        case 0x3DE:
            if (c.adapter != Adapter::att) return;
            c.att_mode2 = value;
            break;
        default: return;
    }
    changed();
}

}  // namespace pc::video
