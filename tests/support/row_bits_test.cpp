/*
 * Tests packing of row_buffer. pack_row_bits(n) turns 8n one-byte pixels into n bytes, taking bit
 * 0 of each pixel with the first pixel in the high bit. unpack_row_bits(n) reverses this in place.
 * The file also checks the overlap direction of copy_bytes and copy_bytes_backward, and the count
 * of fill_bytes.
 */
#include <gtest/gtest.h>

#include "support/memory_copy.h"
#include "viewer/row_interface.h"

namespace {

TEST(RowBits, PackTakesBitZeroFirstPixelHighest) {
    const uint8_t pixels[16] = {1, 0, 0, 0, 0, 0, 0, 1, 0xFF, 0xFE, 3, 2, 1, 0, 1, 0};
    for (int i = 0; i < 16; ++i) row_buffer[i] = pixels[i];
    pack_row_bits(2);
    // Pixels 1,0,0,0,0,0,0,1 pack to 10000001b = 81h. Pixels FFh,FEh,3,2,1,0,1,0 contribute bits
    // 1,0,1,0,1,0,1,0, which is AAh, so only bit 0 of each pixel counts.
    EXPECT_EQ(row_buffer[0], 0x81);
    EXPECT_EQ(row_buffer[1], 0b10101010);
}

TEST(RowBits, UnpackRestoresPixelsInPlace) {
    row_buffer[0] = 0x81;
    row_buffer[1] = 0x3C;
    unpack_row_bits(2);
    const uint8_t expected[16] = {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(row_buffer[i], expected[i]) << i;
}

TEST(RowBits, RoundTripOverAWholeRow) {
    const uint16_t bytes = row_buffer_size / 8;
    // The pattern spreads set and clear pixels irregularly across the whole row, so any misplaced
    // bit would show after the round trip.
    for (uint16_t i = 0; i < bytes * 8; ++i) row_buffer[i] = uint8_t((i * 7 + i / 3) % 5 == 0);
    uint8_t original[row_buffer_size];
    for (uint16_t i = 0; i < bytes * 8; ++i) original[i] = row_buffer[i];
    pack_row_bits(bytes);
    unpack_row_bits(bytes);
    for (uint16_t i = 0; i < bytes * 8; ++i) ASSERT_EQ(row_buffer[i], original[i]) << i;
}

TEST(CopyBytes, ForwardAndBackwardHandleOverlapInTheirDirection) {
    uint8_t data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Copying lowest byte first from data+2 to data+1 reads each byte before it is overwritten.
    // Values 2 to 6 land at indexes 1 to 5, and data[6] keeps 6.
    copy_bytes(data + 2, data + 1, 5);  // dst below src
    const uint8_t forward[10] = {0, 2, 3, 4, 5, 6, 6, 7, 8, 9};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(data[i], forward[i]) << i;

    uint8_t more[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Copying highest byte first from more+1 to more+3 moves values 1 to 5 to indexes 3 to 7
    // without clobbering the source.
    copy_bytes_backward(more + 1, more + 3, 5);  // dst above src
    const uint8_t backward[10] = {0, 1, 2, 1, 2, 3, 4, 5, 8, 9};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(more[i], backward[i]) << i;

    // Exactly four bytes are filled: index 3 becomes AAh, and index 4 keeps the 2 left by the
    // backward copy.
    fill_bytes(more, 4, 0xAA);
    EXPECT_EQ(more[3], 0xAA);
    EXPECT_EQ(more[4], 2);
}

}  // namespace
