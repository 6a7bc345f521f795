// INT 16h keyboard BIOS: read, check and the shift flags, plus the enhanced
// functions that keep grey keys' E0h.
#include "pc/bios_data.h"
#include "pc/keyboard.h"
#include "pc/registers.h"

namespace pc {

void int16_keyboard(Registers& r) {
    switch (r.ah()) {
        case 0x00:
            r.ax = bios_read_key();
            break;
        case 0x01: {
            uint16_t word = 0;
            r.zero = !bios_peek_key(word);
            if (!r.zero) r.ax = word;
            break;
        }
        case 0x02:
            r.set_al(bda8(bda_shift_flags));
            break;
        case 0x05:
            r.set_al(keyboard_push(r.cx) ? 0x00 : 0x01);
            break;
        case 0x10:
            r.ax = bios_read_key_enhanced();
            break;
        case 0x11: {
            uint16_t word = 0;
            r.zero = !bios_peek_key_enhanced(word);
            if (!r.zero) r.ax = word;
            break;
        }
        case 0x12:
            r.set_al(bda8(bda_shift_flags));
            r.set_ah(bda8(bda_shift_flags + 1));
            break;
        default:
            break;
    }
}

}  // namespace pc
