// MDA/Hercules registers: mode control (3B8h), status (3BAh), configuration (3BFh).
// The configuration switch guards the mode control: graphics (3B8h bit 1) can only be
// set while 3BFh bit 0 allows it, the second page (bit 7) only while 3BFh bit 1 maps it.
#include "pc/crtc_registers.h"
#include "pc/hercules_registers.h"
#include "pc/video_state.h"

namespace pc::video {

void hercules_out(uint16_t port, uint8_t value) {
    Card& c = card();
    if (port == herc_config_port) {
        c.herc_config = value & herc_config_bits;
    } else if (port == herc_mode_port) {
        if (!(c.herc_config & herc_config_allow_graphics)) value &= ~herc_mode_graphics;
        if (!(c.herc_config & herc_config_map_page1)) value &= ~herc_mode_page1;
        c.herc_mode = value;
    } else {
        return;
    }
    changed();
}

uint8_t hercules_status() {
    Card& c = card();
    // Bit 7 follows vertical sync and keeps changing: the mark of a Hercules card.
    uint32_t n = c.status_reads++ & 7;
    return uint8_t((n & 1) | (n < 4 ? herc_status_vertical_sync : 0));
}

bool hercules_graphics() {
    Card& c = card();
    return c.adapter == Adapter::herc && (c.herc_mode & herc_mode_graphics);
}

ModeInfo hercules_mode() {
    // The picture's size follows the CRT controller as the program programmed it.
    Card& c = card();
    ModeInfo m;
    m.number = 0x07;
    m.layout = Layout::cga2;
    int banks = (c.crtc[crtc_max_scan_line] & crtc_scan_line_bits) + 1;
    m.bytes_per_row = uint16_t(c.crtc[crtc_horizontal_displayed] * 2);
    m.width = uint16_t(m.bytes_per_row * 8);
    m.height = uint16_t(c.crtc[crtc_vertical_displayed] * banks);
    if (m.width > 720 || m.width == 0 || m.height > 348 || m.height == 0 || banks > 4) {
        m.width = 720;
        m.height = 348;
        m.bytes_per_row = 90;
    }
    m.segment = (c.herc_mode & herc_mode_page1) ? 0xB800 : 0xB000;
    m.char_height = 8;
    m.columns = uint8_t(m.width / 8);
    m.rows = uint8_t(m.height / 8);
    return m;
}

}  // namespace pc::video
