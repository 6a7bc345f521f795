// Video BIOS text services: cursor (01h-03h, 05h), characters (08h-0Ah), teletype (0Eh)
// and window scrolling (06h/07h), in text modes through the text buffer and in graphics
// modes by drawing the ROM glyphs pixel by pixel.
#include <algorithm>

#include "pc/crtc_registers.h"
#include "pc/display.h"
#include "pc/memory.h"
#include "pc/video_adapter.h"
#include "pc/video_state.h"

namespace pc::video {

namespace {

// Implements the BIOS text calls on top of the BDA cursor slots and either the text buffer or the
// pixel routines. In text modes each cell is two bytes, character then attribute, found at
// page*page_size + 2*(row*columns + column), taken modulo 64 KB inside the mode's segment. For
// example, page 3 with page size 1000h, row 24, column 79 on 80 columns gives 3000h + 3998 =
// 3F9Eh. In graphics modes draw_glyph draws characters through put_pixel, and bios_read_char_attr
// reads them back by matching pixels against glyph_row. write_cells serves the character writes
// and scroll_window the scroll calls and teletype's scroll. set_cursor_hardware copies a page's
// BDA cursor into the CRTC.
uint32_t cell_address(const ModeInfo& m, uint8_t page, uint8_t row, uint8_t column) {
    uint32_t offset = uint32_t(page) * m.page_size + 2u * (uint32_t(row) * m.columns + column);
    return (uint32_t(m.segment) << 4) + (offset & 0xFFFF);
}

// Whether a row's cells from `left` to `right` lie one after another in video memory
// (a page's offset wraps at 64 KB).
bool row_is_contiguous(const ModeInfo& m, uint8_t page, uint8_t row, uint8_t left, uint8_t right) {
    // The subtraction is unsigned, so a wrap that puts `right` below `left` gives a huge
    // difference and fails the test.
    return cell_address(m, page, row, right) - cell_address(m, page, row, left) == 2u * (right - left);
}

// Under the EGA BIOS the height comes from the BDA; a stored 0 falls back to the mode's own
// height.
uint8_t char_height(const ModeInfo& m) {
    if (ega_bios()) {
        uint8_t h = bda8(bda_character_height);
        return h ? h : m.char_height;
    }
    return m.char_height;
}

// The glyph row of character `ch` that graphics modes draw with.
uint8_t glyph_row(const ModeInfo& m, uint8_t ch, uint8_t row) {
    // The font is chosen in order. AT&T and deb16 layouts use the 16-row ROM font whatever the
    // height. The CGA layouts take codes 80h and up from the INT 1Fh vector at 8 bytes a glyph.
    // The EGA BIOS uses the INT 43h vector at h bytes a glyph. Everything else uses the system
    // font at 8 bytes. For example, an EGA 14-row font, code 41h and row 3 give offset + 910 + 3.
    // The offset sum wraps at 16 bits.
    uint8_t h = char_height(m);
    uint16_t segment, offset;
    bool cga_modes = m.layout == Layout::cga4 || m.layout == Layout::cga2;
    if (m.layout == Layout::att2 || m.layout == Layout::deb16) {
        return rom_font(16)[ch * 16 + row];  // the 6300's own 8x16 ROM font
    }
    if (cga_modes && ch >= 0x80) {
        get_interrupt_vector(0x1F, segment, offset);
        return peek8(segment, uint16_t(offset + (ch - 0x80) * 8 + row));
    }
    if (ega_bios()) {
        get_interrupt_vector(0x43, segment, offset);
        return peek8(segment, uint16_t(offset + ch * h + row));
    }
    return peek8(system_font_segment, uint16_t(system_font_offset + ch * 8 + row));
}

void draw_glyph(const ModeInfo& m, uint8_t page, uint8_t row, uint8_t column, uint8_t ch, uint8_t colour,
                uint8_t background) {
    uint8_t h = char_height(m);
    // XOR is off in 256-colour modes, where the colour is a full palette index.
    bool xor_it = (colour & colour_xor) && m.layout != Layout::linear256;
    // In these two modes the colour is forced to a fixed value; only the XOR bit survives.
    if (m.number == 0x06 && m.layout == Layout::cga2) colour = (colour & colour_xor) | 1;
    if (m.number == 0x11 && is_vga()) colour = (colour & colour_xor) | 0x3F;
    for (uint8_t r = 0; r < h; ++r) {
        uint8_t bits = glyph_row(m, ch, r);
        // For example, with h = 8, text row 2 and glyph row 5 give pixel row 21.
        uint16_t y = uint16_t(row * h + r);
        for (int b = 0; b < 8; ++b) {
            uint16_t x = uint16_t(column * 8 + b);
            // Clear glyph bits are painted in the background unless XOR is on. In that case they
            // are left alone, so drawing the same glyph again in XOR restores the cell.
            if (bits & (0x80 >> b)) put_pixel(m, page, x, y, colour);
            else if (!xor_it) put_pixel(m, page, x, y, background);
        }
    }
}

uint8_t active_page() { return bda8(bda_active_page); }

// Writes start at the page's BDA cursor, and the cursor is not moved.
void write_cells(uint8_t ch, uint8_t attr, uint8_t page, uint16_t count, bool with_attr) {
    ModeInfo herc;
    const ModeInfo& m = hercules_graphics() ? (herc = hercules_mode()) : current_mode();
    if (page >= m.pages) page = 0;
    uint16_t cursor = bda16(uint16_t(bda_cursor_positions + 2 * page));
    uint8_t row = uint8_t(cursor >> 8), column = uint8_t(cursor);
    // index is a flat cell number, so a run past the last column goes on at the next row's start.
    uint32_t cells = uint32_t(m.rows) * m.columns;
    uint32_t index = uint32_t(row) * m.columns + column;
    // Runs past the last column go on into the next row; past the screen's end they stop.
    if (m.layout == Layout::text && with_attr && count > 0 && index < cells) {
        // Cells follow one another in the page: written as one block unless the page's
        // offset wraps at 64 KB.
        const uint32_t n = std::min<uint32_t>(count, cells - index);
        // The addresses of the first and last cells decide whether the run is one unbroken block.
        const uint32_t first = cell_address(m, page, row, column);
        const uint32_t last_index = index + n - 1;
        const uint32_t last = cell_address(m, page, uint8_t(last_index / m.columns), uint8_t(last_index % m.columns));
        // The difference equals 2*(n-1) only when the page offset does not wrap inside the run.
        // For example, 2000 cells from 0000h span exactly 3998 bytes.
        if (last - first == 2 * (n - 1)) {
            // Holds 256 cells; longer runs are written in parts of at most 256 cells, so 600 cells
            // go as 256, 256 and 88.
            uint8_t block[512];
            // Filled once, because every cell in the run is identical.
            for (uint32_t k = 0; k < std::min<uint32_t>(n, 256); ++k) block[2 * k] = ch, block[2 * k + 1] = attr;
            for (uint32_t done = 0; done < n;) {
                const uint32_t part = std::min<uint32_t>(n - done, 256);
                video_memory_write_block(first + 2 * done, block, 2 * part);
                done += part;
            }
            return;
        }
    }
    // Per-cell path: text without an attribute, graphics modes, or a block that wraps. Text
    // without an attribute writes only the character byte.
    for (uint16_t i = 0; i < count && index < cells; ++i, ++index) {
        uint8_t r = uint8_t(index / m.columns), c = uint8_t(index % m.columns);
        if (m.layout == Layout::text) {
            uint32_t address = cell_address(m, page, r, c);
            video_memory_write(address, ch);
            if (with_attr) video_memory_write(address + 1, attr);
        } else {
            // In 256-colour modes the page argument is used as the background and drawing goes to
            // page 0; other modes draw on a background of 0.
            uint8_t background = m.layout == Layout::linear256 ? page : 0;  // BH in 256-colour modes
            draw_glyph(m, m.layout == Layout::linear256 ? 0 : page, r, c, ch, attr, background);
        }
    }
}

}  // namespace

void set_cursor_hardware(uint8_t page) {
    const ModeInfo& m = current_mode();
    // Only the active page of a text mode moves the hardware cursor, and never while Hercules
    // graphics are shown.
    if (page != active_page() || m.layout != Layout::text || hercules_graphics()) return;
    uint16_t cursor = bda16(uint16_t(bda_cursor_positions + 2 * page));
    // The CRTC counts in cells, so the BDA page start, kept in bytes, is halved. For example,
    // start 1000h, row 2, column 5 on 80 columns gives 800h + 165 = 8A5h.
    uint16_t address = uint16_t(bda16(bda_page_start) / 2 + (cursor >> 8) * m.columns + (cursor & 0xFF));
    write_crtc(crtc_cursor_high, uint8_t(address >> 8));
    write_crtc(crtc_cursor_low, uint8_t(address));
}

void set_cursor_shape(uint8_t start, uint8_t end) {
    // The BDA keeps the caller's values; only the CRTC gets the emulated ones.
    set_bda16(bda_cursor_shape, uint16_t(start << 8 | end));
    const ModeInfo& m = current_mode();
    // EGA/VGA cursor emulation: CGA-style 8-line values are stretched to the font. The
    // AT&T's BIOS does the same for its 16-line cell.
    bool emulate = ega_bios() ? !(bda8(bda_ega_control) & ega_control_no_cursor_emulation)
                              : card().adapter == Adapter::att;
    // Emulation applies only to text modes whose cells are taller than 8 lines.
    if (emulate && m.layout == Layout::text && m.char_height > 8) {
        // The index of the cell's last scan line; 15 for a 16-line font.
        uint8_t height = uint8_t((ega_bios() ? bda16(bda_character_height) : m.char_height) - 1);
        // A start value whose blink bits match the off pattern is replaced by a fixed hidden pair.
        if ((start & crtc_6845_blink_bits) == crtc_cursor_off) {
            start = 0x1E, end = 0x00;  // hidden
        } else if (end < start) {
            // An end below the start with a non-zero end becomes a cursor from the old end down to
            // the last line.
            if (end) start = end, end = height;
        } else if ((start | end) >= height || end != height - 1 || start != height) {
            if (end > 3) {
                if (start + 2 < end) {
                    if (start > 2) start = uint8_t((height + 1) / 2);
                    end = height;
                } else {
                    start = uint8_t(start - end + height);
                    end = height;
                    if (height > 0x0C) --start, --end;
                }
            }
        }
    }
    write_crtc(crtc_cursor_start, start);
    write_crtc(crtc_cursor_end, end);
}

void scroll_window(bool up, uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                   uint8_t right, uint8_t page) {
    ModeInfo herc;
    const ModeInfo& m = hercules_graphics() ? (herc = hercules_mode()) : current_mode();
    // Only the bottom and right edges are clamped to the screen; an inverted window does nothing.
    if (m.columns == 0 || m.rows == 0) return;
    if (bottom >= m.rows) bottom = uint8_t(m.rows - 1);
    if (right >= m.columns) right = uint8_t(m.columns - 1);
    if (top > bottom || left > right) return;
    uint8_t height = uint8_t(bottom - top + 1);
    // A count of 0 or more than the window's height blanks the whole window.
    if (lines == 0 || lines > height) lines = height;
    if (m.layout == Layout::text) {
        // A row's cells at a time: read whole, then written whole (source and target rows differ).
        uint8_t cells[2 * 256];
        const uint32_t bytes = 2u * uint32_t(right - left + 1);
        for (uint8_t i = 0; i < height; ++i) {
            // Scrolling up walks top to bottom and down walks bottom to top, so each source row is
            // read before it is overwritten.
            uint8_t row = up ? uint8_t(top + i) : uint8_t(bottom - i);
            // The last `lines` rows walked have no source inside the window and are filled with
            // spaces in `attr`.
            bool fill = i + lines >= height;
            uint8_t source = up ? uint8_t(row + lines) : uint8_t(row - lines);
            const uint32_t to = cell_address(m, page, row, left);
            if (fill) {
                for (uint32_t k = 0; k < bytes; k += 2) cells[k] = ' ', cells[k + 1] = attr;
            } else {
                const uint32_t from = cell_address(m, page, source, left);
                // Rows whose offset wraps at 64 KB are copied cell by cell.
                if (row_is_contiguous(m, page, source, left, right))
                    video_memory_read_block(from, cells, bytes);
                else
                    for (uint32_t c = left; c <= right; ++c) {
                        const uint32_t at = cell_address(m, page, source, uint8_t(c));
                        cells[2 * (c - left)] = video_memory_read(at);
                        cells[2 * (c - left) + 1] = video_memory_read(at + 1);
                    }
            }
            if (row_is_contiguous(m, page, row, left, right)) {
                video_memory_write_block(to, cells, bytes);
            } else {
                for (uint32_t c = left; c <= right; ++c) {
                    const uint32_t at = cell_address(m, page, row, uint8_t(c));
                    video_memory_write(at, cells[2 * (c - left)]);
                    video_memory_write(at + 1, cells[2 * (c - left) + 1]);
                }
            }
        }
        return;
    }
    // Graphics: move whole character rows of pixels.
    uint8_t h = char_height(m);
    // Character columns become pixel columns, 8 to a character.
    uint16_t x0 = uint16_t(left * 8), x1 = uint16_t(right * 8 + 7);
    for (uint16_t i = 0; i < height * h; ++i) {
        uint16_t y = up ? uint16_t(top * h + i) : uint16_t((bottom + 1) * h - 1 - i);
        // For example, scrolling up one line with top 0, bottom 24 and h = 8 walks 200 pixel rows:
        // 0-191 copy from 8 rows below, and 192-199 are filled.
        bool fill = i + lines * h >= height * h;
        uint16_t source = up ? uint16_t(y + lines * h) : uint16_t(y - lines * h);
        for (uint16_t x = x0; x <= x1 && x < m.width; ++x) {
            // The fill colour drops the XOR bit, so the fill replaces the pixels outright.
            put_pixel(m, page, x, y, fill ? (attr & 0x7F) : get_pixel(m, page, x, source));
        }
    }
}

}  // namespace pc::video

