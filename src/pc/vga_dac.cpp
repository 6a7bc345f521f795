// VGA and MCGA DAC (3C6h-3C9h): 256 entries of 6-bit red, green and blue, written and
// read three accesses per entry, the index moving on after blue.
#include "pc/video_state.h"

namespace pc::video {

void dac_out(uint16_t port, uint8_t value) {
    Card& c = card();
    switch (port) {
        case 0x3C6: c.pel_mask = value; changed(); break;
        case 0x3C7:
            c.dac_read_index = value;
            c.dac_component = 0;
            c.dac_state = 3;
            break;
        case 0x3C8:
            c.dac_write_index = value;
            c.dac_component = 0;
            c.dac_state = 0;
            break;
        case 0x3C9:
            c.dac_latch[c.dac_component++] = value & 0x3F;  // the DAC keeps 6 bits per component
            if (c.dac_component == 3) {
                for (int i = 0; i < 3; ++i) c.dac[c.dac_write_index][i] = c.dac_latch[i];
                ++c.dac_write_index;
                c.dac_component = 0;
                changed();
            }
            break;
        default: break;
    }
}

uint8_t dac_in(uint16_t port) {
    Card& c = card();
    switch (port) {
        case 0x3C6: return c.pel_mask;
        case 0x3C7: return c.dac_state;
        case 0x3C8: return c.dac_write_index;
        case 0x3C9: {
            uint8_t value = c.dac[c.dac_read_index][c.dac_component++];
            if (c.dac_component == 3) {
                ++c.dac_read_index;
                c.dac_component = 0;
            }
            return value;
        }
        default: return 0xFF;
    }
}

}  // namespace pc::video
