/*
 * Turns key names and typed bytes into BIOS key words through pc::key_word. split_key_name peels
 * modifier prefixes off a name, and named_key_word looks up what is left. key_word_for_char maps a
 * single byte, sending control characters to their Ctrl combinations.
 */
#include "host/key_words.h"

#include <cctype>
#include <utility>

namespace host {

namespace {

// The prefix must be lowercase. The string must be strictly longer than the prefix, so a key
// always remains: "alt-" alone is not split, while "alt--" leaves "-".
bool starts_with_prefix(std::string_view s, std::string_view prefix) {
    if (s.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

NamedKey split_key_name(std::string_view name) {
    NamedKey named{name, mod_none};
    // The three tests repeat until a full pass removes none, so the prefixes may come in any
    // order: "Shift-Ctrl-F1" gives ctrl | shift and "F1". A repeated prefix only sets the same bit
    // again.
    for (bool more = true; more;) {
        more = false;
        for (auto [prefix, modifier] : {std::pair{std::string_view("ctrl-"), mod_ctrl},
                                        std::pair{std::string_view("alt-"), mod_alt},
                                        std::pair{std::string_view("shift-"), mod_shift}}) {
            if (starts_with_prefix(named.key, prefix)) {
                named.modifiers |= modifier;
                named.key.remove_prefix(prefix.size());
                more = true;
            }
        }
    }
    return named;
}

uint16_t named_key_word(std::string_view name) {
    const NamedKey named = split_key_name(name);
    return pc::key_word(named.key, named.modifiers);
}

bool key_word_for_char(char c, uint16_t& word) {
    unsigned char u = static_cast<unsigned char>(c);
    switch (u) {
        case 0x08:
            return key_word("Bksp", mod_none, word);
        case 0x09:
            return key_word("Tab", mod_none, word);
        case 0x0D:
            return key_word("Enter", mod_none, word);
        case 0x1B:
            return key_word("Esc", mod_none, word);
        case 0x00:
            return key_word("2", mod_ctrl, word);
        case 0x1C:
            return key_word("\\", mod_ctrl, word);
        case 0x1D:
            return key_word("]", mod_ctrl, word);
        case 0x1E:
            return key_word("6", mod_ctrl, word);
        case 0x1F:
            return key_word("-", mod_ctrl, word);
        default:
            break;
    }
    // 01h-1Ah are Ctrl-A to Ctrl-Z, 01h giving 'a' and 1Ah giving 'z'. 08h, 09h and 0Dh were
    // already taken above as Backspace, Tab and Enter.
    if (u >= 0x01 && u <= 0x1A) {
        char letter = static_cast<char>('a' + u - 1);
        return key_word(std::string_view(&letter, 1), mod_ctrl, word);
    }
    // DEL (7Fh) and bytes from 80h up have no word here, and the call returns false.
    if (u >= 0x20 && u < 0x7F) return key_word(std::string_view(&c, 1), mod_none, word);
    return false;
}

}  // namespace host
