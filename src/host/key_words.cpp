#include "host/key_words.h"

namespace host {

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
    if (u >= 0x01 && u <= 0x1A) {
        char letter = static_cast<char>('a' + u - 1);
        return key_word(std::string_view(&letter, 1), mod_ctrl, word);
    }
    if (u >= 0x20 && u < 0x7F) return key_word(std::string_view(&c, 1), mod_none, word);
    return false;
}

}  // namespace host
