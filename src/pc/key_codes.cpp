// The keystroke tables of the IBM keyboard BIOS (101/102 keys), with the enhanced codes
// that clone BIOSes also return through function 00h.
#include "pc/key_codes.h"

#include <cctype>
#include <string>

namespace pc {
namespace {

// Four keystroke words per key, one per modifier state, each scan code << 8 | ASCII. A 0 entry
// makes key_word return 0 for that combination.
struct KeyCodes {
    uint16_t normal, shift, ctrl, alt;  // 0: no keystroke
};

// A key is found by either character, and finding it by the shifted one adds Shift to the
// modifiers.
struct CharacterKey {
    char plain, shifted;
    KeyCodes codes;
};

// Keys that type a character, unshifted and shifted; letters are built separately.
constexpr CharacterKey character_keys[] = {
    {'1', '!', {0x0231, 0x0221, 0, 0x7800}},      {'2', '@', {0x0332, 0x0340, 0x0300, 0x7900}},
    {'3', '#', {0x0433, 0x0423, 0, 0x7A00}},      {'4', '$', {0x0534, 0x0524, 0, 0x7B00}},
    {'5', '%', {0x0635, 0x0625, 0, 0x7C00}},      {'6', '^', {0x0736, 0x075E, 0x071E, 0x7D00}},
    {'7', '&', {0x0837, 0x0826, 0, 0x7E00}},      {'8', '*', {0x0938, 0x092A, 0, 0x7F00}},
    {'9', '(', {0x0A39, 0x0A28, 0, 0x8000}},      {'0', ')', {0x0B30, 0x0B29, 0, 0x8100}},
    {'-', '_', {0x0C2D, 0x0C5F, 0x0C1F, 0x8200}}, {'=', '+', {0x0D3D, 0x0D2B, 0, 0x8300}},
    {'[', '{', {0x1A5B, 0x1A7B, 0x1A1B, 0x1A00}}, {']', '}', {0x1B5D, 0x1B7D, 0x1B1D, 0x1B00}},
    {';', ':', {0x273B, 0x273A, 0, 0x2700}},      {'\'', '"', {0x2827, 0x2822, 0, 0x2800}},
    {'`', '~', {0x2960, 0x297E, 0, 0x2900}},      {'\\', '|', {0x2B5C, 0x2B7C, 0x2B1C, 0x2B00}},
    {',', '<', {0x332C, 0x333C, 0, 0x3300}},      {'.', '>', {0x342E, 0x343E, 0, 0x3400}},
    {'/', '?', {0x352F, 0x353F, 0, 0x3500}},      {' ', ' ', {0x3920, 0x3920, 0x3920, 0x3920}},
};

// Names are compared with the upper-cased input, so every entry here must be upper case.
struct NamedKey {
    const char* name;
    KeyCodes codes;
};

// Searched in order and the first match is taken. BKSP and BACKSPACE carry the same codes, and
// F11/F12 are found here because only F1-F10 are computed.
constexpr NamedKey named_keys[] = {
    {"ESC", {0x011B, 0x011B, 0x011B, 0x0100}},
    {"BKSP", {0x0E08, 0x0E08, 0x0E7F, 0x0E00}},
    {"BACKSPACE", {0x0E08, 0x0E08, 0x0E7F, 0x0E00}},
    {"TAB", {0x0F09, 0x0F00, 0x9400, 0xA500}},
    {"ENTER", {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00}},
    {"SPACE", {0x3920, 0x3920, 0x3920, 0x3920}},
    {"F11", {0x8500, 0x8700, 0x8900, 0x8B00}},
    {"F12", {0x8600, 0x8800, 0x8A00, 0x8C00}},
    {"PRTSC", {0, 0, 0x7200, 0}},
    // The grey cursor block.
    {"HOME", {0x4700, 0x4700, 0x7700, 0x9700}},
    {"UP", {0x4800, 0x4800, 0x8D00, 0x9800}},
    {"PGUP", {0x4900, 0x4900, 0x8400, 0x9900}},
    {"LEFT", {0x4B00, 0x4B00, 0x7300, 0x9B00}},
    {"RIGHT", {0x4D00, 0x4D00, 0x7400, 0x9D00}},
    {"END", {0x4F00, 0x4F00, 0x7500, 0x9F00}},
    {"DOWN", {0x5000, 0x5000, 0x9100, 0xA000}},
    {"PGDN", {0x5100, 0x5100, 0x7600, 0xA100}},
    {"INS", {0x5200, 0x5200, 0x9200, 0xA200}},
    {"DEL", {0x5300, 0x5300, 0x9300, 0xA300}},
    // The numeric keypad with NumLock off; Alt with a keypad digit types a character
    // code instead, which gives no keystroke of its own.
    {"KP7", {0x4700, 0x4737, 0x7700, 0}},
    {"KP8", {0x4800, 0x4838, 0x8D00, 0}},
    {"KP9", {0x4900, 0x4939, 0x8400, 0}},
    {"KP4", {0x4B00, 0x4B34, 0x7300, 0}},
    {"KP5", {0x4C00, 0x4C35, 0x8F00, 0}},
    {"KP6", {0x4D00, 0x4D36, 0x7400, 0}},
    {"KP1", {0x4F00, 0x4F31, 0x7500, 0}},
    {"KP2", {0x5000, 0x5032, 0x9100, 0}},
    {"KP3", {0x5100, 0x5133, 0x7600, 0}},
    {"KP0", {0x5200, 0x5230, 0x9200, 0}},
    {"KP.", {0x5300, 0x532E, 0x9300, 0}},
    {"KP*", {0x372A, 0x372A, 0x9600, 0x3700}},
    {"KP-", {0x4A2D, 0x4A2D, 0x8E00, 0x4A00}},
    {"KP+", {0x4E2B, 0x4E2B, 0x9000, 0x4E00}},
    {"KP/", {0x352F, 0x352F, 0x9500, 0xA400}},
    {"KPENTER", {0x1C0D, 0x1C0D, 0x1C0A, 0xA600}},
};

// Letter scan codes in alphabetical order (QWERTY positions).
constexpr uint8_t letter_scan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Alt wins over Ctrl, and Ctrl over Shift: Ctrl+Shift with '2' gives the Ctrl word 0300h, and
// Alt+Ctrl gives 7900h.
uint16_t pick(const KeyCodes& codes, unsigned modifiers) {
    if (modifiers & key_modifier::alt) return codes.alt;
    if (modifiers & key_modifier::ctrl) return codes.ctrl;
    if (modifiers & key_modifier::shift) return codes.shift;
    return codes.normal;
}

// Letters are built from their alphabet index: 'c' is index 2, scan 2Eh. Plain gives 2E63h, Shift
// 2E43h, Ctrl 2E03h (the ctrl_c_key word) and Alt 2E00h.
uint16_t character_word(char c, unsigned modifiers) {
    if (std::isalpha(static_cast<unsigned char>(c))) {
        // An upper-case letter is the shifted key, so 'C' alone gives 2E43h.
        if (std::isupper(static_cast<unsigned char>(c))) modifiers |= key_modifier::shift;
        int index = std::toupper(static_cast<unsigned char>(c)) - 'A';
        uint16_t scan = uint16_t(letter_scan[index] << 8);
        return pick({uint16_t(scan | ('a' + index)), uint16_t(scan | ('A' + index)),
                     uint16_t(scan | (index + 1)), scan},
                    modifiers);
    }
    for (const CharacterKey& key : character_keys) {
        // '!' matches the shifted '1' and gains Shift, giving 0221h. With Ctrl the Ctrl entry 0
        // wins, so Ctrl+'!' gives no keystroke.
        if (c == key.plain) return pick(key.codes, modifiers);
        if (c == key.shifted) return pick(key.codes, modifiers | key_modifier::shift);
    }
    // Characters found in neither the letters nor the table, such as control characters, give 0.
    return 0;
}

}  // namespace

uint16_t key_word(std::string_view name, unsigned modifiers) {
    // A single character is taken as typed, before any case folding, so "a" and "A" differ and "F"
    // is the letter, not a key name.
    if (name.size() == 1) return character_word(name[0], modifiers);
    std::string upper(name);
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    // With F and one or two more characters, a non-digit after F ends the search with 0, so "FX"
    // never reaches the named table.
    if (upper.size() >= 2 && upper.size() <= 3 && upper[0] == 'F') {
        int n = 0;
        for (size_t i = 1; i < upper.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(upper[i]))) return 0;
            n = n * 10 + (upper[i] - '0');
        }
        // Scan codes run on from 3Bh: F1 gives 3B00h, 5400h, 5E00h, 6800h and F10 gives 4400h,
        // 5D00h, 6700h, 7100h. F11 and F0 fall through to the table.
        if (n >= 1 && n <= 10) {
            return pick({uint16_t((0x3A + n) << 8), uint16_t((0x53 + n) << 8), uint16_t((0x5D + n) << 8),
                         uint16_t((0x67 + n) << 8)},
                        modifiers);
        }
    }
    for (const NamedKey& key : named_keys) {
        if (upper == key.name) return pick(key.codes, modifiers);
    }
    // When no name matches, the result is 0, the same as a combination with no keystroke.
    return 0;
}

}  // namespace pc
