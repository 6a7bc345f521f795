// Keys written as text in test scripts: a character is its own key; a name in braces
// ({Enter}, {PgDn}) is that key, with any of Ctrl-, Alt- and Shift- in front ({Ctrl-End},
// {Alt-P}, {Shift-Tab}), read as the host's key scripts read them (host/key_words.h).
#pragma once
#include <cstdint>
#include <string_view>

#include "host/key_words.h"
#include "pc/key_codes.h"

// The key word written at text[i], 0 when there is no such key; i is left on the key's
// last character and `name` holds its name.
inline uint16_t key_at(std::string_view text, size_t& i, std::string_view& name) {
    name = text.substr(i, 1);
    if (text[i] != '{') return pc::key_word(name);
    const size_t close = text.find('}', i);
    name = text.substr(i + 1, close - i - 1);
    i = close;
    return host::named_key_word(name);
}
