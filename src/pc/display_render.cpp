// What the monitor shows: the fitted adapter's memory and registers turned into RGB at
// the picture's native resolution. Text is drawn with the adapter's character cell;
// blinking characters and the cursor are shown in their visible phase.
#include "pc/cga_registers.h"
#include "pc/crtc_registers.h"
#include "pc/display.h"
#include "pc/hercules_registers.h"
#include "pc/vga_registers.h"
#include "pc/video_state.h"
#include "pc/video_text_view.h"

namespace pc::video {

// A text screen as the adapter's registers describe it.


namespace {

void blank(Frame& f, int width, int height) {
    f.width = width;
    f.height = height;
    f.pixels.assign(size_t(width) * height, 0);
}

// Draws each cell one scan line at a time into its cell_width by cell_height box. Cell i sits at
// column i % columns and row i / columns, so with 80 columns of 9x16 cells, cell 81 starts at x 9,
// y 16.
void render_text(Frame& f, const TextView& v, bool phase_on) {
    blank(f, v.columns * v.cell_width, v.rows * v.cell_height);
    // This is the cursor's cell counted from the display start. A cursor before the start or past
    // the last cell matches no i, so no cursor is drawn.
    int cursor_index = v.cursor_address - v.start;
    for (int i = 0; i < v.columns * v.rows; ++i) {
        uint16_t cell = text_cell(v, i);
        uint8_t ch = uint8_t(cell), attr = uint8_t(cell >> 8);
        // With blink on, attribute bit 7 marks blinking and the background keeps 3 bits. With
        // blink off, all 4 bits pick the background, which gives bright backgrounds.
        uint8_t fg_nibble = attr & 0x0F, bg_nibble = v.blink ? (attr >> 4) & 7 : attr >> 4;
        // In the dark phase, blinking characters lose their glyph, but the background and any
        // underline are still drawn.
        bool hidden = v.blink && (attr & 0x80) && !phase_on;
        uint32_t fg = text_colour(v, fg_nibble, true), bg = text_colour(v, bg_nibble, false);
        // Monochrome reverse video is foreground 0 with background 7, with the intensity and blink
        // bits ignored. The glyph is drawn in the foreground-0 colour over the lit background.
        if (v.mono && (attr & 0x77) == 0x70) fg = text_colour(v, 0, true);  // reverse video
        bool underline = v.mono && (attr & 0x07) == 0x01;
        int x0 = (i % v.columns) * v.cell_width, y0 = (i / v.columns) * v.cell_height;
        for (int r = 0; r < v.cell_height; ++r) {
            uint8_t bits = glyph_bits(v, ch, r);
            bool line = underline && r == v.underline_row;
            // The cursor fills scan lines cursor_start through cursor_end of its cell in the
            // foreground colour, and only in the visible phase.
            bool cursor = phase_on && v.cursor_visible && i == cursor_index && r >= v.cursor_start &&
                          r <= v.cursor_end;
            uint32_t* out = &f.pixels[size_t(y0 + r) * f.width + x0];
            for (int b = 0; b < v.cell_width; ++b) {
                bool on;
                if (b < 8) on = bits & (0x80 >> b);
                else on = v.line_graphics && ch >= 0xC0 && ch <= 0xDF && (bits & 1);  // 9th column
                if (hidden) on = false;
                out[b] = (on || line || cursor) ? fg : bg;
            }
        }
    }
}

// 1 or 2 bits per pixel in banks of 2000h: CGA (2 banks), AT&T 400 lines and Hercules (4).
template <typename Byte, typename Colour>
void render_packed(Frame& f, int width, int height, int bits, int banks, int bytes_per_row, Byte byte,
                   Colour colour) {
    blank(f, width, height);
    int per_byte = 8 / bits;
    uint8_t mask = uint8_t((1 << bits) - 1);
    for (int y = 0; y < height; ++y) {
        // Scan line y lies in bank y % banks, at row y / banks within that bank. With 2 banks and
        // 80-byte rows, y 5 starts at 2000h + 2 * 80 = 20A0h.
        uint32_t row = 0x2000u * (y % banks) + uint32_t(bytes_per_row) * (y / banks);
        for (int x = 0; x < width; ++x) {
            uint8_t b = byte(row + x / per_byte);
            // Pixels fill each byte from its high bits down. With 2 bits per pixel, x % 4 = 0
            // shifts by 6 and x % 4 = 3 shifts by 0.
            int shift = 8 - bits * (x % per_byte + 1);
            f.pixels[size_t(y) * width + x] = colour(uint8_t((b >> shift) & mask));
        }
    }
}

// The CGA's 320x200 palettes: colour 0 from the colour select, 1-3 from the chosen set.
uint32_t cga_four(uint8_t mode_control, uint8_t select, uint8_t v) {
    if (v == 0) return cga_colour(select & cga_select_colour);
    uint8_t intensity = (select & cga_select_intense) ? 8 : 0;
    static const uint8_t palette0[3] = {2, 4, 6}, palette1[3] = {3, 5, 7}, bw[3] = {3, 4, 7};
    // The black-and-white mode bit picks the third set whatever the palette bit says. For example,
    // with the palette 1 bit and the intensity bit set, v 2 gives 5 | 8 = 13.
    const uint8_t* set = (mode_control & cga_mode_black_white) ? bw
                         : (select & cga_select_palette1)      ? palette1
                                                               : palette0;
    return cga_colour(uint8_t(set[v - 1] | intensity));
}

void render_cga_class(Frame& f, Card& c, bool phase_on) {
    auto dac = [&c](uint8_t i) {
        uint8_t index = i & c.pel_mask;
        return rgb6(c.dac[index][0], c.dac[index][1], c.dac[index][2]);
    };
    // MCGA 256-colour mode reads 64000 bytes from the start of its memory, one byte per pixel and
    // 320 per row, through the masked DAC.
    if (c.adapter == Adapter::mcga && c.mode.layout == Layout::linear256) {
        blank(f, 320, 200);
        for (int i = 0; i < 64000; ++i) f.pixels[i] = dac(c.ram[i]);
        return;
    }
    if (c.adapter == Adapter::mcga && c.mode.layout == Layout::linear2) {
        // MCGA two-colour 640x480 uses one bank of 80-byte rows, wrapped at 64 KB. Set bits show
        // DAC entry 0Fh and clear bits show entry 0.
        render_packed(f, 640, 480, 1, 1, 80, [&c](uint32_t o) { return c.ram[o & 0xFFFF]; },
                      [&](uint8_t v) { return dac(v ? 0x0F : 0x00); });
        return;
    }
    // This sets where the CGA-compatible window lies in card memory: 16 KB at 0 on the CGA, or 32
    // KB at 18000h (AT&T) or 8000h (MCGA). The modulo in the byte lambda wraps any offset past the
    // end back to the window's start.
    uint32_t base = c.adapter == Adapter::att ? 0x18000 : c.adapter == Adapter::mcga ? 0x8000 : 0;
    uint32_t size = c.adapter == Adapter::cga ? 0x4000 : 0x8000;
    auto byte = [&c, base, size](uint32_t o) { return c.ram[base + (o % size)]; };
    bool four_hundred = c.adapter == Adapter::att && (c.att_mode2 & att_mode2_400_lines);
    if (!(c.cga_mode & cga_mode_video_on)) {
        blank(f, 640, four_hundred ? 400 : 200);  // video disabled
        return;
    }
    if (four_hundred && c.deb_planes && (c.cga_mode & cga_mode_graphics)) {
        // Display enhancement board: plane k (8000h apart from A0000h) gives colour bit k.
        blank(f, 640, 400);
        for (int y = 0; y < 400; ++y) {
            // Rows use four banks of 80 bytes, as in the other 400-line packed modes, and the same
            // layout repeats in each plane.
            uint32_t row = 0x2000u * (y & 3) + 80u * (y >> 2);
            for (int x = 0; x < 640; ++x) {
                uint8_t v = 0;
                for (int k = 0; k < 4; ++k) {
                    if (c.ram[0x8000u * k + row + x / 8] & (0x80 >> (x & 7))) v |= uint8_t(1 << k);
                }
                f.pixels[size_t(y) * 640 + x] = cga_colour(v);
            }
        }
        return;
    }
    if (c.cga_mode & cga_mode_graphics) {
        // MCGA takes the 16 CGA colours from its first 16 DAC entries, while the other cards use
        // the fixed CGA colours.
        auto colour_of = [&c](uint8_t index) {
            return c.adapter == Adapter::mcga ? rgb6(c.dac[index & 15][0], c.dac[index & 15][1], c.dac[index & 15][2])
                                              : cga_colour(index);
        };
        if (c.cga_mode & cga_mode_640_dots) {
            // 640 dots: foreground from the colour select, background black.
            uint32_t fg = colour_of(c.cga_colour & cga_select_colour);
            render_packed(f, 640, four_hundred ? 400 : 200, 1, four_hundred ? 4 : 2, 80, byte,
                          [fg](uint8_t v) { return v ? fg : 0u; });
        } else {
            uint8_t mode = c.cga_mode, select = c.cga_colour;
            render_packed(f, 320, 200, 2, 2, 80, byte,
                          [mode, select](uint8_t v) { return cga_four(mode, select, v); });
        }
        return;
    }
    TextView v;
    text_view(v);
    render_text(f, v, phase_on);
}

void render_hercules(Frame& f, Card& c, bool phase_on) {
    if (c.herc_mode & herc_mode_graphics) {
        ModeInfo m = hercules_mode();
        // The page bit selects the second 32 KB. The byte lambda wraps at 64 KB, so reads past the
        // end of page 1 return to page 0.
        uint32_t page = (c.herc_mode & herc_mode_page1) ? 0x8000 : 0;
        if (!(c.herc_mode & herc_mode_video_on)) {
            blank(f, m.width, m.height);
            return;
        }
        uint32_t white = mono_colour(1);
        // Hercules graphics interleave four banks with the mode's own bytes per row, one bit per
        // pixel. Set bits use the normal monochrome colour.
        render_packed(f, m.width, m.height, 1, 4, m.bytes_per_row,
                      [&c, page](uint32_t o) { return c.ram[(page + o) & 0xFFFF]; },
                      [white](uint8_t v) { return v ? white : 0u; });
        return;
    }
    TextView v;
    text_view(v);
    // With video off, text modes still get a black frame of full text size.
    if (!(c.herc_mode & herc_mode_video_on)) {
        blank(f, v.columns * v.cell_width, v.rows * v.cell_height);
        return;
    }
    render_text(f, v, phase_on);
}

// VESA packed (through the DAC) and direct-colour pixels. The SuperVGA monitors these
// modes were made for show them with square pixels (1280 x 1024 is 5:4, not 4:3).
void render_svga(Frame& f, Card& c) {
    const ModeInfo& m = c.mode;
    // This overrides the 4:3 that display_render sets.
    if (m.height > 0) f.display_aspect = double(m.width) / m.height;
    // Bytes per pixel are rounded up: 8 bits gives 1, 15 and 16 give 2, and 24 gives 3.
    int bytes = (m.bits_per_pixel + 7) / 8;
    // Widens a 5-bit channel to 8 bits by repeating its top bits in the low three, so 31 becomes
    // 255 and 16 becomes 132.
    auto five = [](uint32_t v) { return (v << 3) | (v >> 2); };
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) {
            size_t i = size_t(y) * m.bytes_per_row + size_t(x) * bytes;
            // Stops at the end of the SuperVGA buffer. render_ega_vga blanked the frame first, so
            // the remaining pixels stay black.
            if (i + bytes > c.svga.size()) return;
            const uint8_t* p = &c.svga[i];
            uint32_t rgb;
            if (bytes == 1) {
                uint8_t index = p[0] & c.pel_mask;
                rgb = rgb6(c.dac[index][0], c.dac[index][1], c.dac[index][2]);
            } else if (bytes == 3) {
                // Three-byte pixels are stored as blue, green, red in memory order.
                rgb = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            } else {
                uint32_t w = uint32_t(p[0] | p[1] << 8);
                // Two-byte pixels are little-endian. 15-bit pixels are 5:5:5 with red in the
                // highest bits.
                if (m.bits_per_pixel == 15) {
                    rgb = five((w >> 10) & 31) << 16 | five((w >> 5) & 31) << 8 | five(w & 31);
                } else {
                    uint32_t g = (w >> 5) & 63;
                    // 16-bit pixels are 5:6:5. The 6-bit green widens by repeating its top two
                    // bits, so 63 becomes 255.
                    rgb = five((w >> 11) & 31) << 16 | ((g << 2) | (g >> 4)) << 8 | five(w & 31);
                }
            }
            f.pixels[size_t(y) * m.width + x] = rgb;
        }
    }
}

