#include "console/colour_picker.h"

#include "console/console.h"
#include "support/dos_services.h"
#include "support/key_codes.h"
#include "video/bios_services.h"

namespace {

// The sample: the attribute's number and the key help, both in the attribute itself.
void write_sample(uint8_t attribute) {
    set_cursor(field_origin_row, field_origin_column);
    write_number(attribute, 3, attribute);
    write_in_colour(" Cursor keys or `f',`b',`F',`B' keys change color", attribute);
    set_cursor(field_origin_row, field_origin_column);
}

}  // namespace

void pick_colour(uint8_t& attribute) {
    get_cursor(field_origin_row, field_origin_column);
    uint8_t a = attribute;
    for (;;) {
        write_sample(a);
        const uint8_t k = read_raw_key();  // raw: f and F are different keys here
        if (k == 'f' || k == key::right) {
            a = uint8_t((a & 0xF0) | ((a + 1) & 0x0F));
        } else if (k == 'F' || k == key::left) {
            a = uint8_t((a & 0xF0) | ((a - 1) & 0x0F));
        } else if (k == 'b' || k == key::down) {
            a = uint8_t(a + 0x10);  // carries into the blink bit and wraps
        } else if (k == 'B' || k == key::up) {
            a = uint8_t(a - 0x10);
        } else if (k == key::enter) {
            // An attribute whose text cannot be read is never taken.
            if (!colour_is_visible(a)) continue;
            attribute = a;
            break;
        } else if (k == key::esc) {
            break;
        }
    }
    write_sample(attribute);
    set_cursor(uint8_t(field_origin_row + 1), field_origin_column);
}
