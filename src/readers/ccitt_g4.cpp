// Group 4: each row is coded against the one above it (the reference line), by vertical
// modes (a changing element within 3 columns of the reference one), pass mode and
// horizontal mode (two runs coded with the T.4 tables). Each row is decoded into the list
// of columns where it changes colour, so that b1 and b2 are found by stepping through the
// reference row's list instead of scanning pixels; the list also keeps changes of zero
// length (a run of 0 written by some coders), which a row of pixels cannot show but which
// the next row's codes count on. Pixels are drawn from the list only for the rows the
// pipeline shows.
#include "readers/ccitt_g4.h"

#include <cstring>
#include <utility>

#include "readers/ccitt_bits.h"
#include "viewer/row_interface.h"

namespace {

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
            {"1", Mode::vertical, 0},          {"011", Mode::vertical, 1},
            {"010", Mode::vertical, -1},       {"000011", Mode::vertical, 2},
            {"000010", Mode::vertical, -2},    {"0000011", Mode::vertical, 3},
            {"0000010", Mode::vertical, -3},   {"001", Mode::horizontal, 0},
            {"0001", Mode::pass, 0},           {"0000000", Mode::end_of_data, 0},
            {"0000001", Mode::end_of_data, 0},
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
    // V0, a single 1 bit, is the code most rows are made of.
    if (bits.count >= 1 && int64_t(bits.acc) < 0) {
        bits.acc <<= 1;
        bits.count -= 1;
        return {Mode::vertical, 0, 1};
    }
    if (bits.count >= 7) {
        ModeCode m = mode_table.entry[bits.peek(7)];
        bits.acc <<= m.length;  // at most 7 bits
        bits.count -= m.length;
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

// One run of the horizontal mode: make-up codes and a terminating code. False for any
// other code word.
bool read_run(CcittBits& bits, const CcittTree& tree, uint32_t& run) {
    // Most runs are one terminating code that the first bits tell.
    bits.top_up();
    if (bits.count >= 13) {
        const CcittLookup& first = tree.first_bits[bits.acc >> (64 - ccitt_lookup_bits)];
        if (first.target >= ccitt_leaf && first.target < ccitt_leaf + 64) {
            bits.acc <<= first.used;
            bits.count -= first.used;
            run = uint32_t(first.target - ccitt_leaf);
            return true;
        }
    }
    run = 0;
    for (;;) {
        uint16_t value = bits.decode(tree);
        if (value > ccitt_longest_run) return false;
        run += value;
        if (run > 0xFFFFF) run = 0xFFFFF;  // cut at the row end anyway
        if (value < 64) return true;
    }
}

// The changing elements of the reference row and of the row being decoded, in column
// order, each list ended by the row end repeated (b1 and b2 then stop there).
constexpr uint32_t changes_capacity = 4 * 7212;
constexpr uint32_t end_marks = 3;
uint16_t change_lists[2][changes_capacity + end_marks];
uint16_t* reference_changes = change_lists[0];
uint16_t* row_changes = change_lists[1];

// Moves pb to the reference row's first change right of a0 (a0 left of the row end: the
// end marks stop it).
inline void skip_changes_to(const uint16_t* ref, uint32_t& pb, int32_t a0) {
    while (int32_t(ref[pb]) <= a0) ++pb;
}

// The row's pixels: white up to its first change, then the two colours in turn.
void draw_changes(const uint16_t* changes, uint32_t n, uint16_t width) {
    uint32_t x = 0;
    uint8_t colour = ccitt_white;
    for (uint32_t k = 0; k < n; ++k) {
        fill_bytes(row_buffer + x, colour, changes[k] - x);
        x = changes[k];
        colour ^= 1;
    }
    fill_bytes(row_buffer + x, colour, width - x);
}

void end_list(uint16_t* list, uint32_t n, uint16_t width) {
    for (uint32_t k = 0; k < end_marks; ++k) list[n + k] = width;
}

}  // namespace

void ccitt_g4_start_strip(uint16_t width) {
    end_list(reference_changes, 0, width);
}

void ccitt_g4_strip(uint16_t fill_order, uint32_t rows_per_strip, uint16_t width, uint16_t height) {
    const CcittTree* trees[2] = {&ccitt_tree(0), &ccitt_tree(1)};
    CcittBits bits;
    bits.start(fill_order);
    uint32_t rows_done = 0;
    for (;;) {
        int32_t a0 = -1;
        uint8_t c = ccitt_white;
        // ref[pb] is the reference row's first change right of a0; a0 only moves right.
        const uint16_t* ref = reference_changes;
        uint16_t* const changes = row_changes;
        uint32_t pb = 0;
        uint32_t n = 0;
        while (a0 < int32_t(width)) {
            const ModeCode m = read_mode(bits);
            if (n + 2 > changes_capacity) {
                stop_requested = 1;
                return;
            }
            // b1: the first changing element right of a0 of the colour opposite to c. Changes
            // to black stand at even places of the list (the row starts white).
            const uint32_t b1_at = pb + ((pb ^ c ^ 1u) & 1u);
            const int32_t b1 = int32_t(ref[b1_at]);
            if (m.mode == Mode::vertical) {
                // The most common codes. b1 is right of a0, so only a code to its left can
                // fall on or before a0: a1 is then kept at a0 (and at 0).
                int32_t a1 = b1 + m.offset;
                if (a1 <= a0) a1 = a0 < 0 ? 0 : a0;
                if (a1 > int32_t(width)) a1 = int32_t(width);
                changes[n++] = uint16_t(a1);
                a0 = a1;
                c ^= 1;
                if (a1 >= b1) pb = b1_at + 1;  // b1 is not right of a0
            } else if (m.mode == Mode::pass) {
                a0 = int32_t(ref[b1_at + 1]);
                pb = b1_at + 2;  // the changes up to b2 are not right of a0
            } else if (m.mode == Mode::horizontal) {
                uint32_t runs[2];
                if (!read_run(bits, *trees[c == ccitt_black], runs[0]) ||
                    !read_run(bits, *trees[c != ccitt_black], runs[1])) {
                    stop_requested = 1;
                    return;
                }
                uint32_t at = a0 < 0 ? 0 : uint32_t(a0);
                for (uint32_t run : runs) {
                    uint32_t end = at + run < width ? at + run : width;
                    changes[n++] = uint16_t(end);
                    at = end;
                    c ^= 1;
                }
                a0 = int32_t(at);
            } else {
                stop_requested = 1;
                return;
            }
            if (a0 < int32_t(width)) skip_changes_to(ref, pb, a0);
        }
        end_list(changes, n, width);
        std::swap(reference_changes, row_changes);
        if (row_wanted()) {
            draw_changes(changes, n, width);
            put_image_row();
        } else {
            pass_image_row();
        }
        ++rows_done;
        if (row_y >= height || rows_done >= rows_per_strip || stop_requested || image_done) return;
    }
}
