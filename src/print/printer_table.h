// The fourteen built-in printers: name, resolution, control sequences and the numbers that
// select how rows of dots are gathered into bands. Printer numbers run from 1 to 14; entry
// number n is printer_table[n - 1].
#pragma once
#include <cstdint>

// A control sequence: a count byte, then that many bytes.
struct CountedString {
    uint8_t count;
    uint8_t bytes[255];
};

struct PrinterDef {
    const char* name;
    uint16_t h_dpi, v_dpi;        // 0 for PostScript, which scales itself
    CountedString start_seq;      // PostScript: empty, the prolog is postscript_prolog
    CountedString end_seq;        // job end without form feed
    CountedString end_ff_seq;     // job end with form feed
    CountedString band_head_seq;  // before each band; its count field is filled per job/row
    CountedString band_end_seq;   // after each band
    uint16_t band_kind;           // see band_kind_code
    uint16_t band_rows;           // <= 100: rows per pass; > 100: raster, band_rows - 100 pixels a byte
    uint16_t bit_flags;           // see printer_bit
    uint16_t page_margins;        // 1: left and top margins apply
    uint16_t brightness_pct, contrast_pct;
    uint16_t ed_brightness_pct, ed_contrast_pct;  // instead of the two above with error diffusion
};

namespace band_kind_code {
constexpr uint16_t one_pass = 1, three_passes = 2, three_bytes_a_column = 3, postscript = 20;
}
namespace printer_bit {
// Okidata: band bytes carry bit 7 set, which marks them as graphics data; a black pixel still
// sets its bit, since a set bit fires a wire.
constexpr uint16_t data_bit_7_set = 1;
constexpr uint16_t first_row_in_bit_0 = 2;  // otherwise the first row of a pass goes to bit 7
}  // namespace printer_bit

constexpr uint16_t printer_table_size = 14;
constexpr uint16_t postscript_printer = 14;
constexpr uint16_t okidata_printer = 11;

// Writable: the count and position templates are filled in place and keep the last job's values.
extern PrinterDef printer_table[printer_table_size];
// Puts every template back as built in (a fresh run in the same process, and tests).
void reset_printer_table();

// What the setup menu and the print command ask about a printer.
struct PrinterParameters {
    uint16_t h_dpi, v_dpi;
    uint16_t brightness_pct, contrast_pct;
    uint16_t band_kind, page_margins;
    uint16_t ed_brightness_pct, ed_contrast_pct;
};

uint16_t printer_count();
// band_kind of the printer that printer_number chooses (0 for a number outside the table).
uint16_t current_printer_kind();
// For numbers 1-14: copies the name into name_buffer (90 bytes) and fills parameters; for any
// other number the name is empty and parameters are left alone.
void get_printer(uint16_t number, char* name_buffer, PrinterParameters& parameters);
