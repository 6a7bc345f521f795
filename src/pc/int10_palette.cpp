// Video BIOS palette services: 0Bh (CGA-style background and palette) and 10h (EGA
// palette registers, VGA DAC), all through the adapter's ports.
#include "pc/cga_registers.h"
#include "pc/memory.h"
#include "pc/registers.h"
#include "pc/vga_registers.h"
#include "pc/video_adapter.h"
#include "pc/video_bios.h"
#include "pc/video_state.h"

namespace pc::video {

namespace {

// Judged from current_mode, so it follows that function's fallbacks.
bool graphics_mode() { return current_mode().layout != Layout::text; }

// EGA/VGA emulation of the CGA palette in 200-line graphics modes: palette registers 1-3
// follow the chosen CGA palette and intensity; register 0 is the background.
void ega_cga_palette() {
    // Example: with palette 1 and intensity set, base is 3 and entries 1-3 become 13h, 15h and
    // 17h, the same values pal_cga4 starts with; palette 0 without intensity gives 02h, 04h and
    // 06h. Text modes are left alone.
    uint8_t select = bda8(bda_palette_select);
    if (!graphics_mode()) return;
    uint8_t intensity = (select & cga_select_intense) ? 0x10 : 0x00;
    uint8_t base = (select & cga_select_palette1) ? 3 : 2;
    for (uint8_t i = 1; i <= 3; ++i) write_ac(i, uint8_t(base + 2 * (i - 1) + intensity));
}

void dac_set(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
    video_port_out(dac_write_index_port, index);
    video_port_out(dac_data_port, r);
    video_port_out(dac_data_port, g);
    video_port_out(dac_data_port, b);
}

// Sets the read index once; each three reads then return one entry's red, green and blue.
void dac_get(uint8_t index, uint8_t& r, uint8_t& g, uint8_t& b) {
    video_port_out(dac_read_index_port, index);
    r = video_port_in(dac_data_port);
    g = video_port_in(dac_data_port);
    b = video_port_in(dac_data_port);
}

// A host pointer in r.pointer takes precedence over ES:DX; otherwise it is the size-checked
// pointer for ES:DX. Every caller skips its subfunction when the result is null.
uint8_t* table(Registers& r, uint32_t size) {
    if (r.pointer) return static_cast<uint8_t*>(r.pointer);
    return memory_pointer(r.es, r.dx, size);
}

}  // namespace

void int10_palette(Registers& r) {
    Card& c = card();
    bool vga = is_vga();
    bool dac = vga || c.adapter == Adapter::mcga;
    switch (r.al()) {
        case 0x00:
            // 00h writes registers 0-15 on any EGA-class card; a VGA also accepts indices up to
            // the colour select register.
            if (ega_class() && (r.bl() < ac_palette_entries || (vga && r.bl() <= ac_colour_select)))
                write_ac(r.bl(), r.bh());
            break;
        case 0x01:
            if (ega_class()) write_ac(ac_overscan, r.bh());
            break;
        case 0x02:
            if (ega_class()) {
                if (uint8_t* p = table(r, 17)) {
                    for (uint8_t i = 0; i < 16; ++i) write_ac(i, p[i]);
                    write_ac(ac_overscan, p[16]);
                }
            }
            break;
        case 0x03:
            if (ega_class()) {
                // 03h toggles blink: in the attribute mode register on EGA-class cards, or through
                // cga_mode_port from the BDA copy on the MCGA. Both update the BDA copy; other
                // cards do nothing.
                uint8_t mode = read_ac(ac_mode_control);
                write_ac(ac_mode_control, r.bl() ? (mode | ac_mode_blink) : (mode & ~ac_mode_blink));
            } else if (c.adapter == Adapter::mcga) {
                uint8_t mode = bda8(bda_mode_control);
                mode = r.bl() ? (mode | cga_mode_blink) : (mode & ~cga_mode_blink);
                video_port_out(cga_mode_port, mode);
            } else {
                break;
            }
            set_bda8(bda_mode_control, r.bl() ? (bda8(bda_mode_control) | cga_mode_blink)
                                              : (bda8(bda_mode_control) & ~cga_mode_blink));
            break;
        case 0x07:
            if (vga && r.bl() <= ac_colour_select) r.set_bh(read_ac(r.bl()));
            break;
        case 0x08:
            if (vga) r.set_bh(read_ac(ac_overscan));
            break;
        case 0x09:
            if (vga) {
                if (uint8_t* p = table(r, 17)) {
                    for (uint8_t i = 0; i < 16; ++i) p[i] = read_ac(i);
                    p[16] = read_ac(ac_overscan);
                }
            }
            break;
        case 0x10:
            if (dac) dac_set(uint8_t(r.bx), r.dh(), r.ch(), r.cl());
            break;
        case 0x12:
            if (dac) {
                uint32_t count = r.cx;
                // Clamps the block at entry FFh: BX=F0h with CX=20h gives a count of 10h.
                if (uint32_t(r.bx) + count > 256) count = 256 - (r.bx & 0xFF);
                if (uint8_t* p = table(r, count * 3); p && count > 0) {
                    // The write index once; the DAC moves it on after each third byte.
                    video_port_out(dac_write_index_port, uint8_t(r.bx));
                    for (uint32_t i = 0; i < 3 * count; ++i) video_port_out(dac_data_port, p[i]);
                }
            }
            break;
        case 0x13:
            // Colour paging is ignored in mode 13h. BL=0 chooses 16 or 4 pages; BL=1 picks the
            // page, shifted two bits left in the 4-page case (BH=2 gives 08h).
            if (vga && current_mode().number != 0x13) {
                uint8_t mode = read_ac(ac_mode_control);
                if (r.bl() == 0) {
                    write_ac(ac_mode_control,
                             r.bh() ? (mode | ac_mode_select_54) : (mode & ~ac_mode_select_54));
                } else if (r.bl() == 1) {
                    write_ac(ac_colour_select,
                             (mode & ac_mode_select_54) ? (r.bh() & 0x0F) : uint8_t((r.bh() & 3) << 2));
                }
            }
            break;
        case 0x15:
            if (dac) {
                uint8_t red, green, blue;
                dac_get(uint8_t(r.bx), red, green, blue);
                r.set_dh(red);
                r.set_ch(green);
                r.set_cl(blue);
            }
            break;
        case 0x17:
            if (dac) {
                uint32_t count = r.cx;
                if (uint32_t(r.bx) + count > 256) count = 256 - (r.bx & 0xFF);
                if (uint8_t* p = table(r, count * 3)) {
                    for (uint32_t i = 0; i < count; ++i) dac_get(uint8_t(r.bx + i), p[3 * i], p[3 * i + 1], p[3 * i + 2]);
                }
            }
            break;
        case 0x1A:
            if (vga) {
                uint8_t mode = read_ac(ac_mode_control), select = read_ac(ac_colour_select);
                r.set_bl(mode >> 7);
                // BL gets bit 7 of the mode control; BH reads back the page as 13h stored it, so
                // in the 4-page case BH=2 reads back as 2.
                r.set_bh((mode & ac_mode_select_54) ? (select & 0x0F) : ((select >> 2) & 3));
            }
            break;
        case 0x1B:
            if (dac) {
                // Stops at entry FFh even if CX asks for more.
                for (uint32_t i = 0; i < r.cx && r.bx + i < 256; ++i) {
                    uint8_t red, green, blue;
                    dac_get(uint8_t(r.bx + i), red, green, blue);
                    // Weights 30/59/11 %, as IBM's grey-scale summing.
                    uint8_t grey = uint8_t((77 * red + 151 * green + 28 * blue + 128) >> 8);
                    dac_set(uint8_t(r.bx + i), grey, grey, grey);
                }
            }
            break;
        default: break;
    }
}

}  // namespace pc::video

