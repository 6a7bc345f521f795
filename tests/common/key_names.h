// Keys written as text in test scripts: a character is its own key; a name in braces
// ({Enter}, {PgDn}) is that key, with any of Ctrl-, Alt- and Shift- in front ({Ctrl-End},
// {Alt-P}, {Shift-Tab}).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "pc/key_codes.h"

// The key word written at text[i], 0 when there is no such key; i is left on the key's
// last character and `name` holds its name.
inline uint16_t key_at(std::string_view text, size_t& i, std::string_view& name) {
    name = text.substr(i, 1);
    if (text[i] != '{') return pc::key_word(name);
    const size_t close = text.find('}', i);
    name = text.substr(i + 1, close - i - 1);
    i = close;
    unsigned modifiers = 0;
    for (bool more = true; more;) {
        more = false;
        for (auto [prefix, bit] : {std::pair{std::string_view("Ctrl-"), pc::key_modifier::ctrl},
                                   std::pair{std::string_view("Alt-"), pc::key_modifier::alt},
                                   std::pair{std::string_view("Shift-"), pc::key_modifier::shift}}) {
            if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix) {
                modifiers |= bit;
                name.remove_prefix(prefix.size());
                more = true;
            }
        }
    }
    return pc::key_word(name, modifiers);
}
