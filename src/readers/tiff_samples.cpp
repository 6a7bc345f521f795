/*
 * Brings a strip's row bytes from the buffered input into row_buffer, one byte per sample.
 * read_input_bytes copies runs straight out of the input buffer. When that buffer is empty it
 * takes one byte through next_byte_value, which refills it or meets the end, and after the end the
 * rest reads as zero. unpack_samples reads a row's packed bytes into packed, and unpack_row_bytes
 * then spreads them out.
 */
#include "readers/tiff_samples.h"

#include <cstring>

#include "readers/buffered_file.h"
#include "viewer/row_interface.h"

namespace {

uint8_t packed[row_buffer_size];

// Eight pixels of a 1-bit byte, as the eight bytes of a word in memory order.
struct BitSpread {
    uint64_t msb_first[256];
    uint64_t lsb_first[256];
    constexpr BitSpread() : msb_first(), lsb_first() {
        for (int b = 0; b < 256; ++b)
            for (int i = 0; i < 8; ++i) {
                // Pixel i goes to bits 8i to 8i+7 of the value, so b = 0xA0 sets bytes 0 and 2 in
                // msb_first and bytes 5 and 7 in lsb_first.
                msb_first[b] |= uint64_t((b >> (7 - i)) & 1) << (8 * i);
                lsb_first[b] |= uint64_t((b >> i) & 1) << (8 * i);
            }
    }
};
constexpr BitSpread bit_spread;

}  // namespace

void read_input_bytes(uint8_t* dst, uint32_t n) {
    BufferedFile& f = input_file;
    while (n > 0) {
        if (f.buffer_pos >= f.buffer_count) {
            // One byte through the refilling reader: it meets the end of the data.
            *dst++ = next_byte_value();
            --n;
            // Once the end or an error is met, the rest of dst is zero-filled at once instead of
            // being asked for byte by byte.
            if (at_eof || io_error) {
                std::memset(dst, 0, n);
                return;
            }
            continue;
        }
        uint32_t take = uint32_t(f.buffer_count - f.buffer_pos);
        if (take > n) take = n;
        std::memcpy(dst, f.buffer + f.buffer_pos, take);
        f.buffer_pos = uint16_t(f.buffer_pos + take);
        dst += take;
        n -= take;
    }
}

void skip_input_bytes(uint32_t n) {
    BufferedFile& f = input_file;
    const uint32_t in_buffer = uint32_t(f.buffer_count - f.buffer_pos);
    if (n <= in_buffer) {
        f.buffer_pos = uint16_t(f.buffer_pos + n);
        return;
    }
    uint32_t position = 0;
    uint16_t status = 0;
    if (f.file_size != 0xFFFFFFFF && !at_eof && !io_error) {
        tell_input(position, status);
        // Comparing against file_size - position keeps position + n from overflowing; with
        // position 100 and file_size 1000, n = 950 fails and the bytes are read and dropped
        // instead.
        if (status == 0 && position <= f.file_size && n <= f.file_size - position) {
            seek_input(position + n, status);
            if (status == 0) return;
        }
    }
    static uint8_t scratch[4096];
    while (n > 0) {
        const uint32_t take = n < sizeof scratch ? n : uint32_t(sizeof scratch);
        read_input_bytes(scratch, take);
        n -= take;
    }
}

void unpack_row_bytes(const uint8_t* bytes, uint16_t fill_order, uint16_t bits, uint16_t count) {
    if (bits == 8) {
        std::memcpy(row_buffer, bytes, count);
        return;
    }
    if (bits == 1) {
        const uint64_t* spread = fill_order == 1 ? bit_spread.msb_first : bit_spread.lsb_first;
        const uint16_t whole = uint16_t(count / 8);
        for (uint16_t k = 0; k < whole; ++k) std::memcpy(row_buffer + 8 * k, &spread[bytes[k]], 8);
        uint64_t last = spread[bytes[whole]];
        std::memcpy(row_buffer + 8 * whole, &last, count % 8);
        return;
    }
    const uint32_t mask = (1u << bits) - 1;
    uint32_t acc = 0;
    uint32_t have = 0;
    const uint8_t* next = bytes;
    if (fill_order == 1) {
        for (uint16_t i = 0; i < count; ++i) {
            // Each new byte enters at the bottom of acc, and each sample is taken just below the
            // bits already used; with bits = 4, byte 0xAB gives 0xA, then 0xB.
            if (have < bits) {
                acc = acc << 8 | *next++;
                have += 8;
            }
            have -= bits;
            row_buffer[i] = uint8_t((acc >> have) & mask);
        }
    } else {
        for (uint16_t i = 0; i < count; ++i) {
            if (have < bits) {
                // Each new byte goes above the bits left over, and each sample comes from the
                // bottom of acc; with bits = 2, byte 0xE4 gives 0, 1, 2, 3.
                acc |= uint32_t(*next++) << have;
                have += 8;
            }
            row_buffer[i] = uint8_t(acc & mask);
            acc >>= bits;
            have -= bits;
        }
    }
}

void unpack_samples(uint16_t fill_order, uint16_t bits, uint16_t count) {
    // This rounds up to whole bytes: 5 samples of 4 bits make 20 bits, which is 3 bytes.
    const uint32_t bytes = (uint32_t(bits) * count + 7) / 8;
    // 8-bit samples need no unpacking, so they are read straight into row_buffer.
    if (bits == 8) {
        read_input_bytes(row_buffer, bytes);
        return;
    }
    read_input_bytes(packed, bytes);
    unpack_row_bytes(packed, fill_order, bits, count);
}
