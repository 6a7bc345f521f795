/*
 * Holds the built-in printer definitions and a writable copy of them, which the print job reads
 * and whose band-head and start-sequence fields are overwritten in place for each job. The
 * sequences are built at compile time by appending bytes to a CountedString. printer_table starts
 * as a copy of built_in, and reset_printer_table copies it back. The remaining functions answer
 * the setup menu and the print command by looking up printer number n as entry n - 1.
 */
#include "print/printer_table.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "settings/settings.h"

namespace {

// Appends each byte at the position given by count, which starts at 0 from the value-initialised
// struct, so count ends equal to the number of bytes.
constexpr CountedString seq(std::initializer_list<uint8_t> bytes) {
    CountedString s{};
    for (uint8_t b : bytes) s.bytes[s.count++] = b;
    return s;
}

// Text sequences; with_nul also sends the terminating zero byte.
constexpr CountedString text(std::string_view chars, bool with_nul = false) {
    // Same as seq, but for characters; with_nul adds one byte to count for the zero.
    CountedString s{};
    for (char c : chars) s.bytes[s.count++] = static_cast<uint8_t>(c);
    if (with_nul) s.bytes[s.count++] = 0;
    return s;
}

// Count 0: a sequence that sends no bytes.
constexpr CountedString none{};

// Epson FX: ESC @ reset, ESC 6 printable upper codes, ESC R 0 USA, ESC 2 1/6" lines, ESC P 10 cpi,
// ESC x 0 draft, ESC G double strike, CR, ESC C 66 lines a page, CR.
constexpr CountedString epson_fx_start =
    seq({0x1B, 0x40, 0x1B, 0x36, 0x1B, 0x52, 0x00, 0x1B, 0x32, 0x1B, 0x50,
         0x1B, 0x78, 0x00, 0x1B, 0x47, 0x0D, 0x1B, 0x43, 0x42, 0x0D});
// PCL: the 0000 runs before Y and X take the top and left offsets, the 000 before W the byte
// count of each raster row.
constexpr CountedString pcl_end = text("\x1B*rB");
// The literal is split because a \x escape takes every hex digit that follows, so "\x1BE" would be
// read as one character rather than ESC followed by E.
constexpr CountedString pcl_end_ff = text(
    "\x1B*rB\x1B"
    "E");
// set_band_counts writes the row's byte count over the three zeros (head.count - 4, width 3), e.g.
// a 45-byte row gives "045".
constexpr CountedString pcl_band_head = text("\x1B*b000W");
// Inserts the dpi digits between the fixed parts; set_page_offsets later finds the four-digit
// fields before Y and X and overwrites them.
constexpr CountedString pcl_start(std::string_view dpi) {
    CountedString s = text("\x1B&l0o0E\x1B*t");
    for (char c : dpi) s.bytes[s.count++] = static_cast<uint8_t>(c);
    for (char c : std::string_view("R\x1B*p0000Y\x1B*p0000X\x1B*r1A"))
        s.bytes[s.count++] = static_cast<uint8_t>(c);
    return s;
}

// The trailers close the prolog's dictionary and restore the saved state; only the form-feed
// one prints the page. The zero byte after the first is sent as the printer always got it.
constexpr CountedString postscript_end = text("\nend\nrestore\n\n%%Trailer\n", true);
// Unlike postscript_end, this one has no trailing zero byte.
constexpr CountedString postscript_end_ff = text("\nshowpage\n\nend\nrestore\n\n%%Trailer\n");

// Fields follow PrinterDef's order: name, dpi, five sequences, then band_kind, band_rows,
// bit_flags, page_margins and the four percentages. For example, the 300-dpi Laserjet has
// band_rows 108, so it is a raster printer with 8 pixels a byte. The Okidata has bit_flags 3,
// which sets both printer_bit flags. On the Epson heads, the last two zero bytes receive the
// column count low byte first (960 columns gives 0xC0, 0x03).
constexpr std::array<PrinterDef, printer_table_size> built_in{{
    {"EPSON FX-80/FX-100 (240x72 dpi)", 240, 72, epson_fx_start, seq({0x1B, 0x40}), seq({0x1B, 0x40, 0x0C}),
     seq({0x1B, 0x5A, 0x00, 0x00}), seq({0x1B, 0x33, 0x18, 0x0A, 0x0D}), 1, 8, 0, 0, 110, 150, 110, 150},
    {"EPSON FX-80/FX-100 (120x72 dpi)", 120, 72, seq({0x1B, 0x33, 0x18, 0x0A}), none, seq({0x0C}),
     seq({0x1B, 0x33, 0x18, 0x0A, 0x1B, 0x4C, 0x00, 0x00}), seq({0x0D}), 1, 8, 0, 0, 115, 125, 110, 125},
    {"EPSON FX-80/FX-100 (80x72 dpi)", 80, 72, seq({0x1B, 0x41, 0x08}), seq({0x1B, 0x41, 0x0C}),
     seq({0x1B, 0x41, 0x0C, 0x0C}), seq({0x1B, 0x2A, 0x04, 0x00, 0x00}), seq({0x0D, 0x0A}), 1, 8, 0, 0, 100,
     110, 110, 110},
    {"EPSON FX-80/FX-100 (240x216 dpi)", 240, 216, epson_fx_start, seq({0x1B, 0x40}), seq({0x1B, 0x40, 0x0C}),
     seq({0x1B, 0x5A, 0x00, 0x00}), seq({0x1B, 0x33, 0x01, 0x0A, 0x0D}), 2, 8, 0, 0, 110, 225, 110, 400},
    {"HP Laserjet+/II/Deskjet (300 dpi)", 300, 300, pcl_start("300"), pcl_end, pcl_end_ff, pcl_band_head,
     none, 1, 108, 0, 1, 100, 110, 100, 220},
    {"HP Laserjet (150 dpi)", 150, 150, pcl_start("150"), pcl_end, pcl_end_ff, pcl_band_head, none, 1, 108, 0,
     1, 100, 100, 100, 100},
    {"HP Thinkjet (HP Mode) (192x96 dpi)", 192, 96, text("\x1B*r1280S\x1B*rA"), pcl_end, text("\x1B*rB\x0C"),
     pcl_band_head, none, 1, 108, 0, 0, 100, 100, 100, 100},
    {"IBM Proprinter (240x72 dpi)", 240, 72,
     seq({0x1B, 0x36, 0x1B, 0x35, 0x00, 0x1B, 0x55, 0x00, 0x1B, 0x3A, 0x1B, 0x32, 0x1B, 0x43, 0x42, 0x0D}),
     none, seq({0x0C}), seq({0x1B, 0x5A, 0x00, 0x00}), seq({0x1B, 0x33, 0x18, 0x0A, 0x0D}), 1, 8, 0, 0, 100,
     125, 100, 125},
    {"EPSON LQ2500 (360x180 dpi)", 360, 180, seq({0x1B, 0x40, 0x1B, 0x47, 0x0D}), seq({0x1B, 0x40}),
     seq({0x1B, 0x40, 0x0C}), seq({0x1B, 0x2A, 0x28, 0x00, 0x00}), seq({0x1B, 0x33, 0x18, 0x0A, 0x0D}), 3, 8,
     0, 0, 120, 200, 120, 275},
    {"IBM Proprinter X24 (360x180 dpi)", 360, 180,
     seq({0x1B, 0x55, 0x00, 0x1B, 0x35, 0x00, 0x1B, 0x5B, 0x5C, 0x04, 0x00, 0x00, 0x00, 0xB4, 0x00, 0x0D}),
     none, seq({0x0C}), seq({0x1B, 0x5B, 0x67, 0x00, 0x00, 0x0C}), seq({0x1B, 0x33, 0x18, 0x0A, 0x0D}), 3, 8,
     0, 0, 120, 200, 120, 275},
    {"OKIDATA MicroLine 84", 80, 72, seq({0x03}), seq({0x03, 0x02}), seq({0x03, 0x02, 0x0C}), none,
     seq({0x03, 0x0E}), 1, 7, 3, 0, 110, 110, 110, 110},
    {"HP Laserjet IIP Landscape (300 dpi)", 300, 300,
     text("\x1B&l1o0E\x1B*r0F\x1B*t300R\x1B*p0000Y\x1B*p0000X\x1B*r1A"), pcl_end, pcl_end_ff, pcl_band_head,
     none, 1, 108, 0, 1, 100, 110, 100, 220},
    {"HP Laserjet IV (600 dpi)", 600, 600, pcl_start("600"), pcl_end, pcl_end_ff, pcl_band_head, none, 1, 108,
     0, 1, 100, 110, 100, 120},
    {"PostScript", 0, 0, none, postscript_end, postscript_end_ff, none, none, 20, 0, 0, 1, 100, 100, 100,
     100},
}};

}  // namespace

