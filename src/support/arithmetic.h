// 16-bit arithmetic with 32-bit intermediates; all scaling goes through mul_div_word.
#pragma once
#include <cstdint>

// a * b / c truncated; 65535 when the quotient does not fit 16 bits. c must not be 0.
uint16_t mul_div_word(uint16_t a, uint16_t b, uint16_t c);
uint32_t mul_word(uint16_t a, uint16_t b);
