// The programmable key table and its definition syntax: key code, comma, action kind, comma,
// text ('P65,5,INTRO'; 'P187,4,43'; 'P65,0' removes key 65).
#include "settings/programmable_keys.h"

#include "console/console.h"
#include "support/strings.h"

ProgrammableKey programmable_keys[programmable_key_count] = {};

namespace {

constexpr uint16_t key_text_length = 9;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Each number is looked for inside its own field: a field without digits ('-kpx,1') is
// refused rather than taking the number of the next field.
const char* skip_to_digit(const char* s) {
    while (*s != 0 && *s != ',' && !is_digit(*s)) ++s;
    return s;
}

const char* skip_to_comma(const char* s) {
    while (*s != 0 && *s != ',') ++s;
    return s;
}

}  // namespace

const char* define_programmable_key(const char* text) {
    const char* at = skip_to_digit(text);  // drops the P
    uint16_t key = 0;
    if (!parse_word(at, key) || key == 0 || key > 255) return ": invalid key\r\n";
    at = skip_to_comma(at);
    if (*at == ',') ++at;
    at = skip_to_digit(at);
    uint16_t kind = 0;
    if (!parse_word(at, kind)) return ": invalid action\r\n";
    at = skip_to_comma(at);
    if (*at == ',') ++at;  // past the second comma; without one the text is empty

    uint16_t entry = find_programmable_key(uint8_t(key));
    if (kind == 0) {
        if (entry < programmable_key_count) programmable_keys[entry].key_code = 0;
        return "";
    }
    if (entry == programmable_key_count) entry = find_programmable_key(0);
    if (entry == programmable_key_count) return ": all programmable keys used up\r\n";
    ProgrammableKey& slot = programmable_keys[entry];
    slot.key_code = uint8_t(key);
    slot.action_kind = kind;
    uint16_t length = 0;
    for (; at[length] != 0 && length < key_text_length; ++length) slot.key_text[length] = at[length];
    slot.key_text[length] = 0;
    return "";
}

uint16_t find_programmable_key(uint8_t key) {
    for (uint16_t i = 0; i < programmable_key_count; ++i)
        if (programmable_keys[i].key_code == key) return i;
    return programmable_key_count;
}

uint16_t programmed_action(uint8_t key) {
    if (key == 0) return 0;  // would find a free entry
    uint16_t entry = find_programmable_key(key);
    return entry < programmable_key_count ? programmable_keys[entry].action_kind : 0;
}

uint8_t translate_programmed_key(uint8_t key) {
    if (programmed_action(key) != key_action_translate) return key;
    uint16_t code = 0;
    if (!parse_word(programmable_keys[find_programmable_key(key)].key_text, code)) return key;
    return uint8_t(code);
}

const char* programmed_text(uint8_t key) {
    if (key == 0) return "";
    uint16_t entry = find_programmable_key(key);
    return entry < programmable_key_count ? programmable_keys[entry].key_text : "";
}

void reset_programmable_keys() {
    for (ProgrammableKey& entry : programmable_keys) entry = ProgrammableKey{};
}