void render_ega_vga(Frame& f, Card& c, bool phase_on) {
    const ModeInfo& m = c.mode;
    // The picture shows only when the sequencer's screen-off bit is clear and the attribute index
    // register has its display bit set.
    bool enabled = !(c.seq[seq_clocking_mode] & seq_screen_off) && (c.ac_index & ac_display_on);
    if (m.layout == Layout::text) {
        TextView v;
        text_view(v);
        if (!enabled) return blank(f, v.columns * v.cell_width, v.rows * v.cell_height);
        return render_text(f, v, phase_on);
    }
    blank(f, m.width, m.height);
    if (!enabled) return;
    uint32_t start = uint32_t(c.crtc[crtc_start_high]) << 8 | c.crtc[crtc_start_low];
    switch (m.layout) {
        case Layout::cga4:
            // Odd/even: even bytes in plane 0, odd bytes in plane 1.
            render_packed(f, 320, 200, 2, 2, 80,
                          [&c, start](uint32_t o) {
                              // Here the start counts words, so it is doubled, and offsets wrap at
                              // 32 KB. Bit 0 picks the plane and the plane address keeps bit 0
                              // clear, so o 5 reads plane 1 at 4.
                              o = (o + start * 2) & 0x7FFF;
                              return c.planes[o & 1][o & ~1u];
                          },
                          [](uint8_t v) { return attribute_colour(v); });
            return;
        case Layout::cga2:
            // The two-colour mode reads plane 0 alone, with offsets wrapping at 32 KB.
            render_packed(f, 640, 200, 1, 2, 80, [&c, start](uint32_t o) { return c.planes[0][(o + start * 2) & 0x7FFF]; },
                          [](uint8_t v) { return attribute_colour(v); });
            return;
        case Layout::svga:
            render_svga(f, c);
            return;
        case Layout::linear256:
            for (int i = 0; i < 64000; ++i) {
                // In chain-4 the start is scaled by four. The low two address bits pick the plane
                // and the plane offset keeps them clear, so a of 10005h reads plane 1 at 0004h.
                uint32_t a = (start * 4 + uint32_t(i)) & 0x3FFFF;
                uint8_t index = c.planes[a & 3][(a & 0xFFFF) & ~3u] & c.pel_mask;
                f.pixels[i] = rgb6(c.dac[index][0], c.dac[index][1], c.dac[index][2]);
            }
            return;
        default: break;
    }
    // Planar: colour bit k from plane k; the palette lookup repeats for every pixel, so
    // the 16 colours are computed once.
    uint32_t colours[16];
    for (uint8_t i = 0; i < 16; ++i) colours[i] = attribute_colour(i);
    for (int y = 0; y < m.height; ++y) {
        // Each row begins bytes_per_row after the previous one, counted from the display start and
        // wrapped at 64 KB. Bit 7 of each byte is the leftmost pixel.
        uint32_t row = start + uint32_t(y) * m.bytes_per_row;
        for (int x = 0; x < m.width; ++x) {
            uint32_t o = (row + x / 8) & 0xFFFF;
            uint8_t bit = uint8_t(0x80 >> (x & 7)), v = 0;
            for (int k = 0; k < 4; ++k) {
                if (c.planes[k][o] & bit) v |= uint8_t(1 << k);
            }
            f.pixels[size_t(y) * m.width + x] = colours[v];
        }
    }
}

}  // namespace

}  // namespace pc::video

namespace pc {

using namespace video;

void display_render(Frame& frame, bool phase_on) {
    Card& c = card();
    // This is reset on every call because the SuperVGA path overrides it, and a later mode would
    // otherwise keep that value.
    frame.display_aspect = 4.0 / 3.0;
    switch (c.adapter) {
        // Without an adapter the frame is a 640x400 black picture.
        case Adapter::none: blank(frame, 640, 400); break;
        case Adapter::herc: render_hercules(frame, c, phase_on); break;
        case Adapter::cga:
        case Adapter::att:
        case Adapter::mcga: render_cga_class(frame, c, phase_on); break;
        default: render_ega_vga(frame, c, phase_on); break;
    }
}

void display_render(Frame& frame) { display_render(frame, true); }

// Reads the card's change counter. Front ends compare it with the value they saw at their last
// draw.
uint64_t display_generation() { return card().generation; }

}  // namespace pc
