// VGA and MCGA DAC (3C6h-3C9h): 256 entries of 6-bit red, green and blue, written and
// read three accesses per entry, the index moving on after blue.
#include "pc/vga_registers.h"
#include "pc/video_state.h"

namespace pc::video {

// Either index write restarts the cycle at red; data writes gather in dac_latch and reach the
// entry only after blue, so a partial write leaves the entry unchanged.
void dac_out(uint16_t port, uint8_t value) {
    Card& c = card();
    switch (port) {
        case pel_mask_port: c.pel_mask = value; changed(); break;
        case dac_read_index_port:
            c.dac_read_index = value;
            c.dac_component = 0;
            c.dac_state = dac_state_reading;
            break;
        case dac_write_index_port:
            c.dac_write_index = value;
            c.dac_component = 0;
            // State 0 marks writing, so reading 3C7h now returns 0 instead of 3.
            c.dac_state = 0;
            break;
        case dac_data_port:
            // Only 6 bits are kept: writing 0xFF stores 0x3F.
            c.dac_latch[c.dac_component++] = value & dac_component_bits;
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
        case pel_mask_port: return c.pel_mask;
        // 3C7h reads back the DAC state rather than the read index.
        case dac_read_index_port: return c.dac_state;
        case dac_write_index_port: return c.dac_write_index;
        case dac_data_port: {
            // Reads advance the same component counter as writes; after blue the read index moves
            // to the next entry.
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
