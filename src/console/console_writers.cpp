/*
 * Backs the console writers, the visibility test for an attribute, the Enter and two-second
 * pauses, and ASCII upper-casing and blank trimming. Each coloured writer passes its Settings
 * colour to write_in_colour, which writes one character cell per byte.
 */
#include "console/console.h"
#include "settings/settings.h"
#include "support/dos_services.h"
#include "support/key_codes.h"
#include "video/bios_services.h"
#include "viewer/timing.h"

void write_in_colour(const char* s, uint8_t attribute) {
    for (; *s != 0; ++s) write_char_attr(uint8_t(*s), attribute, 1);
}

void write_text(const char* s) { write_in_colour(s, settings.general_text_colour); }
void write_mode(const char* s) { write_in_colour(s, settings.mode_display_colour); }
void write_filenumber(const char* s) { write_in_colour(s, settings.filenumber_colour); }
void write_directory(const char* s) { write_in_colour(s, settings.directory_colour); }

// The blink bit 7 is ignored, so 0x91 and 0x11 both count as invisible.
bool colour_is_visible(uint8_t attribute) { return ((attribute >> 4) & 0x07) != (attribute & 0x0F); }

void press_enter_to_continue() {
    write_text("\r\nPress Enter to Continue");
    while (read_raw_key() != key::enter) {
    }
}

void pause_two_seconds() { delay_tenths(20); }

char to_upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Trailing blanks are cut first, so a text of only blanks ends empty and the leading pass finds
// nothing to shift.
void trim_blanks(char* s) {
    uint16_t length = 0;
    while (s[length] != 0) ++length;
    while (length > 0 && s[length - 1] == ' ') s[--length] = 0;
    uint16_t lead = 0;
    while (s[lead] == ' ') ++lead;
    if (lead == 0) return;
    uint16_t i = 0;
    // Shifts the text left by the lead count, the terminator included, so "  ab" becomes "ab".
    do {
        s[i] = s[i + lead];
    } while (s[i++] != 0);
}
