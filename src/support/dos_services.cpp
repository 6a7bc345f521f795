/*
 * Thin layer over the DOS and BIOS calls of the pc layer. It finds the program directory by
 * walking the environment block named in the PSP, packs the clock, and runs the
 * find-first/find-next search through the DTA. It also passes registers to a raw interrupt and
 * reads keys, turning extended keys into one-byte codes with translate_scan_code. A find_file call
 * with next = 0 starts the search state DOS keeps, and later calls continue from it.
 */
#include "support/dos_services.h"

#include "pc/dos.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/registers.h"
#include "support/key_codes.h"
#include "support/strings.h"

namespace {
// The environment may hold at most 32 KB; the walk never goes further.
constexpr uint16_t environment_limit = 32768;
// One below string_capacity (90), leaving room for the NUL.
constexpr uint16_t path_limit = 89;
}  // namespace

void program_directory(char* out) {
    out[0] = 0;
    // The low byte holds the major version number.
    if ((pc::dos_version() & 0xFF) <= 2) return;  // DOS 2 keeps no program path
    // PSP offset 2Ch holds the segment of the program's environment block.
    uint16_t environment = pc::peek16(pc::dos_psp_segment(), 0x2C);
    uint16_t offset = 0;
    // Skip the NAME=value strings up to the empty one.
    while (offset < environment_limit && pc::peek8(environment, offset) != 0) {
        while (offset < environment_limit && pc::peek8(environment, offset) != 0) ++offset;
        // Steps over the NUL that ends one NAME=value string. An empty string, a NUL right at
        // offset, ends the list.
        ++offset;
    }
    if (offset >= environment_limit) return;
    // Skips the NUL of the empty string. A word count follows, and the program path comes after it
    // only when that count is 1.
    ++offset;
    if (pc::peek16(environment, offset) != 1) return;
    offset += 2;
    uint16_t length = 0;
    while (length < path_limit && pc::peek8(environment, uint16_t(offset + length)) != 0) {
        out[length] = char(pc::peek8(environment, uint16_t(offset + length)));
        ++length;
    }
    // Trims back to the last '/', ':' or '\', so "C:\TOOLS\VIEW.EXE" becomes "C:\TOOLS\". A path
    // with none of these becomes empty.
    out[length] = 0;
    while (length > 0 && !char_in_string(out[length - 1], "/:\\")) out[--length] = 0;
}

uint32_t dos_time() {
    uint8_t hours, minutes, seconds, hundredths;
    pc::dos_get_time(hours, minutes, seconds, hundredths);
    // For example, 13:05:42.07 packs to 0D052A07h. Values later in the same day compare as larger.
    return uint32_t(hours << 8 | minutes) << 16 | uint32_t(seconds << 8 | hundredths);
}

uint16_t find_file(uint16_t next, const char* pattern, char* full_name, uint16_t& date, uint16_t& time,
                   uint32_t& size) {
    copy_string(full_name, pattern);
    uint16_t cut = 0;
    // cut ends just after the last separator, so "A:\PIX\*.GIF" keeps "A:\PIX\" and the found name
    // is appended to it.
    for (uint16_t i = 0; full_name[i] != 0; ++i)
        if (char_in_string(full_name[i], "/\\:")) cut = i + 1;
    full_name[cut] = 0;

    uint16_t status =
        next == 0 ? pc::dos_find_first(pattern, pc::dos_attribute::read_only) : pc::dos_find_next();
    if (status != 0) {
        full_name[0] = 0;
        return status;
    }
    const uint8_t* dta = pc::dos_get_dta();
    append_string(full_name, reinterpret_cast<const char*>(dta + pc::dta_offset::name));
    // The DTA stores these fields low byte first.
    date = uint16_t(dta[pc::dta_offset::date] | dta[pc::dta_offset::date + 1] << 8);
    time = uint16_t(dta[pc::dta_offset::time] | dta[pc::dta_offset::time + 1] << 8);
    size = uint32_t(dta[pc::dta_offset::size]) | uint32_t(dta[pc::dta_offset::size + 1]) << 8 |
           uint32_t(dta[pc::dta_offset::size + 2]) << 16 | uint32_t(dta[pc::dta_offset::size + 3]) << 24;
    return 0;
}

uint16_t is_directory(const char* name) {
    uint16_t attributes = 0;
    if (pc::dos_get_attributes(name, attributes) != 0) return 0;
    return (attributes & pc::dos_attribute::directory) != 0 ? 1 : 0;
}

// Only AX to DX are passed in and read back; the other registers start as a default pc::Registers.
void call_interrupt(uint8_t number, uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx) {
    pc::Registers r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    pc::raise_interrupt(number, r);
    ax = r.ax;
    bx = r.bx;
    cx = r.cx;
    dx = r.dx;
}

// DOS 07h returns 0 for an extended key, and the scan code comes from a second call.
uint8_t read_raw_key() {
    uint8_t c = pc::dos_direct_console_input();
    if (c != 0) return c;
    return translate_scan_code(pc::dos_direct_console_input());
}

uint16_t key_waiting() { return pc::dos_key_waiting() ? 1 : 0; }

uint16_t bios_key_waiting() {
    uint16_t scan_ascii = 0;
    return pc::bios_peek_key(scan_ascii) ? 1 : 0;
}

// The BIOS returns the scan code in the high byte and the ASCII code in the low byte.
uint8_t bios_read_key() {
    uint16_t scan_ascii = pc::bios_read_key();
    uint8_t ascii = scan_ascii & 0xFF;
    if (ascii != 0) return ascii;
    return translate_scan_code(uint8_t(scan_ascii >> 8));
}
