/*
 * Scaled 16-bit products through 32-bit intermediates, clamped to 65535 when the quotient
 * overflows.
 */
#include "support/arithmetic.h"

uint16_t mul_div_word(uint16_t a, uint16_t b, uint16_t c) {
    uint32_t product = uint32_t(a) * b;
    if (product > uint32_t(65535) * c) return 65535;
    return uint16_t(product / c);
}

uint32_t mul_word(uint16_t a, uint16_t b) { return uint32_t(a) * b; }
