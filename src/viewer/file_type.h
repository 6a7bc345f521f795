// The type of the open file; every step after opening dispatches on it.
#pragma once
#include <cstdint>

constexpr uint8_t file_type_gif = 1;
constexpr uint8_t file_type_tiff = 2;
constexpr uint8_t file_type_pcx = 3;
constexpr uint8_t file_type_text = 4;

extern uint8_t file_type;