// Each built_in entry is copied, so filling templates in place never touches built_in.
PrinterDef printer_table[printer_table_size] = {
    built_in[0], built_in[1], built_in[2], built_in[3],  built_in[4],  built_in[5],  built_in[6],
    built_in[7], built_in[8], built_in[9], built_in[10], built_in[11], built_in[12], built_in[13]};

// Undoes the counts and offsets that earlier jobs wrote into the templates.
void reset_printer_table() {
    for (uint16_t i = 0; i < printer_table_size; ++i) printer_table[i] = built_in[i];
}

uint16_t printer_count() { return printer_table_size; }

// The name is cleared first, so a number outside 1-14 leaves an empty name and does not change
// parameters.
void get_printer(uint16_t number, char* name_buffer, PrinterParameters& parameters) {
    name_buffer[0] = 0;
    if (number < 1 || number > printer_table_size) return;
    const PrinterDef& p = printer_table[number - 1];
    std::strcpy(name_buffer, p.name);
    // Aggregate order must match PrinterParameters' field order.
    parameters = {p.h_dpi,     p.v_dpi,        p.brightness_pct,    p.contrast_pct,
                  p.band_kind, p.page_margins, p.ed_brightness_pct, p.ed_contrast_pct};
}

// Reads the settings' printer number, not the band state of a running job.
uint16_t current_printer_kind() {
    const uint16_t number = settings.printer_number;
    return number >= 1 && number <= printer_table_size ? printer_table[number - 1].band_kind : 0;
}
