// INT 10h: the video BIOS entry, dispatching on AH to the service files.
#include "pc/display.h"
#include "pc/registers.h"
#include "pc/video_bios.h"
#include "pc/video_state.h"

namespace pc::video {
void int10_palette(Registers& r);
void int10_fonts(Registers& r);
void int10_ega_info(Registers& r);
void int10_display_combination(Registers& r);
void int10_vesa(Registers& r);
}  // namespace pc::video

namespace pc {

using namespace video;

// Same path as function 00h, so an EGA-class BIOS's keep-memory bit and any mode number the
// adapter lacks are handled inside set_mode.
void bios_set_mode(uint8_t mode) { set_mode(mode); }

// Answers function 0Fh from the BIOS data area. On an EGA-class BIOS the keep-memory bit that
// set_mode stored in the EGA control byte is ORed back into the mode, so a mode set with that bit
// reads back with it still set. The column count is cut to 8 bits.
void bios_get_mode(uint8_t& mode, uint8_t& columns, uint8_t& page) {
    mode = bda8(bda_video_mode);
    if (ega_bios()) mode |= bda8(bda_ega_control) & ega_control_keep_memory;
    columns = uint8_t(bda16(bda_columns));
    page = bda8(bda_active_page);
}

void int10_video(Registers& r) {
    // With no adapter only 0Fh answers, so a program probing the mode still gets the BDA values;
    // every other function returns with the registers untouched.
    if (card().adapter == Adapter::none && r.ah() != 0x0F) return;
    switch (r.ah()) {
        case 0x00: set_mode(r.al()); break;
        case 0x01: set_cursor_shape(r.ch(), r.cl()); break;
        case 0x02: bios_set_cursor(r.bh(), r.dh(), r.dl()); break;
        case 0x03: {
            uint8_t row, column;
            bios_get_cursor(r.bh(), row, column);
            r.set_dh(row);
            r.set_dl(column);
            // CX also returns the cursor shape as kept in the BDA, start line in CH and end line
            // in CL, the same split function 01h takes.
            r.cx = bda16(bda_cursor_shape);
            break;
        }
        case 0x05: bios_select_page(r.al()); break;
        case 0x06:
        case 0x07:
            // The first argument tells 06h from 07h; AL is the line count, BH the fill attribute,
            // CX and DX the window corners, and the active page from the BDA is always the one
            // scrolled.
            scroll_window(r.ah() == 0x06, r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl(), bda8(bda_active_page));
            break;
        // Character and attribute come back as one 16-bit value written straight into AX.
        case 0x08: r.ax = bios_read_char_attr(r.bh()); break;
        case 0x09: bios_write_char_attr(r.al(), r.bl(), r.bh(), r.cx); break;
        case 0x0A: bios_write_char(r.al(), r.bl(), r.bh(), r.cx); break;
        case 0x0B: bios_set_cga_palette(r.bh(), r.bl()); break;
        case 0x0C: bios_write_pixel(r.al(), r.bh(), r.cx, r.dx); break;
        case 0x0D: r.set_al(bios_read_pixel(r.bh(), r.cx, r.dx)); break;
        case 0x0E: bios_teletype(r.al(), r.bh(), r.bl()); break;
        case 0x0F: {
            uint8_t mode, columns, page;
            bios_get_mode(mode, columns, page);
            r.set_al(mode);
            r.set_ah(columns);
            r.set_bh(page);
            break;
        }
        case 0x10: int10_palette(r); break;
        case 0x11: int10_fonts(r); break;
        case 0x12: int10_ega_info(r); break;
        case 0x1A: int10_display_combination(r); break;
        // VESA calls reach their handler without the adapter check the other functions get from
        // their own handlers.
        case 0x4F: int10_vesa(r); break;
        default: break;
    }
}

}  // namespace pc