namespace pc {

using namespace video;

// Updates the BDA palette select first: id 0 replaces bits 0-4 with the value's low five bits, id
// 1 replaces bit 5 with the value's bit 0, and any other id returns before any change. CGA-like
// cards get the byte on cga_select_port; EGA-class cards are emulated through the attribute
// controller.
void bios_set_cga_palette(uint8_t id, uint8_t value) {
    Card& c = card();
    if (c.adapter == Adapter::none || c.adapter == Adapter::herc || c.adapter == Adapter::ega_mono) return;
    uint8_t select = bda8(bda_palette_select);
    if (id == 0) select = uint8_t((select & 0xE0) | (value & 0x1F));
    else if (id == 1) select = uint8_t((select & 0xDF) | ((value & 1) << 5));
    else return;
    set_bda8(bda_palette_select, select);
    if (!ega_class()) {
        video_port_out(cga_select_port, select);
        return;
    }
    if (id == 0) {
        // Bit 3 (bright) of the BIOS colour becomes the intensity bit of the 200-line palette.
        uint8_t colour = uint8_t((value & 0x07) | ((value & 0x08) << 1));
        write_ac(ac_overscan, colour);
        if (current_mode().layout != Layout::text) write_ac(0, colour);  // palette register 0: the background
    }
    // Runs for both ids, so entries 1-3 follow whatever the new select byte holds.
    ega_cga_palette();
}

}  // namespace pc
