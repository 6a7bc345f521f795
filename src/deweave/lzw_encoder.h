// GIF LZW encoding of the rows of one image, read back from the temporary file in display order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "deweave/byte_streams.h"
#include "deweave/temp_file.h"

namespace deweave {

// The encoder writes, in order: the minimum code size byte, the data sub-blocks, the terminator.
void lzw_encode_start(OutputStream& out, unsigned bits);
void lzw_encode_pixels(const uint8_t* pixels, size_t n);
void lzw_encode_finish();

// Reads the stored rows of an interlaced image back top to bottom and encodes them. Rows that the file
// never delivered (its data ended early) read as colour index 0.
void encode_from_temp(OutputStream& out, TempFile& temp, uint16_t width, uint16_t height, unsigned bits);

}  // namespace deweave