namespace pc {

using namespace video;

void bios_set_cursor_shape(uint8_t start, uint8_t end) { set_cursor_shape(start, end); }

void bios_set_cursor(uint8_t page, uint8_t row, uint8_t column) {
    // The BDA has cursor slots for pages 0-7 only.
    if (page > 7) return;
    set_bda16(uint16_t(bda_cursor_positions + 2 * page), uint16_t(row << 8 | column));
    set_cursor_hardware(page);
}

void bios_get_cursor(uint8_t page, uint8_t& row, uint8_t& column) {
    // Masking keeps the lookup inside the eight slots.
    uint16_t cursor = bda16(uint16_t(bda_cursor_positions + 2 * (page & 7)));
    row = uint8_t(cursor >> 8);
    column = uint8_t(cursor);
}

void bios_select_page(uint8_t page) {
    const ModeInfo& m = current_mode();
    // A page past the mode's count is ignored.
    if (page >= m.pages) return;
    // The page start is kept in bytes in the BDA.
    uint16_t start = uint16_t(page * m.page_size);
    set_bda16(bda_page_start, start);
    set_bda8(bda_active_page, page);
    // Text and CGA modes count the start address in words.
    uint16_t crtc_start = (m.layout == Layout::planar || m.layout == Layout::linear256) ? start : start / 2;
    write_crtc(crtc_start_high, uint8_t(crtc_start >> 8));
    write_crtc(crtc_start_low, uint8_t(crtc_start));
    set_cursor_hardware(page);
}

// Text modes return the attribute in the high byte and the character in the low byte. Graphics
// modes return only a character code, with a high byte of 0.
uint16_t bios_read_char_attr(uint8_t page) {
    ModeInfo herc;
    const ModeInfo& m = hercules_graphics() ? (herc = hercules_mode()) : current_mode();
    if (page >= m.pages) page = 0;
    uint8_t row, column;
    bios_get_cursor(page, row, column);
    if (m.layout == Layout::text) {
        uint32_t address = cell_address(m, page, row, column);
        return uint16_t(video_memory_read(address + 1) << 8 | video_memory_read(address));
    }
    // Graphics: find the glyph whose rows match the set pixels of the cell.
    uint8_t h = char_height(m);
    uint8_t rows[32] = {};
    for (uint8_t r = 0; r < h && r < 32; ++r) {
        for (int b = 0; b < 8; ++b) {
            // Any non-zero pixel counts as set, whatever its colour.
            if (get_pixel(m, page, uint16_t(column * 8 + b), uint16_t(row * h + r))) rows[r] |= uint8_t(0x80 >> b);
        }
    }
    // The lowest matching code wins; 0 is returned when no glyph matches.
    for (int ch = 0; ch < 256; ++ch) {
        bool same = true;
        for (uint8_t r = 0; r < h && same; ++r) same = glyph_row(m, uint8_t(ch), r) == rows[r];
        if (same) return uint16_t(ch);
    }
    return 0;
}

void bios_write_char_attr(uint8_t ch, uint8_t attr, uint8_t page, uint16_t count) {
    write_cells(ch, attr, page, count, true);
}

void bios_write_char(uint8_t ch, uint8_t colour, uint8_t page, uint16_t count) {
    write_cells(ch, colour, page, count, false);
}

void bios_teletype(uint8_t ch, uint8_t /*page*/, uint8_t colour) {
    // The active page, as DOSBox and SeaBIOS do (IBM's early ROMs needed BH to be it).
    ModeInfo herc;
    const ModeInfo& m = hercules_graphics() ? (herc = hercules_mode()) : current_mode();
    uint8_t page = active_page();
    if (page >= m.pages) page = 0;
    uint8_t row, column;
    bios_get_cursor(page, row, column);
    switch (ch) {
        // The bell beeps and returns without moving the cursor.
        case 0x07: speaker_beep(); return;
        case 0x08:
            // Backspace only moves left and stops at column 0; it erases nothing.
            if (column > 0) --column;
            break;
        // Line feed moves only the row and carriage return only the column.
        case 0x0A: ++row; break;
        case 0x0D: column = 0; break;
        default:
            if (m.layout == Layout::text) {
                // Text modes keep the cell's attribute and write only the character. Graphics
                // modes draw with a background of 0.
                video_memory_write(cell_address(m, page, row, column), ch);
            } else {
                draw_glyph(m, page, row, column, ch, colour, 0);
            }
            if (++column >= m.columns) {
                column = 0;
                ++row;
            }
            break;
    }
    // Moving past the last row scrolls the whole page up by one. In text the new row takes the
    // attribute of the cursor's cell on the bottom row; in graphics it takes colour 0.
    if (row >= m.rows) {
        row = uint8_t(m.rows - 1);
        uint8_t fill = 0;
        if (m.layout == Layout::text) fill = video_memory_read(cell_address(m, page, row, column) + 1);
        scroll_window(true, 1, fill, 0, 0, uint8_t(m.rows - 1), uint8_t(m.columns - 1), page);
    }
    // Goes through bios_set_cursor so that the hardware cursor follows too.
    bios_set_cursor(page, row, column);
}

}  // namespace pc
