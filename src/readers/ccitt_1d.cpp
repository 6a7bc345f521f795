// Modified Huffman and Group 3 one-dimensional rows: white and black runs in turn, each
// made of make-up codes and one terminating code. row_buffer is not cleared between rows:
// a row that ends short keeps, beyond its last run, what the row before left there. A
// strip's first row starts from white, not from whatever was drawn before it.
#include "readers/ccitt_1d.h"

#include <cstring>

#include "readers/ccitt_bits.h"
#include "viewer/row_interface.h"

namespace {

// What ended a row: its end code; a fault after all its pixels were decoded (the row is
// shown, the strip ends); a fault before (the strip ends here).
enum class RowEnd : uint8_t { complete, last_row, strip_over };

RowEnd fault(uint32_t x, uint16_t width) { return x >= width ? RowEnd::last_row : RowEnd::strip_over; }

// Some writers end a row with a make-up code and no terminating code before the EOL; the
// run is drawn all the same (it was checked against the row limit when it was added).
void end_pending_run(uint32_t& x, uint32_t& run, int black) {
    ccitt_fill(row_buffer + x, black ? ccitt_black : ccitt_white, run);
    x += run;
    run = 0;
}

// Eleven zeros begin an EOL (fill bits before it add more); no run's code holds as many.
bool at_eol(CcittBits& bits) { return bits.want(11) && bits.peek(11) == 0; }

// Runs beyond the width (Group 3 rows end at their EOL, not at the width) are written
// while they stay below ccitt_row_limit; the pipeline shows the first `width` pixels.
// Rows without EOLs (`rows_end_at_width`) end at the width instead, without the byte
// alignment of modified Huffman, and an EOL that follows one all the same is its end.
RowEnd decode_row(CcittBits& bits, CcittMode mode, uint16_t width, bool rows_end_at_width) {
    const CcittTree* trees[2] = {&ccitt_tree(0), &ccitt_tree(1)};
    uint32_t x = 0;
    uint32_t run = 0;
    int black = 0;
    for (;;) {
        const uint16_t value = bits.decode(*trees[black]);
        if (value < 64) {
            run += value;
            if (x + run >= ccitt_row_limit) return fault(x, width);
            ccitt_fill(row_buffer + x, black ? ccitt_black : ccitt_white, run);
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
            end_pending_run(x, run, black);
            return RowEnd::complete;
        } else if (value == ccitt_value::fill) {
            end_pending_run(x, run, black);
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

void ccitt_1d_strip(CcittMode mode, uint16_t fill_order, uint32_t rows_per_strip, uint16_t width,
                    uint16_t height) {
    CcittBits bits;
    bits.start(fill_order);
    ccitt_fill(row_buffer, ccitt_white, width < ccitt_row_limit ? width : ccitt_row_limit);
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
        RowEnd end = decode_row(bits, mode, width, rows_end_at_width);
        if (end == RowEnd::strip_over) return;
        put_image_row();
        ++rows_done;
        if (end == RowEnd::last_row) return;
        if (row_y >= height || rows_done >= rows_per_strip || stop_requested || image_done) return;
    }
}
