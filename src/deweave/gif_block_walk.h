// The walk over a GIF file's blocks: everything is copied to the output byte for byte, except interlaced
// images, which go through the temporary file and come out in sequential row order.
#pragma once

#include <cstddef>
#include <string>

#include "deweave/byte_streams.h"

namespace deweave {

struct Conversion {
    InputStream* in = nullptr;
    OutputStream* out = nullptr;
    bool convert_interlaced = true;  // false (option -n): every image is copied unchanged
    unsigned screen_bits = 1;        // bits per pixel from the logical screen descriptor
    std::string output_folder;       // where the temporary file may go when the current folder is closed
};

// Results of convert_gif; the utility's exit status is 20 + the result.
enum ConvertResult {
    kConvertDone = 0,
    kConvertNotGif = 1,
    kConvertCutShort = 2,     // the input ends in the screen descriptor, its colour table or between blocks
    kConvertBadImage = 11,    // cut off inside an extension or image header, or image data that do not decode
    kConvertCutColours = 12,  // the input ends inside a local colour table
    kConvertTempFailed = 13,  // the temporary file cannot be made or written
};

// Copies n bytes; the last byte, or -1 when the input ended first (what there was is copied).
int copy_input_bytes(Conversion& job, size_t n);
// Copies data sub-blocks up to and including the terminator; -1 when the input ends first.
int copy_sub_blocks(Conversion& job);
// The whole file, from the signature to the trailer.
ConvertResult convert_gif(Conversion& job);

}  // namespace deweave
