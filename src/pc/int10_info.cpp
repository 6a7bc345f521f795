// Video BIOS information services: 11h/30h font pointers, 12h/BL=10h EGA information,
// 1Ah display combination code. BIOSes older than the EGA leave the registers as they
// were, which is how programs tell the adapters apart.
#include "pc/crtc_registers.h"
#include "pc/memory.h"
#include "pc/registers.h"
#include "pc/video_state.h"

namespace pc::video {

void int10_fonts(Registers& r) {
    if (!ega_bios() || r.al() != 0x30) return;
    Card& c = card();
    uint16_t segment = rom_segment, offset = 0;
    switch (r.bh()) {
        case 0x00: get_interrupt_vector(0x1F, segment, offset); break;
        case 0x01: get_interrupt_vector(0x43, segment, offset); break;
        case 0x02: offset = rom_offset_8x14; break;
        case 0x03: offset = rom_offset_8x8; break;
        case 0x04: offset = rom_offset_8x8_upper; break;
        case 0x05: offset = rom_offset_alt_9x14; break;
        case 0x06:
            if (c.adapter != Adapter::vga && c.adapter != Adapter::mcga) return;
            offset = rom_offset_8x16;
            break;
        case 0x07:
            if (c.adapter != Adapter::vga) return;
            offset = rom_offset_alt_9x16;
            break;
        default: return;
    }
    r.es = segment;
    r.bp = offset;
    r.pointer = memory_pointer(segment, offset, 1);
    r.cx = bda16(bda_character_height);
    r.set_dl(bda8(bda_rows_less_one));
}

void int10_ega_info(Registers& r) {
    if (!ega_class() || r.bl() != 0x10) return;
    uint8_t switches = bda8(bda_ega_switches);
    r.set_bh(bda16(bda_crtc_port) == mono_crtc ? 1 : 0);
    r.set_bl(0x03);  // 256 KB
    r.set_ch(switches >> 4);
    r.set_cl(switches & 0x0F);
}

void int10_display_combination(Registers& r) {
    Card& c = card();
    if (c.adapter != Adapter::vga && c.adapter != Adapter::mcga) return;
    if (r.al() != 0x00 && r.al() != 0x01) return;
    if (r.al() == 0x00) {
        r.set_bl(c.adapter == Adapter::vga ? 0x08 : 0x0C);
        r.set_bh(0x00);
    }
    r.set_al(0x1A);
}

}  // namespace pc::video
