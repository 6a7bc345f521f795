// The utility's conversion, in process, from a host file to a host file in the fuzz folder
// (where its temporary file is made too). When it succeeds on a file giflib reads, giflib
// must read the same images from the result, none of them interlaced.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <memory>

#include "deweave/gif_block_walk.h"
#include "deweave_test_support.h"
#include "fuzz_entries.h"
#include "fuzz_machine.h"

namespace {

// A few bytes may declare a 65535 x 65535 interlaced image, whose rows the utility rightly
// writes to its temporary file in full. Files are kept small here, so that such an input
// ends quickly in the utility's own "temporary file cannot be written" path.
constexpr rlim_t file_size_limit = 16 << 20;

void limit_file_sizes() {
    static const bool done = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{file_size_limit, file_size_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
        return true;
    }();
    (void)done;
}

// Pixels of the interlaced images the file declares: the utility encodes every row of
// them, rows the data left out as zeros, so its time grows with the declared sizes alone
// (up to 65535 x 65535 for a few bytes). Inputs that declare many are not run.
constexpr uint64_t interlaced_pixels_allowed = 4u << 20;

uint64_t interlaced_pixels(const uint8_t* data, size_t size) {
    size_t at = 13;
    if (size < at) return 0;
    if (data[10] & 0x80) at += 3u << ((data[10] & 7) + 1);
    auto skip_sub_blocks = [&] {
        while (at < size && data[at] != 0) at += 1u + data[at];
        ++at;
    };
    uint64_t pixels = 0;
    while (at < size) {
        uint8_t block = data[at++];
        if (block == 0x21) {
            ++at;
            skip_sub_blocks();
        } else if (block == 0x2C) {
            if (at + 10 > size) break;
            uint32_t width = data[at + 4] | data[at + 5] << 8, height = data[at + 6] | data[at + 7] << 8;
            uint8_t packed = data[at + 8];
            if (packed & 0x40) pixels += uint64_t(width) * height;
            at += 9;
            if (packed & 0x80) at += 3u << ((packed & 7) + 1);
            ++at;  // minimum code size
            skip_sub_blocks();
        } else if (block == 0x3B) {
            break;
        }
        // The utility passes any other byte over, as here.
    }
    return pixels;
}

// Whether an image's codes follow the LZW rules: a literal first after each clear code and
// no code beyond the next table entry. Decoders make up different pixels for broken
// streams (giflib writes 4098 & 255 where a chain breaks), so only sound ones are compared.
bool codes_sound(const deweave_test::ImageBlocks& image) {
    if (image.min_code_size < 1 || image.min_code_size > 8) return false;
    const unsigned clear = 1u << image.min_code_size;
    unsigned next = clear + 2;
    bool first = true;
    for (unsigned code : deweave_test::read_codes(image).codes) {
        if (code == clear + 1) break;
        if (code == clear) {
            next = clear + 2;
            first = true;
        } else if (first) {
            if (code >= clear) return false;
            first = false;
        } else {
            if (code > next) return false;
            if (next < 4096) ++next;
        }
    }
    return true;
}

}  // namespace

void fuzz_deweave(const uint8_t* data, size_t size) {
    limit_file_sizes();
    if (interlaced_pixels(data, size) > interlaced_pixels_allowed) return;
    fuzz_write_file("IN.GIF", data, size);
    const std::filesystem::path folder(fuzz_folder());
    auto in = std::make_unique<deweave::InputStream>();
    auto out = std::make_unique<deweave::OutputStream>();
    int in_fd = open((folder / "IN.GIF").c_str(), O_RDONLY | O_CLOEXEC);
    if (in_fd < 0) return;
    int out_fd = open((folder / "OUT.GIF").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out_fd < 0) {
        close(in_fd);
        return;
    }
    deweave::input_attach(*in, in_fd);
    deweave::output_attach(*out, out_fd);
    deweave::Conversion job;
    job.in = in.get();
    job.out = out.get();
    deweave::ConvertResult result = deweave::convert_gif(job);
    bool written = deweave::output_close(*out);
    deweave::input_close(*in);
    if (result != deweave::kConvertDone || !written) return;

    std::vector<deweave_test::DecodedImage> before, after;
    if (!deweave_test::giflib_decode((folder / "IN.GIF").string(), before)) return;
    std::vector<deweave_test::ImageBlocks> blocks;
    const bool walked = deweave_test::walk_gif(deweave_test::Bytes(data, data + size), blocks) &&
                        blocks.size() == before.size();
    fuzz_expect(deweave_test::giflib_decode((folder / "OUT.GIF").string(), after),
                "giflib reads the input but not the converted file");
    fuzz_expect(before.size() == after.size(), "the converted file has another number of images");
    for (size_t i = 0; i < before.size(); ++i) {
        const auto &a = before[i], &b = after[i];
        fuzz_expect(!b.interlaced, "an image is still interlaced");
        fuzz_expect(a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height,
                    "an image moved or changed its size");
        if (walked && codes_sound(blocks[i])) fuzz_expect(a.pixels == b.pixels, "an image's pixels changed");
    }
}
