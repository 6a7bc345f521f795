// Group 4: each row is coded against the one above it (the reference line), by vertical
// modes (a changing element within 3 columns of the reference one), pass mode and
// horizontal mode (two runs coded with the T.4 tables). The row is decoded in place: left
// of a0 the line buffer holds the new row, from a0 on still the reference row, so that the
// changing elements b1 and b2 are found by scanning the buffer from a0. A sentinel that is
// neither colour ends every scan at the row end.
#include "readers/ccitt_g4.h"

#include <cstring>

#include "readers/ccitt_bits.h"
#include "viewer/row_interface.h"

uint8_t ccitt_g4_line[ccitt_line_size];

namespace {

constexpr uint8_t sentinel = 2;

enum class Mode : uint8_t { vertical, horizontal, pass, end_of_data };

struct ModeCode {
    Mode mode;
    int8_t offset;   // a1 - b1 for the vertical modes
    uint8_t length;  // bits
};

// The mode codes, looked up by the next 7 bits.
struct ModeTable {
    ModeCode entry[128];
    constexpr ModeTable() : entry() {
        struct Code {
            const char* bits;
            Mode mode;
            int8_t offset;
        };
        const Code codes[] = {
            {"1", Mode::vertical, 0},        {"011", Mode::vertical, 1},     {"010", Mode::vertical, -1},
            {"000011", Mode::vertical, 2},   {"000010", Mode::vertical, -2}, {"0000011", Mode::vertical, 3},
            {"0000010", Mode::vertical, -3}, {"001", Mode::horizontal, 0},   {"0001", Mode::pass, 0},
            {"0000000", Mode::end_of_data, 0}, {"0000001", Mode::end_of_data, 0},
        };
        for (const Code& c : codes) {
            int value = 0, length = 0;
            for (const char* p = c.bits; *p; ++p, ++length) value = value << 1 | (*p == '1');
            for (int fill = 0; fill < 1 << (7 - length); ++fill)
                entry[value << (7 - length) | fill] = {c.mode, c.offset, uint8_t(length)};
        }
    }
};
constexpr ModeTable mode_table;

ModeCode read_mode(CcittBits& bits) {
    bits.top_up();
    if (bits.count >= 7) {
        ModeCode m = mode_table.entry[bits.peek(7)];
        bits.drop(m.length);
        return m;
    }
    // Near the end of the data: bit by bit, so that no byte past the code is asked for.
    uint32_t value = 0;
    for (uint8_t length = 1; length <= 7; ++length) {
        if (!bits.want(1)) return {Mode::end_of_data, 0, 0};
        value = value << 1 | uint32_t(bits.acc >> 63);
        bits.drop(1);
        ModeCode m = mode_table.entry[value << (7 - length)];
        if (m.length == length) return m;
    }
    return {Mode::end_of_data, 0, 0};
}

// First column from p on whose byte differs from `colour`, eight at a time.
inline uint32_t scan_not(const uint8_t* line, uint32_t p, uint8_t colour) {
    const uint64_t pattern = uint64_t(colour) * 0x0101010101010101ull;
    for (;;) {
        uint64_t word;
        std::memcpy(&word, line + p, 8);
        uint64_t diff = word ^ pattern;
        if (diff) return p + uint32_t(__builtin_ctzll(diff) >> 3);
        p += 8;
    }
}

// One run of the horizontal mode: make-up codes and a terminating code. False for any
// other code word.
bool read_run(CcittBits& bits, const CcittTree& tree, uint32_t& run) {
    run = 0;
    for (;;) {
        uint16_t value = bits.decode(tree);
        if (value > ccitt_longest_run) return false;
        run += value;
        if (run > 0xFFFFF) run = 0xFFFFF;  // cut at the row end anyway
        if (value < 64) return true;
    }
}

}  // namespace

void ccitt_g4_start_strip(uint16_t width) {
    std::memset(ccitt_g4_line, ccitt_white, width);
}

void ccitt_g4_strip(uint16_t fill_order, uint32_t rows_per_strip, uint16_t width, uint16_t height) {
    uint8_t* const line = ccitt_g4_line;
    const CcittTree* trees[2] = {&ccitt_tree(0), &ccitt_tree(1)};
    CcittBits bits;
    bits.start(fill_order);
    line[width] = sentinel;
    uint32_t rows_done = 0;
    for (;;) {
        int32_t a0 = -1;
        uint8_t c = ccitt_white;
        while (a0 < int32_t(width)) {
            const ModeCode m = read_mode(bits);
            const uint32_t start = a0 < 0 ? 0 : uint32_t(a0);
            if (m.mode == Mode::end_of_data) {
                stop_requested = 1;
                return;
            }
            if (m.mode == Mode::horizontal) {
                uint32_t runs[2];
                if (!read_run(bits, *trees[c == ccitt_black], runs[0]) ||
                    !read_run(bits, *trees[c != ccitt_black], runs[1])) {
                    stop_requested = 1;
                    return;
                }
                uint32_t at = start;
                for (uint32_t run : runs) {
                    uint32_t end = at + run < width ? at + run : width;
                    std::memset(line + at, c, end - at);
                    at = end;
                    c ^= 1;
                }
                a0 = int32_t(at);
                continue;
            }
            // b1: the first changing element right of a0 of the colour opposite to c.
            const uint8_t before = a0 < 0 ? ccitt_white : line[a0];
            uint32_t b1 = before == c ? scan_not(line, start + (a0 >= 0), c)
                                      : scan_not(line, scan_not(line, start + (a0 >= 0), uint8_t(c ^ 1)), c);
            if (b1 > width) b1 = width;
            if (m.mode == Mode::pass) {
                uint32_t b2 = b1 < width ? scan_not(line, b1, line[b1]) : width;
                std::memset(line + start, c, b2 - start);
                a0 = int32_t(b2);
                continue;
            }
            int32_t a1 = int32_t(b1) + m.offset;
            if (a1 < int32_t(start)) a1 = int32_t(start);
            if (a1 > int32_t(width)) a1 = int32_t(width);
            std::memset(line + start, c, uint32_t(a1) - start);
            a0 = a1;
            c ^= 1;
        }
        std::memcpy(row_buffer, line, width);
        put_image_row();
        ++rows_done;
        if (row_y >= height || rows_done >= rows_per_strip || stop_requested || image_done) return;
    }
}
