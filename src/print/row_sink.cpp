// print_row: printed rows, top first, gathered into the bands each printer language wants.
// Dot-matrix bands hold one byte per dot column (a bit per row); raster printers take every
// row as its own band of packed bits; PostScript takes rows of hexadecimal samples.
#include "print/row_sink.h"

#include <cstring>

#include "print/band_state.h"
#include "print/postscript_output.h"
#include "print/print_channel.h"
#include "print/printer_table.h"
#include "print/printer_templates.h"
#include "viewer/row_interface.h"

namespace {

// Rows a band of three passes or of 24 pins covers.
constexpr uint16_t rows_per_24_pin_band = 24;

const PrinterDef& current_printer() { return printer_table[band_state.printer_number - 1]; }

uint16_t send_sequence(const CountedString& s) { return send_counted(&s.count); }

// The Okidata's graphics data carry bit 7 set, which marks them as data (bit_flags bit 0);
// every other printer's bands start blank.
uint8_t band_fill() { return (band_state.bit_flags & printer_bit::data_bit_7_set) ? 0x80 : 0x00; }

void clear_buffers(uint16_t count) {
    for (uint16_t b = 0; b < count; ++b)
        std::memset(band_state.band_buffer[b], band_fill(), band_state.band_bytes + 1u);
}

uint8_t row_bit(uint16_t row_in_pass) {
    const uint16_t bit =
        (band_state.bit_flags & printer_bit::first_row_in_bit_0) ? row_in_pass : 7 - row_in_pass;
    return static_cast<uint8_t>(1u << bit);
}

// A black pixel (0) sets its bit in the band byte of its column.
void add_row(const uint8_t* row, uint8_t* buffer, uint8_t bit) {
    for (uint16_t i = 0; i < band_state.band_bytes; ++i)
        if (row[i] == 0) buffer[i] |= bit;
}

void send_whole_band(const uint8_t* buffer) {
    const PrinterDef& p = current_printer();
    send_sequence(p.band_head_seq);
    send_band(band_state.band_bytes, 0, buffer);
    send_sequence(p.band_end_seq);
}

void one_pass_row(const uint8_t* row) {
    const uint16_t rows = band_state.band_rows;
    const uint16_t r = band_state.row_count % rows;
    if (r == 0) clear_buffers(1);
    add_row(row, band_state.band_buffer[0], row_bit(r));
    if (r == rows - 1) send_whole_band(band_state.band_buffer[0]);
}

void raster_row(const uint8_t* row) {
    uint8_t* buffer = band_state.band_buffer[0];
    const uint16_t per_byte = band_state.band_rows - 100;
    std::memset(buffer, 0, band_state.band_bytes + 1u);
    for (uint16_t x = 0; x < band_state.print_width; ++x) {
        if (row[x] & 1) continue;
        const uint16_t j = x % per_byte;
        const uint16_t bit = (band_state.bit_flags & printer_bit::first_row_in_bit_0) ? j : 7 - j;
        buffer[x / per_byte] |= static_cast<uint8_t>(1u << bit);
    }
    // Blank bytes at the row's end need not travel; a row keeps at least one byte.
    uint16_t count = band_state.band_bytes;
    while (count > 1 && buffer[count - 1] == 0) --count;
    set_band_counts(count);
    const PrinterDef& p = current_printer();
    send_sequence(p.band_head_seq);
    send_band(count, 0, buffer);
    send_sequence(p.band_end_seq);
    set_band_counts();
}

// Printer 4: rows 0, 3, 6 ... go to buffer 1, rows 1, 4 ... to buffer 2, rows 2, 5 ... to
// buffer 3; each buffer is one pass, 1/216 inch below the one before.
void three_pass_row(const uint8_t* row) {
    const uint16_t m = band_state.row_count % rows_per_24_pin_band;
    if (m == 0) clear_buffers(3);
    add_row(row, band_state.band_buffer[m % 3], row_bit(m / 3));
    if (m != rows_per_24_pin_band - 1) return;
    const PrinterDef& p = current_printer();
    for (uint16_t b = 0; b < 3; ++b) send_whole_band(band_state.band_buffer[b]);
    // Three 1/216-inch feeds so far; the band is 24/216 inch high.
    for (uint16_t i = 0; i < 3 * band_state.band_rows - 3; ++i) send_sequence(p.band_end_seq);
}

// 24 pins: three bytes a column, top pins first.
void three_byte_row(const uint8_t* row) {
    const uint16_t m = band_state.row_count % rows_per_24_pin_band;
    if (m == 0) clear_buffers(3);
    add_row(row, band_state.band_buffer[m / 8], row_bit(m % 8));
    if (m != rows_per_24_pin_band - 1) return;
    const PrinterDef& p = current_printer();
    send_sequence(p.band_head_seq);
    uint16_t status = 0;
    for (uint16_t j = 0; j < band_state.band_bytes && status == 0; ++j)
        for (uint16_t b = 0; b < 3 && status == 0; ++b)
            status = send_print_byte(band_state.band_buffer[b][j]);
    send_sequence(p.band_end_seq);
}

// Rows a band gathers before it is sent; 1 where every row is sent at once.
uint16_t rows_per_band() {
    switch (band_state.band_kind) {
        case band_kind_code::one_pass:
            return band_state.band_rows <= 100 ? band_state.band_rows : 1;
        case band_kind_code::three_passes:
        case band_kind_code::three_bytes_a_column:
            return rows_per_24_pin_band;
        default:
            return 1;
    }
}

bool job_ready() {
    return band_state.printer_number >= 1 && band_state.printer_number <= printer_table_size &&
           band_state.band_buffer[0] != nullptr && band_state.print_width <= row_buffer_size &&
           (rows_per_band() == 1 || band_state.band_kind == band_kind_code::one_pass ||
            (band_state.band_buffer[1] != nullptr && band_state.band_buffer[2] != nullptr));
}

}  // namespace

