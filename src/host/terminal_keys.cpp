/*
 * Decodes bytes read from a terminal into keyboard words for the PC. decode_terminal_key looks at
 * the first byte and sends it to decode_utf8 for non-ASCII, to byte_key for a single control or
 * printable byte, or to decode_csi or decode_ss3 for escape sequences, where an extra leading Esc
 * adds Alt. Each decoder returns how many bytes it used, 0 when more_may_come and the sequence may
 * be incomplete, and leaves word 0 for input it does not map; the caller erases the used bytes and
 * calls again. key_word and key_word_for_char turn key names into words.
 */
#include "host/terminal_keys.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "host/cp437.h"
#include "host/key_words.h"

namespace host {
namespace {

constexpr char esc = 0x1B;

// 0 when key_word does not know the name.
uint16_t named(const char* name, unsigned modifiers) {
    uint16_t word = 0;
    return key_word(name, modifiers, word) ? word : 0;
}

// A single byte typed with `modifiers` (Alt when it followed an Esc).
uint16_t byte_key(unsigned char b, unsigned modifiers) {
    switch (b) {
        case 0x7F:
        case 0x08:
            // Both DEL and BS are Backspace.
            return named("Bksp", modifiers);
        case 0x0D:
            return named("Enter", modifiers);
        case 0x0A:
            return named("Enter", modifiers | mod_ctrl);  // Ctrl-J, what Ctrl-Enter sends
        case 0x09:
            return named("Tab", modifiers);
        case 0x1B:
            return named("Esc", modifiers);
        case 0x00:
            // NUL is reported as Ctrl-2.
            return named("2", modifiers | mod_ctrl);
        case 0x1C:
            return named("\\", modifiers | mod_ctrl);
        case 0x1D:
            return named("]", modifiers | mod_ctrl);
        case 0x1E:
            return named("6", modifiers | mod_ctrl);
        case 0x1F:
            return named("-", modifiers | mod_ctrl);
        default:
            break;
    }
    char name[2] = {static_cast<char>(b), 0};
    // 0x01..0x1A become Ctrl with a letter (0x03 is Ctrl-c); BS, Tab, LF and CR were taken above
    // and never reach this.
    if (b >= 0x01 && b <= 0x1A) {
        name[0] = static_cast<char>('a' + b - 1);
        return named(name, modifiers | mod_ctrl);
    }
    if (b >= 0x20 && b < 0x7F) {
        // Alt with a shifted symbol is Alt with its key ("Esc !" is Alt-1).
        if (modifiers == mod_none) {
            uint16_t word = 0;
            // Without modifiers the character goes through key_word_for_char, so shifted symbols
            // keep their shift.
            return key_word_for_char(static_cast<char>(b), word) ? word : 0;
        }
        // With modifiers, capitals are lowered with no Shift added: "Esc A" becomes Alt-a.
        if (b >= 'A' && b <= 'Z') name[0] = static_cast<char>(b - 'A' + 'a');
        return named(name, modifiers);
    }
    // Bytes 0x80 and above map to nothing.
    return 0;
}

// xterm's modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl).
unsigned parameter_modifiers(int parameter) {
    // A parameter of 0 or 1 means no modifier; 5 gives bits 4, Ctrl, and 6 gives Shift with Ctrl.
    if (parameter < 2) return mod_none;
    unsigned bits = static_cast<unsigned>(parameter - 1);
    return ((bits & 1) ? mod_shift : 0) | ((bits & 2) ? mod_alt : 0) | ((bits & 4) ? mod_ctrl : 0);
}

uint16_t final_letter_key(char final, unsigned modifiers) {
    switch (final) {
        case 'A':
            return named("Up", modifiers);
        case 'B':
            return named("Down", modifiers);
        case 'C':
            return named("Right", modifiers);
        case 'D':
            return named("Left", modifiers);
        case 'H':
            return named("Home", modifiers);
        case 'F':
            return named("End", modifiers);
        case 'E':
            return named("KP5", modifiers);
        case 'P':
            return named("F1", modifiers);
        case 'Q':
            return named("F2", modifiers);
        case 'R':
            return named("F3", modifiers);
        case 'S':
            return named("F4", modifiers);
        case 'Z':
            return named("Tab", modifiers | mod_shift);
        default:
            return 0;
    }
}

uint16_t tilde_key(int number, unsigned modifiers) {
    static const char* const names[] = {
        nullptr, "Home", "Ins", "Del",   "End", "PgUp", "PgDn", "Home", "End", nullptr, nullptr, "F1", "F2",
        "F3",    "F4",   "F5",  nullptr, "F6",  "F7",   "F8",   "F9",   "F10", nullptr, "F11",   "F12"};
    // The index is the number before '~': "Esc [ 3 ~" is Del and 15 is F5; numbers with no entry
    // give 0.
    if (number < 0 || number >= static_cast<int>(std::size(names)) || !names[number]) return 0;
    return named(names[number], modifiers);
}

// ESC [ parameters intermediates final.
size_t decode_csi(std::string_view b, bool more_may_come, unsigned extra, uint16_t& word) {
    // Linux console function keys: ESC [ [ A .. ESC [ [ E are F1 .. F5.
    if (b.size() >= 3 && b[2] == '[') {
        // "Esc [ [" with nothing after waits while input may continue; once quiet all three bytes
        // are dropped.
        if (b.size() < 4) return more_may_come ? 0 : b.size();
        static const char* const f[] = {"F1", "F2", "F3", "F4", "F5"};
        word = (b[3] >= 'A' && b[3] <= 'E') ? named(f[b[3] - 'A'], extra) : 0;
        return 4;
    }
    // Starts as {0}, so "Esc [ A" has parameter 0 and no modifier; numbers are capped at 9999.
    std::vector<int> parameters{0};
    size_t i = 2;
    for (; i < b.size() && b[i] >= 0x30 && b[i] <= 0x3F; ++i) {
        if (b[i] >= '0' && b[i] <= '9')
            parameters.back() = std::min(parameters.back() * 10 + (b[i] - '0'), 9999);
        else if (b[i] == ';')
            parameters.push_back(0);
    }
    while (i < b.size() && b[i] >= 0x20 && b[i] <= 0x2F) ++i;
    // No final byte yet: wait, or drop everything once the input is quiet.
    if (i >= b.size()) return more_may_come ? 0 : b.size();
    char final = b[i];
    if (final < 0x40 || final > 0x7E) {  // not a sequence after all: drop what was read
        word = 0;
        return i;
    }
    // "Esc [ 1 ; 5 A" gives parameters {1,5}, so Ctrl is added and the key is Ctrl-Up.
    unsigned modifiers = extra | (parameters.size() > 1 ? parameter_modifiers(parameters[1]) : mod_none);
    if (final == '~')
        word = tilde_key(parameters[0], modifiers);
    else if (final == '^')
        word = tilde_key(parameters[0], modifiers | mod_ctrl);  // rxvt
    else if (final == '$')
        word = tilde_key(parameters[0], modifiers | mod_shift);
    else
        word = final_letter_key(final, modifiers);
    return i + 1;
}

// ESC O final (application cursor keys, VT function keys).
size_t decode_ss3(std::string_view b, bool more_may_come, unsigned extra, uint16_t& word) {
    size_t i = 2;
    unsigned modifiers = extra;
    // Some terminals put a modifier digit here: ESC O 5 P.
    if (i < b.size() && b[i] >= '2' && b[i] <= '8') modifiers |= parameter_modifiers(b[i++] - '0');
    // "Esc O" with at most a modifier digit waits for its final byte.
    if (i >= b.size()) return more_may_come ? 0 : b.size();
    switch (b[i]) {
        case 'M':
            word = named("KPEnter", modifiers);
            break;
        case 'j':
            word = named("KP*", modifiers);
            break;
        case 'k':
            word = named("KP+", modifiers);
            break;
        case 'm':
            word = named("KP-", modifiers);
            break;
        case 'o':
            word = named("KP/", modifiers);
            break;
        default:
            word = final_letter_key(b[i], modifiers);
            break;
    }
    return i + 1;
}

size_t decode_utf8(std::string_view b, bool more_may_come, uint16_t& word) {
    unsigned char lead = static_cast<unsigned char>(b[0]);
    // Length comes from the lead byte; a stray continuation byte counts as 1.
    size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
    if (b.size() < length) return more_may_come ? 0 : b.size();
    std::string text(b.substr(0, length));
    size_t pos = 0;
    char32_t c = 0;
    uint8_t code = 0;
    word = 0;
    // What Alt + keypad digits deliver: the CP437 character with scan code 0.
    if (next_utf8(text, pos, c) && unicode_to_cp437(c, code)) word = code;
    return pos;
}

}  // namespace

size_t decode_terminal_key(std::string_view b, bool more_may_come, uint16_t& word) {
    word = 0;
    unsigned char first = static_cast<unsigned char>(b[0]);
    // Any byte from 0x80 up is taken as the start of UTF-8.
    if (first >= 0x80) return decode_utf8(b, more_may_come, word);
    if (first != esc) {
        word = byte_key(first, mod_none);
        return 1;
    }
    if (b.size() == 1) {
        // A lone Esc waits while input may continue; once quiet it is the Esc key.
        if (more_may_come) return 0;
        word = byte_key(first, mod_none);
        return 1;
    }
    // Esc then a sequence: the sequence with Alt (some terminals send Alt-Up this way).
    size_t skip = 0;
    unsigned extra = mod_none;
    // "Esc Esc [ A" skips the first Esc and adds Alt, giving Alt-Up.
    if (b[1] == esc && b.size() > 2 && (b[2] == '[' || b[2] == 'O')) {
        skip = 1;
        extra = mod_alt;
    }
    std::string_view rest = b.substr(skip);
    if (rest[1] == '[') {
        // "Esc [" alone, once the input is quiet, is Alt-[.
        if (rest.size() == 2) return more_may_come ? 0 : (word = byte_key('[', mod_alt), 2);
        return skip + decode_csi(rest, more_may_come, extra, word);
    }
    if (rest[1] == 'O') {
        if (rest.size() == 2) return more_may_come ? 0 : (word = byte_key('O', mod_alt), 2);
        return skip + decode_ss3(rest, more_may_come, extra, word);
    }
    // Esc then a byte: that key with Alt (the terminal's meta sends Esc first).
    word = byte_key(static_cast<unsigned char>(b[1]), mod_alt);
    return 2;
}

}  // namespace host
