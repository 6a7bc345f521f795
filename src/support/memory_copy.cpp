/*
 * Byte loops for copying and filling, plus in-place packing of monochrome rows in row_buffer: pack
 * keeps bit 0 of each pixel byte, eight to a byte with the first pixel in bit 7, and unpack
 * reverses it.
 */
#include "support/memory_copy.h"

#include "viewer/row_interface.h"

void copy_bytes(const void* src, void* dst, uint16_t count) {
    const auto* from = static_cast<const uint8_t*>(src);
    auto* to = static_cast<uint8_t*>(dst);
    for (uint16_t i = 0; i < count; ++i) to[i] = from[i];
}

void copy_bytes_backward(const void* src, void* dst, uint16_t count) {
    const auto* from = static_cast<const uint8_t*>(src);
    auto* to = static_cast<uint8_t*>(dst);
    for (uint16_t i = count; i > 0; --i) to[i - 1] = from[i - 1];
}

void fill_bytes(void* dst, uint16_t count, uint8_t value) {
    auto* to = static_cast<uint8_t*>(dst);
    for (uint16_t i = 0; i < count; ++i) to[i] = value;
}

void pack_row_bits(uint16_t n) {
    for (uint16_t k = 0; k < n; ++k) {
        uint8_t packed = 0;
        // Shifting left each time puts the first of the eight pixels in bit 7.
        for (int bit = 0; bit < 8; ++bit) packed = uint8_t(packed << 1 | (row_buffer[8 * k + bit] & 1));
        // Packed byte k lands at or below pixel byte 8k, which has already been read, so working
        // forwards overwrites nothing still needed.
        row_buffer[k] = packed;
    }
}

void unpack_row_bits(uint16_t n) {
    // From the end backwards, so that no packed byte is overwritten before it is read.
    for (uint16_t k = n; k > 0; --k) {
        uint8_t packed = row_buffer[k - 1];
        for (int bit = 7; bit >= 0; --bit) row_buffer[8 * (k - 1) + (7 - bit)] = (packed >> bit) & 1;
    }
}
