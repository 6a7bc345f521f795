#include "print/printer_templates.h"

#include "console/console.h"
#include "print/band_state.h"
#include "print/printer_table.h"

namespace {

PrinterDef& current_printer() { return printer_table[band_state.printer_number - 1]; }

// The digits of value with leading zeros to the field's width; a longer number keeps only its
// leading digits, as the printers have always been sent.
void put_decimal(uint8_t* field, uint16_t width, uint16_t value) {
    char text[12];
    format_number(value, static_cast<int16_t>(100 + width), text);
    for (uint16_t i = 0; i < width; ++i) field[i] = static_cast<uint8_t>(text[i]);
}

// The field of `width` bytes that ends just before the first `letter` of the sequence.
uint8_t* field_before(CountedString& s, uint8_t letter, uint16_t width) {
    for (uint16_t i = width; i < s.count; ++i)
        if (s.bytes[i] == letter) return s.bytes + i - width;
    return nullptr;
}

}  // namespace

void set_band_counts() { set_band_counts(band_state.band_bytes); }

void set_band_counts(uint16_t count) {
    if (band_state.printer_number < 1 || band_state.printer_number > printer_table_size) return;
    CountedString& head = current_printer().band_head_seq;
    switch (band_state.printer_number) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 8:
        case 9:
            head.bytes[head.count - 2] = static_cast<uint8_t>(count);
            head.bytes[head.count - 1] = static_cast<uint8_t>(count >> 8);
            break;
        case 10: {  // ESC [ g: the count covers the mode byte and three bytes a column
            const uint16_t n = static_cast<uint16_t>(3 * count + 1);
            head.bytes[head.count - 3] = static_cast<uint8_t>(n);
            head.bytes[head.count - 2] = static_cast<uint8_t>(n >> 8);
            break;
        }
        case 5:
        case 6:
        case 7:
        case 12:
        case 13:
            put_decimal(head.bytes + head.count - 4, 3, count);
            break;
        default:
            break;
    }
}

void set_page_offsets() {
    const uint16_t number = band_state.printer_number;
    if (number < 1 || number > printer_table_size || current_printer().page_margins != 1) return;
    if (number != 5 && number != 6 && number != 12 && number != 13) return;
    // The cursor is positioned in 300-dpi units whatever the graphics resolution.
    auto to_300_dpi = [number](uint16_t dots) -> uint16_t {
        if (number == 6) return static_cast<uint16_t>(dots > 32767 ? 65535 : dots * 2);
        if (number == 13) return static_cast<uint16_t>(dots / 2);
        return dots;
    };
    CountedString& start = current_printer().start_seq;
    if (uint8_t* y = field_before(start, 'Y', 4)) put_decimal(y, 4, to_300_dpi(band_state.top_offset));
    if (uint8_t* x = field_before(start, 'X', 4)) put_decimal(x, 4, to_300_dpi(band_state.left_offset));
}