uint16_t send_band(uint16_t count, uint16_t mode, const uint8_t* buffer) {
    static const char hex_digits[] = "0123456789abcdef";
    uint16_t status = 0;
    for (uint16_t i = 0; i < count && status == 0; ++i) {
        const uint8_t b = buffer[i];
        if (mode == 0) {
            status = send_print_byte(b);
            // ETX is the Okidata's graphics command byte: a data byte that reads as ETX
            // (0x83, or 0x03 without its marker bit) is sent twice to stay data.
            if (status == 0 && b == 0x83 && band_state.printer_number == okidata_printer)
                status = send_print_byte(b);
            continue;
        }
        status = send_print_byte(static_cast<uint8_t>(hex_digits[b >> 4]));
        if (status == 0) status = send_print_byte(static_cast<uint8_t>(hex_digits[b & 15]));
        if (status == 0 && (i % 32 == 31 || i == count - 1)) {
            status = send_print_byte('\r');
            if (status == 0) status = send_print_byte('\n');
        }
    }
    return status;
}

uint16_t print_row(const uint8_t* row) {
    if (!job_ready()) return 1;
    switch (band_state.band_kind) {
        case band_kind_code::one_pass:
            band_state.band_rows <= 100 ? one_pass_row(row) : raster_row(row);
            break;
        case band_kind_code::three_passes:
            three_pass_row(row);
            break;
        case band_kind_code::three_bytes_a_column:
            three_byte_row(row);
            break;
        case band_kind_code::postscript:
            ps_print_row(row);
            break;
        default:
            break;
    }
    ++band_state.row_count;
    return print_channel.abort;
}

void finish_last_band() {
    if (!job_ready()) return;
    static uint8_t white_row[row_buffer_size];
    std::memset(white_row, 1, sizeof white_row);
    const uint16_t rows = rows_per_band();
    while (band_state.row_count % rows != 0) print_row(white_row);
}
