// Video BIOS function 00h: the modes each adapter's BIOS offers and how it sets them up.
// A mode the fitted adapter's BIOS does not know is ignored, as those BIOSes do.
//
// Modes per adapter (text cell in brackets):
//   cga       00h-06h (8x8)
//   att       00h-06h (8x16, the 6300's 400-line text), 40h 640x400x2, and 42h 640x400x16
//             of the display enhancement board (its 640x200 mode 41h is not modelled)
//   mcga      00h-06h (8x16), 11h 640x480x2, 13h
//   herc      07h (9x14); the 720x348 graphics page is set up by the program itself
//   ega       00h-06h (8x14, enhanced colour display), 0Dh, 0Eh, 10h
//   ega_mono  07h (9x14), 0Fh
//   vga       00h-07h (9x16), 0Dh-13h
#include <cstring>

#include "pc/cga_registers.h"
#include "pc/crtc_registers.h"
#include "pc/hercules_registers.h"
#include "pc/vga_registers.h"
#include "pc/video_adapter.h"
#include "pc/video_state.h"

namespace pc::video {

namespace {

// Builds a text mode from its number: 00h and 01h are 40 columns, the rest 80, and only 07h is
// monochrome at B000h. The page size follows the columns: 40x25 cells of two bytes fit in 800h,
// 80x25 in 1000h. The cell comes from the adapter, so mode 03h is 720x400 on a VGA (80x9 by 25x16)
// and 640x200 on a CGA (80x8 by 25x8).
ModeInfo make_text(Adapter a, uint8_t number) {
    ModeInfo m;
    m.number = number;
    m.layout = Layout::text;
    m.columns = (number <= 1) ? 40 : 80;
    m.rows = 25;
    m.mono = number == 7;
    m.segment = m.mono ? 0xB000 : 0xB800;
    m.page_size = m.columns == 40 ? 0x800 : 0x1000;
    switch (a) {
        case Adapter::cga: m.cell_width = 8, m.char_height = 8; break;
        case Adapter::ega: m.cell_width = 8, m.char_height = 14; break;
        case Adapter::ega_mono:
        case Adapter::herc: m.cell_width = 9, m.char_height = 14; break;
        case Adapter::vga: m.cell_width = 9, m.char_height = 16; break;
        default: m.cell_width = 8, m.char_height = 16; break;  // MCGA, AT&T
    }
    // One page on the Hercules; on the CGA and AT&T 16 KB hold 8 pages of 800h or 4 of 1000h; the
    // others get 8.
    m.pages = (a == Adapter::herc) ? 1 : (a == Adapter::cga || a == Adapter::att) ? (m.columns == 40 ? 8 : 4) : 8;
    m.width = uint16_t(m.columns * m.cell_width);
    m.height = uint16_t(m.rows * m.char_height);
    return m;
}

// Takes the geometry as given and derives the text grid for drawn characters: 640x350 with 14-line
// characters gives 80 columns by 25 rows, 320x200 with 8-line ones 40 by 25.
ModeInfo make_graphics(uint8_t number, Layout layout, uint16_t width, uint16_t height, uint16_t segment,
                       uint16_t bytes_per_row, uint16_t page_size, uint8_t pages, uint8_t char_height) {
    ModeInfo m;
    m.number = number;
    m.layout = layout;
    m.width = width;
    m.height = height;
    m.segment = segment;
    m.bytes_per_row = bytes_per_row;
    m.page_size = page_size;
    m.pages = pages;
    m.char_height = char_height;
    m.columns = uint8_t(width / 8);
    m.rows = uint8_t(height / char_height);
    return m;
}

// The only gate on mode numbers: build makes an entry for every number, and find_mode hands out
// only those this accepts.
bool supported(Adapter a, uint8_t n) {
    switch (a) {
        case Adapter::cga: return n <= 6;
        case Adapter::att: return n <= 6 || n == 0x40 || n == 0x42;
        case Adapter::mcga: return n <= 6 || n == 0x11 || n == 0x13;
        case Adapter::herc: return n == 7;
        case Adapter::ega: return n <= 6 || n == 0x0D || n == 0x0E || n == 0x10;
        case Adapter::ega_mono: return n == 7 || n == 0x0F;
        case Adapter::vga: return n <= 7 || (n >= 0x0D && n <= 0x13);
        default: return false;
    }
}

// Every number not listed falls to make_text, so unsupported numbers get a text entry too, which
// supported then hides. Mode 11h is a linear 1-bit layout on the MCGA and planar on other
// adapters.
ModeInfo build(Adapter a, uint8_t n) {
    switch (n) {
        case 0x04:
        case 0x05: return make_graphics(n, Layout::cga4, 320, 200, 0xB800, 80, 0x4000, 1, 8);
        case 0x06: return make_graphics(n, Layout::cga2, 640, 200, 0xB800, 80, 0x4000, 1, 8);
        case 0x0D: return make_graphics(n, Layout::planar, 320, 200, 0xA000, 40, 0x2000, 8, 8);
        case 0x0E: return make_graphics(n, Layout::planar, 640, 200, 0xA000, 80, 0x4000, 4, 8);
        case 0x0F: {
            ModeInfo m = make_graphics(n, Layout::planar, 640, 350, 0xA000, 80, 0x8000, 2, 14);
            m.mono = true;
            return m;
        }
        case 0x10: return make_graphics(n, Layout::planar, 640, 350, 0xA000, 80, 0x8000, 2, 14);
        case 0x11:
            return make_graphics(n, a == Adapter::mcga ? Layout::linear2 : Layout::planar, 640, 480, 0xA000, 80,
                                 0xA000, 1, 16);
        case 0x12: return make_graphics(n, Layout::planar, 640, 480, 0xA000, 80, 0xA000, 1, 16);
        case 0x13: return make_graphics(n, Layout::linear256, 320, 200, 0xA000, 320, 0x2000, 1, 8);
        case 0x40: return make_graphics(n, Layout::att2, 640, 400, 0xB800, 80, 0x8000, 1, 16);
        case 0x42: return make_graphics(n, Layout::deb16, 640, 400, 0xA000, 80, 0x8000, 1, 16);
        default: return make_text(a, n);
    }
}

// IBM values for the CGA mode control (3D8h) and colour select (3D9h), also kept in
// BDA 0065h/0066h; mode 07h's is the MDA's 3B8h.
const uint8_t cga_mode_control[8] = {0x2C, 0x28, 0x2D, 0x29, 0x2A, 0x2E, 0x1E, 0x29};

// 6845 registers 00h-0Bh.
const uint8_t crtc_40[12] = {0x38, 0x28, 0x2D, 0x0A, 0x1F, 0x06, 0x19, 0x1C, 0x02, 0x07, 0x06, 0x07};
const uint8_t crtc_80[12] = {0x71, 0x50, 0x5A, 0x0A, 0x1F, 0x06, 0x19, 0x1C, 0x02, 0x07, 0x06, 0x07};
// Used by every graphics mode of the CGA-like adapters, 320- and 640-dot alike.
const uint8_t crtc_gfx[12] = {0x38, 0x28, 0x2D, 0x0A, 0x7F, 0x06, 0x64, 0x70, 0x02, 0x01, 0x06, 0x07};
// Used only by program_hercules.
const uint8_t crtc_mda[12] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};

// EGA/VGA attribute controller palettes after a mode set.
const uint8_t pal_text[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                              0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
// Set for modes 0Dh and 0Eh.
const uint8_t pal_cga16[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                               0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
// Set for modes 04h and 05h; function 0Bh can later rewrite entries 1-3 through ega_cga_palette.
const uint8_t pal_cga4[16] = {0x00, 0x13, 0x15, 0x17, 0x02, 0x04, 0x06, 0x07,
                              0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
// Text palette for mode 07h on EGA-class adapters.
const uint8_t pal_mono_text[16] = {0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08,
                                   0x10, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18};
// Used only for mode 0Fh, together with a plane enable of 05h.
const uint8_t pal_mono_0f[16] = {0x00, 0x08, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00,
                                 0x00, 0x08, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00};

// Loads registers 00h-0Bh from a 12-byte table, then zeroes the start address and cursor location
// registers so the display starts at offset 0 with the cursor at the top-left.
void set_6845(const uint8_t* regs) {
    for (int i = 0; i < 12; ++i) write_crtc(uint8_t(i), regs[i]);
    for (uint8_t i = crtc_start_high; i <= crtc_cursor_low; ++i) write_crtc(i, 0);
}

void program_cga_like(const ModeInfo& m) {
    Card& c = card();
    uint8_t n = m.number;
    // Any graphics mode takes crtc_gfx; text takes crtc_40 or crtc_80 by its column count.
    const uint8_t* regs = m.layout != Layout::text ? crtc_gfx : m.columns == 40 ? crtc_40 : crtc_80;
    set_6845(regs);
    // Runs after set_6845, overriding its scan-line and cursor values for 16-line cells.
    if (m.layout == Layout::text && m.char_height == 16) {
        // 400-line text of the AT&T and the MCGA: 16 scan lines per row.
        write_crtc(crtc_max_scan_line, 0x0F);
        write_crtc(crtc_cursor_start, 0x0D);
        write_crtc(crtc_cursor_end, 0x0E);
    }
    // Modes 40h and 42h lie beyond the table and take 1Eh; set_mode stores the same choice in the
    // BDA.
    uint8_t mode_control = n < 8 ? cga_mode_control[n] : 0x1E;
    uint8_t colour = (n == 6 || n == 0x40) ? 0x3F : 0x30;  // 640-dot modes: white foreground
    video_port_out(cga_mode_port, mode_control);
    video_port_out(cga_select_port, colour);
    // Both AT&T extensions are reset on every mode set, so going from 40h or 42h to a CGA mode
    // drops the 400-line setting and the plane layout.
    c.att_mode2 = 0;
    c.deb_planes = false;
    if (c.adapter == Adapter::att) {
        // Only the AT&T gets its second mode register written: 40h and 42h set the 400-line bit,
        // and only 42h switches memory to the board's planes.
        video_port_out(att_mode2_port, (n == 0x40 || n == 0x42) ? att_mode2_400_lines : 0x00);
        c.deb_planes = n == 0x42;
    }
}

// Sets up text mode 07h only: the graphics and page-1 bits stay clear, leaving the graphics page
// to the program.
void program_hercules() {
    // Video off while the controller is reprogrammed.
    hercules_out(herc_mode_port, herc_mode_80_columns | herc_mode_blink);
    set_6845(crtc_mda);
    hercules_out(herc_mode_port, herc_mode_80_columns | herc_mode_blink | herc_mode_video_on);
}

// Unless keep-palette is set, when it returns before touching even the pel mask, it clears every
// DAC entry, then loads the CGA-colour set for 04h-06h, 0Dh and 0Eh, the monochrome set for 07h
// and 0Fh, the 256-colour set for 13h, the EGA set for the rest, and opens the pel mask.
void load_dac(const ModeInfo& m) {
    Card& c = card();
    // The program asked for its palette to be kept.
    if (bda8(bda_vga_control) & vga_control_keep_palette) return;
    // Cleared first, so any entry the chosen loader does not set reads as zero.
    std::memset(c.dac, 0, sizeof c.dac);
    switch (m.number) {
        case 0x04: case 0x05: case 0x06: case 0x0D: case 0x0E: default_dac_cga(); break;
        case 0x07: case 0x0F: default_dac_mono(); break;
        case 0x13: default_dac_vga256(); break;
        default: default_dac_ega(); break;
    }
    c.pel_mask = 0xFF;
}

}  // namespace

// Programs an EGA-class mode in order: miscellaneous output, sequencer, graphics controller, CRTC,
// attribute controller, and on a VGA the DAC. Each value depends on whether the mode is text, on
// its number and on whether the card is a VGA; only a VGA gets double scanning of 200-line modes,
// the colour select reset and the DAC reload.
void program_ega_vga(const ModeInfo& m) {
    Card& c = card();
    uint8_t n = m.number;
    bool text = m.layout == Layout::text;
    bool vga = is_vga();
    // 63h serves the 200-line graphics modes and 13h; text picks by mono, the 350-line and
    // 480-line modes have their own values.
    uint8_t misc = 0x63;
    if (text) misc = m.mono ? 0x66 : 0x67;
    else if (n == 0x0F || n == 0x10) misc = 0xA3;
    else if (n == 0x11 || n == 0x12) misc = 0xE3;
    // Only 0Fh, which shares A3h with mode 10h, has misc_colour_io cleared.
    if (n == 0x0F) misc &= ~misc_colour_io;
    video_port_out(misc_write_port, misc);

    // Odd/even modes leave the memory mode's sequential bit clear.
    constexpr uint8_t odd_even = seq_memory_extended;
    constexpr uint8_t sequential = seq_memory_extended | seq_memory_sequential;
    // Defaults for the planar graphics modes: 8-dot clock, all planes writable, sequential
    // addressing.
    uint8_t seq1 = seq_clock_8_dots, seq2 = all_planes, seq4 = sequential;
    if (text) {
        // A 9-dot cell clears the 8-dot bit, and 40 columns also halve the dot clock. Text writes
        // only planes 0 and 1 (map mask 03h) in odd/even, the planes where clear_memory puts
        // characters and attributes.
        seq1 = m.cell_width == 9 ? 0x00 : seq_clock_8_dots;
        if (m.columns == 40) seq1 |= seq_clock_half_dot;
        seq2 = 0x03;
        seq4 = odd_even;
    } else if (n == 4 || n == 5) {
        // CGA 4-colour modes: the halved clock of 40-column text and odd/even over planes 0 and 1.
        seq1 = seq_clock_8_dots | seq_clock_half_dot, seq2 = 0x03, seq4 = odd_even;
    } else if (n == 6) {
        // Mode 06h writes plane 0 only, sequentially.
        seq1 = seq_clock_8_dots, seq2 = 0x01, seq4 = sequential;
    } else if (n == 0x0D) {
        seq1 = seq_clock_8_dots | seq_clock_half_dot;
    } else if (n == 0x13) {
        // Mode 13h adds chain-4 to sequential addressing.
        seq4 = sequential | seq_memory_chain4;
    }
    write_seq(seq_reset, seq_reset_run);
    write_seq(seq_clocking_mode, seq1);
    write_seq(seq_map_mask, seq2);
    write_seq(seq_character_map, 0x00);
    write_seq(seq_memory_mode, seq4);

    uint8_t gc5 = 0x00, gc6 = 0x05;
    if (text) {
        // Text uses odd/even with a miscellaneous value chosen by mono; 04h and 05h add the shift
        // interleave; 13h sets the 256-colour shift.
        gc5 = gc_odd_even, gc6 = m.mono ? 0x0A : 0x0E;
    } else if (n == 4 || n == 5) {
        gc5 = gc_odd_even | gc_shift_interleave, gc6 = 0x0F;
    } else if (n == 6) {
        gc6 = 0x0D;
    } else if (n == 0x13) {
        gc5 = gc_shift_256;
    }
    // Zeroes every graphics register from set/reset up to, but not including, the mode register.
    for (uint8_t i = gc_set_reset; i < gc_mode; ++i) write_gc(i, 0);
    write_gc(gc_mode, gc5);
    write_gc(gc_miscellaneous, gc6);
    write_gc(gc_colour_dont_care, all_planes);
    write_gc(gc_bit_mask, 0xFF);

    // Written before the other CRTC registers, which the writes below rely on.
    write_crtc(crtc_vertical_retrace_end, 0x00);  // unlock 0-7
    // Displayed count minus one: characters for text (80 gives 4Fh), bytes per row for graphics
    // (40 for 0Dh gives 27h).
    write_crtc(crtc_horizontal_displayed, uint8_t((text ? m.columns : m.bytes_per_row) - 1));
    // Text and modes from 0Fh up use char_height minus one (14 lines give 0Dh); lower graphics
    // modes start from 0. On a VGA every 200-line mode adds double scanning, so 0Dh there gets 0
    // plus crtc_double_scan; 13h also ORs in line_compare_9 and 01h.
    write_crtc(crtc_max_scan_line, uint8_t((m.layout == Layout::text || n >= 0x0F ? m.char_height - 1 : 0) |
                                           ((vga && m.height == 200) ? crtc_double_scan : 0) |
                                           (n == 0x13 ? crtc_line_compare_9 | 0x01 : 0)));
    write_crtc(crtc_cursor_start, 0x00);
    write_crtc(crtc_cursor_end, 0x00);
    for (uint8_t i = crtc_start_high; i <= crtc_cursor_low; ++i) write_crtc(i, 0);
    // Half the columns or half the bytes per row, so 80-column text and 80-byte graphics rows both
    // give 28h; 13h is fixed at 28h rather than 320/2.
    write_crtc(crtc_offset, uint8_t(text ? m.columns / 2 : (n == 0x13 ? 0x28 : m.bytes_per_row / 2)));
    // Monochrome takes char_height minus one, 0Dh for 14-line cells; colour takes 1Fh.
    write_crtc(crtc_underline, n == 0x13 ? 0x40 : (m.mono ? uint8_t(m.char_height - 1) : 0x1F));
    write_crtc(crtc_mode_control, n <= 7 || n == 0x13 ? 0xA3 : 0xE3);

    // These defaults stay for modes not listed below, which are 10h and 12h.
    const uint8_t* pal = pal_text;
    uint8_t mode_control = ac_mode_graphics, plane_enable = all_planes;
    if (text) {
        pal = m.mono ? pal_mono_text : pal_text;
        mode_control = ac_mode_line_graphics | ac_mode_blink | (m.mono ? ac_mode_mono : 0);
        // So EGA colour text drops line graphics and keeps only blink.
        if (c.adapter == Adapter::ega && !m.mono) mode_control = ac_mode_blink;  // 8-dot cell, no 9th column
    } else if (n == 4 || n == 5) {
        pal = pal_cga4;
    } else if (n == 6) {
        static const uint8_t pal6[16] = {0x00, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17,
                                         0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17};
        pal = pal6;
    } else if (n == 0x0D || n == 0x0E) {
        pal = pal_cga16;
    } else if (n == 0x0F) {
        pal = pal_mono_0f;
        // Only planes 0 and 2 are enabled for display in 0Fh.
        plane_enable = 0x05;
    } else if (n == 0x11) {
        static const uint8_t pal11[16] = {0x00, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F,
                                          0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F};
        pal = pal11;
    } else if (n == 0x13) {
        static const uint8_t identity[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        pal = identity;
        // An identity palette, plus the 256-colour bit alongside graphics.
        mode_control = ac_mode_256 | ac_mode_graphics;
    }
    // The palette and overscan are kept only on a VGA with the BDA keep-palette bit set; an EGA
    // always has them rewritten. Mode control, plane enable and panning are written either way.
    if (!(vga && (bda8(bda_vga_control) & vga_control_keep_palette))) {
        for (uint8_t i = 0; i < ac_palette_entries; ++i) write_ac(i, pal[i]);
        write_ac(ac_overscan, 0x00);
    }
    write_ac(ac_mode_control, mode_control);
    write_ac(ac_plane_enable, plane_enable);
    // 9-dot text pans by 08h; 8-dot cells and graphics by 0.
    write_ac(ac_pixel_panning, (text && m.cell_width == 9) ? 0x08 : 0x00);
    if (vga) {
        write_ac(ac_colour_select, 0x00);
        // load_dac checks keep-palette itself.
        load_dac(m);
    }
}

namespace {

// EGA-class memory is cleared as planes: text fills plane 0 with spaces and plane 1 with attribute
// 07h, graphics zeroes every plane. Other adapters clear a window of c.ram chosen by adapter and
// layout.
void clear_memory(const ModeInfo& m) {
    Card& c = card();
    if (ega_class()) {
        if (m.layout == Layout::text) {
            std::memset(c.planes[0], 0x20, sizeof c.planes[0]);
            std::memset(c.planes[1], 0x07, sizeof c.planes[1]);
        } else {
            std::memset(c.planes, 0, sizeof c.planes);
        }
        return;
    }
    size_t start = 0, size = sizeof c.ram;
    // AT&T: only the 32 KB at 18000h, except in 42h, which clears all of c.ram. MCGA: 32 KB at
    // 8000h, except in 11h and 13h.
    if (c.adapter == Adapter::att && m.layout != Layout::deb16) start = 0x18000, size = 0x8000;
    if (c.adapter == Adapter::mcga && m.layout != Layout::linear256 && m.layout != Layout::linear2)
        start = 0x8000, size = 0x8000;
    // Hercules: 32 KB from offset 0.
    if (c.adapter == Adapter::herc) size = 0x8000;
    if (m.layout == Layout::text) {
        // Space and attribute 07h in alternating bytes; i + 1 below the end keeps each pair inside
        // the window.
        for (size_t i = start; i + 1 < start + size; i += 2) c.ram[i] = 0x20, c.ram[i + 1] = 0x07;
    } else {
        std::memset(c.ram + start, 0, size);
    }
}

}  // namespace

// Builds the table once, on the first call, for 8 adapter values and numbers 00h-42h; later calls
// only index it, and the returned pointers stay valid because the table is static. Returns null
// for 43h and above or for a number the adapter's BIOS lacks.
const ModeInfo* find_mode(Adapter adapter, uint8_t number) {
    static ModeInfo table[8][0x43];
    static bool built = false;
    if (!built) {
        for (int a = 0; a < 8; ++a) {
            for (int n = 0; n < 0x43; ++n) table[a][n] = build(Adapter(a), uint8_t(n));
        }
        built = true;
    }
    if (number >= 0x43 || !supported(adapter, number)) return nullptr;
    return &table[int(adapter)][number];
}

// Looks up the BDA mode number for the fitted adapter. If the adapter does not offer that number,
// falls back to card().mode, and failing that to a no-adapter layout.
const ModeInfo& current_mode() {
    const ModeInfo* m = find_mode(card().adapter, bda8(bda_video_mode));
    if (m) return *m;
    // A nonzero column count is taken as c.mode having been filled.
    if (card().mode.columns) return card().mode;
    // No adapter: an 80x25 text layout whose writes reach no memory.
    static const ModeInfo nowhere = make_text(Adapter::none, 3);
    return nowhere;
}

// Order: validate, record c.mode and drop SVGA banking, program the adapter's registers, reload
// the MCGA DAC, clear video memory unless asked not to, load the text font, then write the BDA and
// cursor and call changed(). An unknown mode returns before anything changes. Only an EGA-class
// BIOS strips mode_keep_memory from AL; on other BIOSes the bit stays in the number looked up.
void set_mode(uint8_t al) {
    Card& c = card();
    bool no_clear = ega_bios() && (al & mode_keep_memory);
    if (ega_bios()) al &= uint8_t(~mode_keep_memory);
    const ModeInfo* found = find_mode(c.adapter, al);
    if (!found) return;
    const ModeInfo& m = *found;
    c.mode = m;
    c.svga_window = false;
    c.svga_bank = 0;

    if (ega_class()) program_ega_vga(m);
    else if (c.adapter == Adapter::herc) program_hercules();
    else program_cga_like(m);

    if (c.adapter == Adapter::mcga) {
        // The MCGA shows every mode through its DAC; entries 0-15 are the 16 colours.
        default_dac_vga256();
        c.pel_mask = 0xFF;
    }
    if (!no_clear) clear_memory(m);
    // Only EGA-class adapters load a font, sized by the mode's cell: 14 lines on an EGA, 16 on a
    // VGA.
    if (ega_class() && m.layout == Layout::text) load_text_font(m.char_height);

    bool text = m.layout == Layout::text;
    set_bda8(bda_video_mode, m.number);
    set_bda16(bda_columns, m.columns);
    set_bda16(bda_page_size, m.page_size);
    set_bda16(bda_page_start, 0);
    // Cursor positions of eight pages, two bytes each, all reset to row 0, column 0.
    for (uint16_t i = 0; i < 16; i += 2) set_bda16(bda_cursor_positions + i, 0);
    // 0B0Ch for mode 07h outside EGA-class cards, 0607h otherwise; an EGA-class BIOS stores 0 for
    // graphics modes.
    uint16_t cursor = (m.number == 7 && !ega_class()) ? 0x0B0C : 0x0607;
    if (!text && ega_bios()) cursor = 0;
    set_bda16(bda_cursor_shape, cursor);
    set_bda8(bda_active_page, 0);
    set_bda16(bda_crtc_port, crtc_port());
    // The same choice program_cga_like sends to cga_mode_port, so on CGA-like cards the BDA copy
    // matches the port; function 10h/03h on the MCGA rebuilds the port value from this copy.
    set_bda8(bda_mode_control, m.number < 8 ? cga_mode_control[m.number] : (c.adapter == Adapter::herc ? 0x29 : 0x1E));
    // ega_cga_palette and bios_set_cga_palette read this byte back.
    set_bda8(bda_palette_select, (m.number == 6 || m.number == 0x40) ? 0x3F : 0x30);
    if (ega_bios()) {
        // EGA BIOS fields: rows minus one (25 rows give 24) and character height, which
        // int10_fonts returns, and the control byte, whose keep-memory bit bios_get_mode reports.
        set_bda8(bda_rows_less_one, uint8_t(m.rows - 1));
        set_bda16(bda_character_height, m.char_height);
        uint8_t control = 0x60 | (no_clear ? ega_control_keep_memory : 0);
        // ega_mono also sets 02h in the control byte.
        if (c.adapter == Adapter::ega_mono) control |= 0x02;
        set_bda8(bda_ega_control, control);
        // INT 43h: the graphics character table of the mode's character height.
        uint16_t offset = m.char_height == 14 ? rom_offset_8x14 : m.char_height == 16 ? rom_offset_8x16 : rom_offset_8x8;
        // 14-line modes get the 8x14 table, 16-line modes the 8x16 table and 8-line modes the 8x8
        // table; int10_fonts with BH=01h reports this vector.
        set_vector(0x43, rom_segment, offset);
    }
    // Graphics modes leave the cursor shape registers as they are.
    if (text) set_cursor_shape(uint8_t(cursor >> 8), uint8_t(cursor));
    set_cursor_hardware(0);
    changed();
}

}  // namespace pc::video
