// GIF LZW decoding of one image's data into the temporary file, rows in the order the file stores them.
#pragma once

#include <cstdint>

#include "deweave/byte_streams.h"
#include "deweave/temp_file.h"

namespace deweave {

// What the image descriptor says about the data that follow it.
struct ImageShape {
    uint16_t width = 0;
    uint16_t height = 0;
    unsigned bits = 8;           // bits per pixel of the colour table in force, 1..8
    unsigned min_code_size = 8;  // the LZW minimum code size byte of the file
};

enum DecodeResult {
    kDecodeDone = 0,
    kDecodeFailed = 1,      // damaged or cut-off data
    kDecodeTempFailed = 3,  // the temporary file could not be written
};

// Decodes the data sub-blocks that follow the minimum code size byte and appends every complete row to
// `temp`. Stops at the end code or once `height` rows are out, then skips the image's remaining sub-blocks
// up to and including the terminator.
DecodeResult decode_to_temp(InputStream& in, TempFile& temp, const ImageShape& shape);

}  // namespace deweave
