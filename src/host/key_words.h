// Key words (scan code << 8 | ASCII) for the front ends, key scripts and the tests' typed
// keys, on top of the PC keyboard's own table. Free of SDL and the terminal: lumora_keys.
#pragma once
#include <cstdint>
#include <string_view>

#include "pc/key_codes.h"

namespace host {

constexpr unsigned mod_none = 0;
constexpr unsigned mod_shift = pc::key_modifier::shift;
constexpr unsigned mod_ctrl = pc::key_modifier::ctrl;
constexpr unsigned mod_alt = pc::key_modifier::alt;

// A key name or printable character with modifiers, as pc::key_word takes them. False
// when the PC keyboard gives no keystroke for it.
inline bool key_word(std::string_view name, unsigned modifiers, uint16_t& word) {
    word = pc::key_word(name, modifiers);
    return word != 0;
}

// A key name with any of Ctrl-, Alt- and Shift- in front, in any letter case ({Ctrl-End},
// {alt-p}, {Shift-Tab}). Modifiers are peeled off the front so that the key itself may be
// '-' (Alt--).
struct NamedKey {
    std::string_view key;
    unsigned modifiers = mod_none;
};
NamedKey split_key_name(std::string_view name);
// The key word of such a name; 0 when the PC keyboard gives none.
uint16_t named_key_word(std::string_view name);

// A typed byte: printable ASCII as the US keyboard types it, Tab, Enter (0Dh), Esc,
// Backspace (08h), and the other control characters 00h-1Fh as their Ctrl combinations.
bool key_word_for_char(char c, uint16_t& word);

}  // namespace host
