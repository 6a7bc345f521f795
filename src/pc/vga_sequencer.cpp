// EGA/VGA sequencer (3C4h index, 3C5h data): clocking, map mask, memory mode.
#include "pc/vga_registers.h"
#include "pc/video_state.h"

namespace pc::video {

namespace {
// Bits each register keeps.
constexpr uint8_t seq_bits[seq_registers] = {0x03, 0x3D, 0x0F, 0x3F, 0x0E};
}  // namespace

void sequencer_out(uint16_t port, uint8_t value) {
    Card& c = card();
    if (port == seq_index_port) {
        c.seq_index = value & seq_index_bits;
        return;
    }
    if (c.seq_index < seq_registers) {
        c.seq[c.seq_index] = value & seq_bits[c.seq_index];
        changed();
    }
}

uint8_t sequencer_in(uint16_t port) {
    Card& c = card();
    if (!is_vga()) return 0xFF;  // write-only on the EGA
    if (port == seq_index_port) return c.seq_index;
    return c.seq_index < seq_registers ? c.seq[c.seq_index] : 0xFF;
}

}  // namespace pc::video
