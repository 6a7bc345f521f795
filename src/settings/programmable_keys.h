// Ten keys the user can program with -kp: a key stands for another key (kind 4), or ends the
// picture with its action kind and a short text that the caller acts on (1 next, 2 stop,
// 3 previous, 5 jump to the label named by the text in a slideshow).
#pragma once
#include <cstdint>

struct ProgrammableKey {
    uint8_t key_code;      // as the raw key reader delivers it; 0 = entry free
    uint16_t action_kind;  // 1..65535
    char key_text[10];     // at most 9 characters
};

constexpr uint16_t programmable_key_count = 10;
constexpr uint16_t key_action_translate = 4;  // the key acts as the key whose decimal code is its text

// Zero-filled at start-up and kept for the whole run; not saved.
extern ProgrammableKey programmable_keys[programmable_key_count];

// `text` is what follows "-k" in an upper-cased -kp word ("P65,5,INTRO"). Empty on success,
// else ": invalid key\r\n", ": invalid action\r\n" or ": all programmable keys used up\r\n";
// a refused definition leaves the table as it was.
const char* define_programmable_key(const char* text);
// Index 0..9 of the key's entry, or 10 when there is none; key 0 finds the first free entry.
uint16_t find_programmable_key(uint8_t key);
// The key's action kind; 0 for key 0 and for a key not programmed.
uint16_t programmed_action(uint8_t key);
// For a kind-4 key whose text is a number: that number's low byte; any other key unchanged.
uint8_t translate_programmed_key(uint8_t key);
// The key's text; empty when the key is not programmed.
const char* programmed_text(uint8_t key);

// Every entry free again (a fresh run in the same process, and tests).
void reset_programmable_keys();
