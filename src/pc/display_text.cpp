// Text screens as the adapter's registers and memory describe them: the cells, the
// character cell, blink, cursor; shared by the renderer and display_text_screen.
#include "pc/cga_registers.h"
#include "pc/crtc_registers.h"
#include "pc/display.h"
#include "pc/hercules_registers.h"
#include "pc/vga_registers.h"
#include "pc/video_state.h"
#include "pc/video_text_view.h"

namespace pc::video {


namespace {
// Fills in the display start, the cursor address and the cursor's scan-line range from the CRTC.
// The ega argument chooses which cursor-start bits hide the cursor.
void cursor_from_crtc(TextView& v, bool ega) {
    Card& c = card();
    v.start = uint16_t(c.crtc[crtc_start_high] << 8 | c.crtc[crtc_start_low]);
    v.cursor_address = uint16_t(c.crtc[crtc_cursor_high] << 8 | c.crtc[crtc_cursor_low]);
    // EGA/VGA hide the cursor with start bit 5; the 6845 with start bits 6-5 = 01.
    const uint8_t start = c.crtc[crtc_cursor_start];
    v.cursor_visible = ega ? !(start & crtc_cursor_off) : (start & crtc_6845_blink_bits) != crtc_cursor_off;
    v.cursor_start = start & crtc_scan_line_bits;
    v.cursor_end = c.crtc[crtc_cursor_end] & crtc_scan_line_bits;
    if (v.cursor_start > v.cursor_end) v.cursor_visible = false;  // no scan line lies between them
}
}  // namespace

// False in graphics modes and without an adapter.
bool text_view(TextView& v) {
    Card& c = card();
    switch (c.adapter) {
        case Adapter::none: return false;
        case Adapter::herc:
            v.cell_width = 9;
            v.cell_height = 14;
            v.blink = c.herc_mode & herc_mode_blink;
            v.mono = true;
            v.line_graphics = true;
            v.underline_row = 12;
            cursor_from_crtc(v, false);
            return !(c.herc_mode & herc_mode_graphics);
        case Adapter::cga:
        case Adapter::att:
        case Adapter::mcga:
            v.columns = (c.cga_mode & cga_mode_80_columns) ? 80 : 40;
            // CGA text cells are 8 lines tall, while AT&T and MCGA cells are 16.
            v.cell_height = c.adapter == Adapter::cga ? 8 : 16;
            v.blink = c.cga_mode & cga_mode_blink;
            cursor_from_crtc(v, false);
            // MCGA's 256-colour and two-colour layouts count as graphics even when the CGA
            // graphics bit is clear.
            return !(c.cga_mode & cga_mode_graphics) && c.mode.layout != Layout::linear256 &&
                   c.mode.layout != Layout::linear2;
        default:
            if (c.mode.layout != Layout::text) return false;
            v.columns = c.mode.columns;
            v.rows = c.mode.rows;
            v.cell_width = (c.seq[seq_clocking_mode] & seq_clock_8_dots) ? 8 : 9;
            // The max scan line counts from 0, so 0Fh gives 16 lines.
            v.cell_height = (c.crtc[crtc_max_scan_line] & crtc_scan_line_bits) + 1;
            v.blink = c.ac[ac_mode_control] & ac_mode_blink;
            v.mono = c.ac[ac_mode_control] & ac_mode_mono;
            v.line_graphics = c.ac[ac_mode_control] & ac_mode_line_graphics;
            v.underline_row = c.crtc[crtc_underline] & crtc_scan_line_bits;
            cursor_from_crtc(v, true);
            return true;
    }
}

uint16_t text_cell(const TextView& v, int index) {
    Card& c = card();
    // Each cell is two bytes from the display start, so start 0 with index 81 gives offset 162.
    // Each card then wraps that offset into its own text window.
    uint32_t o = 2u * (uint32_t(v.start) + uint32_t(index));
    switch (c.adapter) {
        case Adapter::cga: o &= 0x3FFF; return uint16_t(c.ram[o + 1] << 8 | c.ram[o]);
        case Adapter::att: o = 0x18000 + (o & 0x7FFF); return uint16_t(c.ram[o + 1] << 8 | c.ram[o]);
        case Adapter::mcga: o = 0x8000 + (o & 0x7FFF); return uint16_t(c.ram[o + 1] << 8 | c.ram[o]);
        case Adapter::herc: o &= 0x7FFF; return uint16_t(c.ram[o + 1] << 8 | c.ram[o]);
        // EGA/VGA keep text odd/even: the character is in plane 0 and the attribute in plane 1 at
        // the same offset.
        default: o &= 0xFFFF; return uint16_t(c.planes[1][o] << 8 | c.planes[0][o]);
    }
}

uint32_t text_colour(const TextView&, uint8_t nibble, bool foreground) {
    Card& c = card();
    nibble &= 0x0F;
    switch (c.adapter) {
        case Adapter::cga:
        case Adapter::att: return cga_colour(nibble);
        case Adapter::mcga: {
            // MCGA takes the attribute colour from the DAC through the pel mask.
            uint8_t i = nibble & c.pel_mask;
            return rgb6(c.dac[i][0], c.dac[i][1], c.dac[i][2]);
        }
        case Adapter::herc:
            // MDA attributes: foreground 0 is dark, bit 3 is intensity; background 7 is
            // reverse video.
            if (foreground) return (nibble & 7) == 0 ? 0u : mono_colour((nibble & 8) ? 2 : 1);
            return (nibble & 7) == 7 ? mono_colour((nibble & 8) ? 2 : 1) : 0u;
        default: return attribute_colour(nibble);
    }
}

uint8_t glyph_bits(const TextView& v, uint8_t ch, int row) {
    Card& c = card();
    // EGA/VGA fonts are in plane 2 at 32 bytes per character, whatever the cell height. Other
    // cards read the ROM font for the cell height, which packs that many bytes per character.
    if (ega_class()) return row < 32 ? c.planes[2][ch * 32 + row] : 0;
    return row < v.cell_height ? rom_font(uint8_t(v.cell_height))[ch * v.cell_height + row] : 0;
}

}  // namespace pc::video

namespace pc {

using namespace video;

bool display_text_screen(TextScreen& screen) {
    TextView v;
    if (!text_view(v)) return false;
    screen.columns = v.columns;
    screen.rows = v.rows;
    screen.cells.resize(size_t(v.columns) * v.rows);
    for (int i = 0; i < v.columns * v.rows; ++i) screen.cells[i] = text_cell(v, i);
    // The palette is the 16 foreground colours, read with the same rules the renderer uses.
    for (uint8_t i = 0; i < 16; ++i) screen.palette[i] = text_colour(v, i, true);
    screen.blink_enabled = v.blink;
    // This is signed, so a cursor before the display start comes out negative and is hidden, as is
    // one past the last cell. On 80x25 from start 0, address 1999 is row 24, column 79, and 2000
    // is hidden.
    int index = int(v.cursor_address) - int(v.start);
    screen.cursor_visible = v.cursor_visible && index >= 0 && index < v.columns * v.rows;
    screen.cursor_row = screen.cursor_visible ? index / v.columns : 0;
    screen.cursor_column = screen.cursor_visible ? index % v.columns : 0;
    return true;
}

namespace {
// There is no sink until the host sets one, and until then speaker_beep does nothing.
BeepSink beep_sink = nullptr;
}

void set_beep_sink(BeepSink sink) { beep_sink = sink; }

void speaker_beep() {
    if (beep_sink) beep_sink();
}

}  // namespace pc
