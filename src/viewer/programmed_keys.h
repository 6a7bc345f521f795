// The programmable-key lookups the picture path needs (the key table itself belongs to the
// settings). Until that table exists these answer "not programmed".
#pragma once
#include <cstdint>

// Action kind of the key's entry, 0 when the key is not programmed.
uint16_t programmed_action(uint8_t key);
// The key a kind-4 key stands for; any other key unchanged.
uint8_t translate_programmed_key(uint8_t key);
// The text of the key's entry, empty when the key is not programmed.
const char* programmed_text(uint8_t key);
