// Modified Huffman and Group 3 one-dimensional rows: white and black runs in turn, each
// made of make-up codes and one terminating code. row_buffer is not cleared between rows:
// a row that ends short keeps, beyond its last run, what the row before left there. A
// strip's first row starts from white, not from whatever was drawn before it.
// The runs of a row the pipeline does not show are noted instead of drawn; they are drawn
// only when a shown or short row would build on them, or the strip ends.
#include "readers/ccitt_1d.h"

#include <cstring>
#include <utility>

#include "readers/ccitt_bits.h"
#include "viewer/row_interface.h"

namespace {

// What ended a row: its end code; a fault after all its pixels were decoded (the row is
// shown, the strip ends); a fault before (the strip ends here).
enum class RowEnd : uint8_t { complete, last_row, strip_over };

RowEnd fault(uint32_t x, uint16_t width) { return x >= width ? RowEnd::last_row : RowEnd::strip_over; }

// The runs of a row, from column 0 on: each run's end, with 8000h for a white run (runs
// of 0 are left out).
struct NotedRuns {
    uint16_t run[ccitt_row_limit];
    uint32_t count = 0;

    void draw() {
        uint32_t x = 0;
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t end = run[k] & 0x7FFFu;
            fill_bytes(row_buffer + x, uint8_t(run[k] >> 15), end - x);
            x = end;
        }
        count = 0;
    }
};
static_assert(ccitt_white == 1 && ccitt_black == 0 && ccitt_row_limit < 0x8000);
NotedRuns noted[2];
NotedRuns* undrawn = &noted[0];  // the last row not drawn that covered the width
NotedRuns* current = &noted[1];  // the row being decoded, when it is not shown

// Draws the run at x (x + run stays below ccitt_row_limit), or notes it at `out`.
template <bool Draw>
inline void put_run(uint16_t*& out, uint32_t x, int black, uint32_t run) {
    if (Draw) {
        fill_bytes(row_buffer + x, black ? ccitt_black : ccitt_white, run);
    } else if (run != 0) {
        *out++ = uint16_t((x + run) | (black ? 0u : 0x8000u));
    }
}

// Some writers end a row with a make-up code and no terminating code before the EOL; the
// run is drawn all the same (it was checked against the row limit when it was added).
template <bool Draw>
void end_pending_run(uint16_t*& out, uint32_t& x, uint32_t& run, int black) {
    put_run<Draw>(out, x, black, run);
    x += run;
    run = 0;
}

// Eleven zeros begin an EOL (fill bits before it add more); no run's code holds as many.
bool at_eol(CcittBits& bits) { return bits.want(11) && bits.peek(11) == 0; }

// Runs beyond the width (Group 3 rows end at their EOL, not at the width) are written
// while they stay below ccitt_row_limit; the pipeline shows the first `width` pixels.
// Rows without EOLs (`rows_end_at_width`) end at the width instead, without the byte
// alignment of modified Huffman, and an EOL that follows one all the same is its end.
// Unless drawn, the row's runs are noted from `out` on. x ends as the columns it covered.
template <bool Draw>
RowEnd decode_row(CcittBits& bits, CcittMode mode, uint16_t width, bool rows_end_at_width, uint16_t*& out,
                  uint32_t& x) {
    const CcittTree* trees[2] = {&ccitt_tree(0), &ccitt_tree(1)};
    x = 0;
    uint32_t run = 0;
    int black = 0;
    for (;;) {
        const uint16_t value = bits.decode(*trees[black]);
        if (value < 64) {
            run += value;
            if (x + run >= ccitt_row_limit) return fault(x, width);
            put_run<Draw>(out, x, black, run);
            x += run;
            run = 0;
            black ^= 1;
            if (x >= width && mode == CcittMode::modified_huffman) return RowEnd::complete;
            if (x >= width && rows_end_at_width) {
                if (at_eol(bits) && !bits.skip_to_one()) return RowEnd::last_row;
                return RowEnd::complete;
            }
        } else if (value <= ccitt_longest_run) {
            run += value;
            if (x + run >= ccitt_row_limit) return fault(x, width);
        } else if (value == ccitt_value::eol) {
            end_pending_run<Draw>(out, x, run, black);
            return RowEnd::complete;
        } else if (value == ccitt_value::fill) {
            end_pending_run<Draw>(out, x, run, black);
            // Zeros up to the one that closes the EOL; data that end inside them end the
            // strip, keeping a row whose pixels are all there.
            return bits.skip_to_one() ? RowEnd::complete : fault(x, width);
        } else {
            // A bit string that starts no code word (or the end of the data): nothing
            // after it in this strip can be trusted.
            return fault(x, width);
        }
    }
}

}  // namespace

namespace {

void decode_strip(CcittMode mode, uint16_t fill_order, uint32_t rows_per_strip, uint16_t width, uint16_t height) {
    CcittBits bits;
    bits.start(fill_order);
    fill_bytes(row_buffer, ccitt_white, width < ccitt_row_limit ? width : ccitt_row_limit);
    // Group 3 data begin with an EOL (after any fill bits), and their rows end at EOLs.
    // Some writers leave all EOLs out: a strip that does not begin with one is read with
    // rows that end at the width, as readers of such files do, rather than run together.
    bool rows_end_at_width = false;
    if (mode == CcittMode::group3) {
        if (at_eol(bits))
            bits.skip_to_one();
        else
            rows_end_at_width = true;
    }
    uint32_t rows_done = 0;
    for (;;) {
        if (mode == CcittMode::modified_huffman) bits.align();
        const bool shown = row_wanted();
        if (shown) undrawn->draw();
        uint16_t* out = current->run;
        uint32_t x = 0;
        const RowEnd end = shown ? decode_row<true>(bits, mode, width, rows_end_at_width, out, x)
                                 : decode_row<false>(bits, mode, width, rows_end_at_width, out, x);
        if (!shown) {
            current->count = uint32_t(out - current->run);
            // A row that covers the width hides the undrawn one before it; a shorter one
            // shows part of it.
            if (x >= width) {
                std::swap(undrawn, current);
            } else {
                undrawn->draw();
                current->draw();
            }
        }
        if (end == RowEnd::strip_over) return;
        if (shown)
            put_image_row();
        else
            pass_image_row();
        ++rows_done;
        if (end == RowEnd::last_row) return;
        if (row_y >= height || rows_done >= rows_per_strip || stop_requested || image_done) return;
    }
}

}  // namespace

void ccitt_1d_strip(CcittMode mode, uint16_t fill_order, uint32_t rows_per_strip, uint16_t width,
                    uint16_t height) {
    decode_strip(mode, fill_order, rows_per_strip, width, height);
    // row_buffer ends as if every row had been drawn.
    undrawn->draw();
}
