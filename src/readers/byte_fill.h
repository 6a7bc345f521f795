// Runs of one byte value in a row: the CCITT codings' runs of a colour, PCX's runs of a byte.
#pragma once
#include <cstdint>
#include <cstring>

// Sets n bytes: short runs (the most common) with word stores that stay within the run
// (the last word of a run overlaps the one before it rather than going past the run's
// end), long ones with memset.
inline void fill_bytes(uint8_t* p, uint8_t value, uint32_t n) {
    if (n >= 32) {
        std::memset(p, value, n);
        return;
    }
    const uint64_t pattern = uint64_t(value) * 0x0101010101010101ull;
    if (n >= 8) {
        uint8_t* const end = p + n;
        for (; p + 8 < end; p += 8) std::memcpy(p, &pattern, 8);
        std::memcpy(end - 8, &pattern, 8);
    } else if (n >= 4) {
        std::memcpy(p, &pattern, 4);
        std::memcpy(p + n - 4, &pattern, 4);
    } else if (n >= 2) {
        std::memcpy(p, &pattern, 2);
        std::memcpy(p + n - 2, &pattern, 2);
    } else if (n == 1) {
        *p = value;
    }
}
