// Helpers for the deweave tests: GIF files written and read with giflib, a scratch folder, the program run
// as a child process, and a walk over a GIF file's blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/scratch_directory.h"
#include "deweave/gif_block_walk.h"

namespace deweave_test {

using Bytes = std::vector<uint8_t>;

Bytes read_file(const std::string& path);
void write_file(const std::string& path, const Bytes& bytes);
bool file_exists(const std::string& path);
std::string shared_dir();  // the folder of third-party pictures; empty when it is not there

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
using ScratchDir = ScratchDirectory;

// One image for a generated file: pixels top to bottom, `bits` per pixel in a local colour table when
// `local_table`, otherwise the global table's bits.
struct TestImage {
    int width = 1;
    int height = 1;
    int left = 0;
    int top = 0;
    bool interlaced = true;
    bool local_table = false;
    int bits = 8;
    std::vector<uint8_t> pixels;
};

// A whole file written by giflib: a global table of 2^screen_bits colours, a comment, the images.
Bytes make_gif(int screen_bits, const std::vector<TestImage>& images);
// Pixels from a fixed pseudo-random sequence, each below 2^bits; `runs` > 1 repeats each value that often.
std::vector<uint8_t> test_pixels(size_t count, int bits, uint32_t seed, int runs = 1);

// Every image of a file as giflib decodes it (rows top to bottom), each pixel limited to the bits of the
// colour table in force. False when giflib refuses the file.
struct DecodedImage {
    int left, top, width, height;
    bool interlaced;
    std::vector<uint8_t> pixels;
};
bool giflib_decode(const std::string& path, std::vector<DecodedImage>& images);

// The structure of a GIF file as its blocks give it.
struct ImageBlocks {
    bool interlaced = false;
    int min_code_size = 0;
    std::vector<int> sub_block_sizes;  // data sub-blocks, terminator excluded
    Bytes data;                        // the data bytes joined
};
bool walk_gif(const Bytes& file, std::vector<ImageBlocks>& images, size_t* trailer_offset = nullptr);

// The codes of one image's data with the clear codes' positions, following the code width as a decoder
// does. `table_size_at_clear` holds next_code when each clear after the first came.
struct CodeStream {
    std::vector<unsigned> codes;
    std::vector<unsigned> widths;
    std::vector<unsigned> table_size_at_clear;
};
CodeStream read_codes(const ImageBlocks& image);

struct RunResult {
    bool exited = false;
    int status = -1;  // exit status, or the signal number when !exited
    std::string out;
    std::string err;
};
// Runs the built program in `cwd` with `args`, feeding `input` to its standard input (closed afterwards).
RunResult run_deweave(const std::string& cwd, const std::vector<std::string>& args,
                      const std::string& input = "");
// The conversion called directly on two files (the output is created or emptied).
deweave::ConvertResult convert_in_process(const std::string& input, const std::string& output,
                                          bool convert_interlaced = true);
// The title line the program writes first on the standard error stream; removed from `err`.
std::string without_title(const std::string& err);

}  // namespace deweave_test
