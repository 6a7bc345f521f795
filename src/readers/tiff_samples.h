// Samples of 1 to 8 bits packed in the bytes of a row, one byte each in row_buffer.
#pragma once
#include <cstdint>

// Reads `count` samples of `bits` bits from the input, starting at a byte boundary, into
// row_buffer[0 .. count - 1]; the bits left in the row's last byte are dropped. Fill order
// 1 takes each sample from the top of the byte down (a sample split between bytes has its
// high part first), any other from the bottom up (low part first). Missing data read as 0.
void unpack_samples(uint16_t fill_order, uint16_t bits, uint16_t count);
// The same from the row's bytes in memory.
void unpack_row_bytes(const uint8_t* bytes, uint16_t fill_order, uint16_t bits, uint16_t count);
// Copies n bytes from the input; past the end of the data the rest are 0.
void read_input_bytes(uint8_t* dst, uint32_t n);
// Passes over n bytes of the input as read_input_bytes would, by a seek where they are not
// all in the buffer (data that end early are read, so the end is met as before).
void skip_input_bytes(uint32_t n);
