#include "readers/packbits_row.h"

#include <cstring>

#include "readers/buffered_file.h"
#include "readers/ccitt_bits.h"
#include "readers/tiff_samples.h"
#include "viewer/row_interface.h"

namespace {

uint8_t packed_row[row_buffer_size];

}  // namespace

namespace {

// Passes over runs of a row nobody keeps straight in the input buffer while it holds a whole
// run (a control byte and up to 128 literals), as the reading loop would; the row's bytes
// passed over so far are returned. The bytes read one by one there are the last_byte.
uint16_t skip_buffered_runs(uint16_t wanted, const uint8_t* order) {
    BufferedFile& f = input_file;
    const uint8_t* buffer = f.buffer;
    uint32_t pos = f.buffer_pos;
    const uint32_t count = f.buffer_count;
    uint16_t done = 0;
    int last = -1;
    while (done < wanted && count > pos + 129) {
        last = buffer[pos];
        const uint8_t n = order[last];
        const uint16_t left = uint16_t(wanted - done);
        if (n < 128) {
            const uint16_t take = n + 1u < left ? uint16_t(n + 1) : left;
            pos += 1 + take;
            done = uint16_t(done + take);
        } else if (n > 128) {
            last = buffer[pos + 1];
            const uint16_t repeat = uint16_t(257 - n) < left ? uint16_t(257 - n) : left;
            pos += 2;
            done = uint16_t(done + repeat);
        } else {
            pos += 1;
        }
    }
    f.buffer_pos = uint16_t(pos);
    if (last >= 0) *f.last_byte = uint8_t(last);
    return done;
}

}  // namespace

void packbits_bytes(uint8_t* dst, uint16_t wanted, const uint8_t* order) {
    const bool reorder = order != fill_order_table(1);
    uint16_t done = 0;
    while (done < wanted) {
        if (dst == nullptr && input_file.buffer_count > input_file.buffer_pos + 129u && !at_eof &&
            !io_error) {
            done = uint16_t(done + skip_buffered_runs(uint16_t(wanted - done), order));
            continue;
        }
        const uint8_t n = order[next_byte_value()];
        if (at_eof || io_error) break;
        if (n < 128) {
            uint16_t take = uint16_t(n + 1);
            if (take > wanted - done) take = uint16_t(wanted - done);
            if (dst == nullptr) {
                skip_input_bytes(take);
            } else {
                read_input_bytes(dst + done, take);
                if (reorder)
                    for (uint16_t k = 0; k < take; ++k) dst[done + k] = order[dst[done + k]];
            }
            done = uint16_t(done + take);
        } else if (n > 128) {
            const uint8_t value = order[next_byte_value()];
            uint16_t repeat = uint16_t(257 - n);
            if (repeat > wanted - done) repeat = uint16_t(wanted - done);
            if (dst != nullptr) std::memset(dst + done, value, repeat);
            done = uint16_t(done + repeat);
        }
    }
    // Data that end early leave the rest of the row as 0.
    if (dst != nullptr && done < wanted) std::memset(dst + done, 0, wanted - done);
}

void packbits_row(uint16_t width) {
    const uint16_t bytes = uint16_t((width + 7) / 8);
    packbits_bytes(packed_row, bytes, fill_order_table(1));
    unpack_row_bytes(packed_row, 1, 1, width);
}
