// One table of GIF LZW streams that the viewer's GIF reader and deweave must both decode to
// the same rows: every minimum code size, the code being defined, strings across rows, an
// end code mid-row, no leading clear, a full table without a clear, undefined codes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/lzw_streams.h"

struct LzwCase {
    std::string what;
    int min_code_size;
    int bits;  // of the colour table in force
    int width, height;
    std::vector<int> codes;     // packed at the decoder's widths, then the terminator
    std::vector<uint8_t> rows;  // the complete rows both programs give
    bool sound;                 // a stream giflib decodes to the same rows
};

// Pixels from a fixed pseudo-random sequence with runs, each below 2^bits; `values` limits
// them further (a minimum code size of 0 has the one pixel code 0).
inline std::vector<uint8_t> lzw_case_pixels(size_t count, int values, uint32_t seed) {
    std::vector<uint8_t> pixels(count);
    uint32_t state = seed * 2654435761u + 1;
    uint8_t p = 0;
    for (uint8_t& out : pixels) {
        state = state * 1103515245u + 12345u;
        if ((state >> 16) % 3 == 0) p = uint8_t((state >> 20) % uint32_t(values));
        out = p;
    }
    return pixels;
}

inline std::vector<LzwCase> lzw_cases() {
    std::vector<LzwCase> cases;
    // Every minimum code size, with enough pixels that the width grows at least once
    // (twice for the small sizes); sizes 9 to 11 have more codes than pixel values.
    for (int size = 0; size <= 11; ++size) {
        const int bits = size < 1 ? 1 : size > 8 ? 8 : size;
        const int width = 64, height = size >= 9 ? 40 : 16;
        const int values = size == 0 ? 1 : 1 << bits;
        std::vector<uint8_t> pixels = lzw_case_pixels(size_t(width * height), values, uint32_t(size + 3));
        cases.push_back({"minimum code size " + std::to_string(size), size, bits, width, height,
                         lzw_codes(size, pixels), pixels, size <= 8});
    }
    // Noise fills all 4096 entries long before the end; the encoder never clears.
    {
        std::vector<uint8_t> pixels = lzw_case_pixels(120 * 80, 256, 11);
        cases.push_back({"a full table without a clear code", 8, 8, 120, 80, lzw_codes(8, pixels, false), pixels,
                         true});
        std::vector<uint8_t> four = lzw_case_pixels(200 * 60, 4, 12);
        cases.push_back({"a full table of 2-bit pixels without a clear code", 2, 2, 200, 60,
                         lzw_codes(2, four, false), four, true});
    }
    // Codes written one by one; min code size 2: clear 4, end 5, first entry 6.
    // clang-format off
    const LzwCase written[] = {
        {"a code equal to the next free entry", 8, 8, 3, 1, {256, 0, 258, 257}, {0, 0, 0}, true},
        {"the next free entry after a longer string", 2, 2, 7, 1, {4, 1, 2, 6, 8, 5}, {1, 2, 1, 2, 1, 2, 1}, true},
        {"a string runs from one row into the next", 2, 2, 2, 2, {4, 1, 2, 6, 5}, {1, 2, 1, 2}, true},
        {"an end code in the middle of a row drops that row", 2, 2, 3, 2, {4, 1, 2, 3, 0, 5}, {1, 2, 3}, false},
        {"no clear code at the start", 2, 2, 2, 1, {1, 2, 5}, {1, 2}, true},
        {"no clear code at the start, 8-bit codes", 8, 8, 2, 2, {3, 4, 258, 257}, {3, 4, 3, 4}, true},
        {"two clear codes in a row", 8, 8, 2, 1, {256, 256, 9, 9, 257}, {9, 9}, true},
        {"a clear code mid-image restarts the table", 2, 2, 6, 1, {4, 1, 2, 4, 3, 3, 6, 5}, {1, 2, 3, 3, 3, 3}, true},
        {"pixels beyond the image are left out", 2, 2, 1, 1, {4, 1, 1, 1, 1, 5}, {1}, true},
        {"no end code after the last row", 2, 2, 2, 1, {4, 3, 2}, {3, 2}, true},
        {"minimum code size 1: the second code is read 3 bits wide", 1, 1, 4, 1, {2, 1, 0, 4, 3}, {1, 0, 1, 0}, true},
        {"minimum code size 0: the second code is read 2 bits wide", 0, 1, 4, 1, {1, 0, 0, 3, 2}, {0, 0, 0, 0}, true},
        // Undefined codes.
        {"a code beyond the next free entry stands for it", 2, 2, 3, 1, {4, 1, 7, 5}, {1, 1, 1}, false},
        {"a first code that is no pixel is masked to the pixel codes", 2, 2, 3, 1, {4, 7, 1, 2, 5}, {3, 1, 2}, false},
        {"the same with a colour table wider than the codes", 2, 8, 1, 1, {4, 6, 5}, {2}, false},
        {"a first code beyond the table after a clear", 8, 8, 2, 1, {256, 300, 1, 257}, {44, 1}, false},
        {"table codes below the colour table's pixel values stay table codes", 2, 8, 2, 2, {4, 1, 2, 6, 5},
         {1, 2, 1, 2}, true},
        {"pixels are limited to the colour table's bits", 2, 1, 2, 1, {4, 3, 2, 5}, {1, 0}, false},
    };
    // clang-format on
    cases.insert(cases.end(), std::begin(written), std::end(written));
    return cases;
}
