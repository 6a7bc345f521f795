/*
 * Helpers shared by the deweave tests: building GIFs in memory with giflib, decoding them with
 * giflib, and walking their blocks and LZW codes by hand. They also provide scratch folders, run
 * the deweave binary as a child process, and run the conversion in-process on open files.
 * make_gif, walk_gif and read_codes chain together: bytes from make_gif are split by walk_gif into
 * per-image sub-blocks and data, which read_codes turns back into codes with their widths.
 */
#include "deweave_test_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "common/lzw_streams.h"
#include "deweave/byte_streams.h"

namespace deweave_test {

Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const Bytes& bytes) {
    // Truncating matters because the same path is rewritten with shorter contents, as with each
    // cut of a file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool file_exists(const std::string& path) {
    struct stat info;
    // lstat, so a dangling symbolic link still counts as existing.
    return lstat(path.c_str(), &info) == 0;
}

std::string shared_dir() {
    std::string dir = LUMORA_SHARED_DIR;
    // An empty result tells callers to skip their corpus tests.
    return file_exists(dir + "/corpus/MANIFEST.md") ? dir : "";
}

ScratchDir::ScratchDir() {
    // mkdtemp replaces the X characters in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/deweave-test-XXXXXX";
    path = mkdtemp(pattern);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // Read-only files inside would not stop removal; permissions on the folder itself are ours.
    std::filesystem::remove_all(path, ignored);
}

std::vector<std::string> ScratchDir::names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        found.push_back(entry.path().filename());
    // Sorted so results compare against a fixed vector whatever order the folder lists.
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<uint8_t> test_pixels(size_t count, int bits, uint32_t seed, int runs) {
    std::vector<uint8_t> pixels(count);
    // The seed is scrambled by a multiply, so seed 0 starts from state 1 and neighbouring seeds
    // start far apart.
    uint32_t state = seed * 2654435761u + 1;
    uint8_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        // A new value is drawn every runs pixels; with runs 40, each value fills 40 pixels. runs
        // must be at least 1.
        if (i % static_cast<size_t>(runs) == 0) {
            state = state * 1103515245u + 12345u;
            // Bits from 16 up are masked to the pixel depth, so 3 bits gives values 0 to 7.
            value = static_cast<uint8_t>((state >> 16) & ((1u << bits) - 1));
        }
        pixels[i] = value;
    }
    return pixels;
}

namespace {

ColorMapObject* make_map(int bits) {
    // 1 << bits entries, the size a GIF colour table of that depth has.
    std::vector<GifColorType> colours(size_t{1} << bits);
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = {static_cast<GifByteType>(i * 37), static_cast<GifByteType>(i * 11),
                      static_cast<GifByteType>(255 - i)};
    return GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
}

// giflib's output callback: UserData is the vector handed to EGifOpen, and returning n reports the
// whole write as done.
int write_to_vector(GifFileType* gif, const GifByteType* bytes, int n) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + n);
    return n;
}

}  // namespace

Bytes make_gif(int screen_bits, const std::vector<TestImage>& images) {
    Bytes file;
    int error = 0;
    GifFileType* gif = EGifOpen(&file, write_to_vector, &error);
    // Marks the file GIF89, the version that carries the comment extension written below.
    EGifSetGifVersion(gif, true);
    int screen_width = 1;
    int screen_height = 1;
    for (const TestImage& image : images) {
        // The screen is the smallest that covers every image at its offset, and at least 1 by 1.
        screen_width = std::max(screen_width, image.left + image.width);
        screen_height = std::max(screen_height, image.top + image.height);
    }
    ColorMapObject* global = make_map(screen_bits);
    EGifPutScreenDesc(gif, screen_width, screen_height, screen_bits, 0, global);
    // The comment puts a 0x21 extension before the first image, so readers must skip it.
    EGifPutComment(gif, "made for the deweave tests");
    for (const TestImage& image : images) {
        ColorMapObject* local = image.local_table ? make_map(image.bits) : nullptr;
        // giflib 5.2 drops, without freeing, the previous image's local table when the next has none.
        if (local == nullptr && gif->Image.ColorMap != nullptr) {
            GifFreeMapObject(gif->Image.ColorMap);
            gif->Image.ColorMap = nullptr;
        }
        EGifPutImageDesc(gif, image.left, image.top, image.width, image.height, image.interlaced, local);
        std::vector<int> order;
        // Interlaced rows go in pass order. For height 10 that is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
        if (image.interlaced) {
            const int starts[] = {0, 4, 2, 1};
            const int steps[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int row = starts[pass]; row < image.height; row += steps[pass]) order.push_back(row);
        } else {
            for (int row = 0; row < image.height; ++row) order.push_back(row);
        }
        for (int row : order) {
            // EGifPutLine takes a non-const pointer; the row starts at row times width.
            auto* line = const_cast<GifPixelType*>(image.pixels.data() + size_t(row) * size_t(image.width));
            EGifPutLine(gif, line, image.width);
        }
        GifFreeMapObject(local);
    }
    // Closing writes the trailer, so the vector is complete only after this call.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(global);
    return file;
}

bool giflib_decode(const std::string& path, std::vector<DecodedImage>& images) {
    images.clear();
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) return false;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return false;
    }
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& saved = gif->SavedImages[i];
        const GifImageDesc& desc = saved.ImageDesc;
        // Depth comes from the local table, then the global one, and is 8 when neither exists.
        int bits = desc.ColorMap    ? desc.ColorMap->BitsPerPixel
                   : gif->SColorMap ? gif->SColorMap->BitsPerPixel
                                    : 8;
        DecodedImage image{desc.Left, desc.Top, desc.Width, desc.Height, desc.Interlace, {}};
        size_t count = size_t(desc.Width) * size_t(desc.Height);
        image.pixels.assign(saved.RasterBits, saved.RasterBits + count);
        for (uint8_t& p : image.pixels) p &= static_cast<uint8_t>((1u << bits) - 1);
        images.push_back(std::move(image));
    }
    DGifCloseFile(gif, &error);
    return true;
}

// Follows the block structure by hand and returns true only on reaching a trailer. It records each
// image's interlace flag, minimum code size, sub-block sizes and joined data, plus the trailer's
// offset when asked.
bool walk_gif(const Bytes& file, std::vector<ImageBlocks>& images, size_t* trailer_offset) {
    images.clear();
    // 13 bytes is the 6-byte header plus the 7-byte screen descriptor.
    size_t at = 13;
    if (file.size() < at) return false;
    // A table of 3 << (n+1) bytes; for size field 2 that is 24.
    if (file[10] & 0x80) at += 3u << ((file[10] & 7) + 1);
    auto sub_blocks = [&](ImageBlocks* image) {
        for (;;) {
            if (at >= file.size()) return false;
            size_t count = file[at++];
            // A zero count ends the chain. A count running past the file's end makes the walk
            // fail.
            if (count == 0) return true;
            if (at + count > file.size()) return false;
            if (image) {
                image->sub_block_sizes.push_back(static_cast<int>(count));
                image->data.insert(image->data.end(), file.begin() + long(at),
                                   file.begin() + long(at + count));
            }
            at += count;
        }
    };
    while (at < file.size()) {
        uint8_t block = file[at++];
        if (block == 0x3B) {
            if (trailer_offset) *trailer_offset = at - 1;
            return true;
        }
        if (block == 0x21) {
            // Skips the extension's label byte.
            ++at;
            if (!sub_blocks(nullptr)) return false;
        } else if (block == 0x2C) {
            // The descriptor after 0x2C is 9 bytes, plus one byte for the code size.
            if (at + 10 > file.size()) return false;
            ImageBlocks image;
            // Last descriptor byte: 0x80 means a local table, 0x40 means interlaced, and the low 3
            // bits give the table size.
            uint8_t packed = file[at + 8];
            image.interlaced = (packed & 0x40) != 0;
            at += 9;
            if (packed & 0x80) at += 3u << ((packed & 7) + 1);
            if (at >= file.size()) return false;
            image.min_code_size = file[at++];
            if (!sub_blocks(&image)) return false;
            images.push_back(std::move(image));
        } else {
            return false;
        }
    }
    // The file ended without a trailer.
    return false;
}

// Reads codes least significant bit first, taking each width from rule. It stops at the end code,
// or when fewer bits remain than the next width needs.
CodeStream read_codes(const ImageBlocks& image) {
    CodeStream stream;
    // For a minimum code size of 8, clear is 256 and the end code is 257.
    const unsigned clear = 1u << image.min_code_size;
    LzwCodeWidth rule(image.min_code_size);
    uint64_t bit = 0;
    const uint64_t total = uint64_t{image.data.size()} * 8;
    for (unsigned width = unsigned(rule.width()); bit + width <= total; width = unsigned(rule.width())) {
        unsigned code = 0;
        // Bit i of the code comes from bit (bit % 8) of byte (bit / 8).
        for (unsigned i = 0; i < width; ++i, ++bit) code |= ((image.data[bit / 8] >> (bit % 8)) & 1u) << i;
        stream.codes.push_back(code);
        stream.widths.push_back(width);
        if (code == clear + 1) break;
        // A clear past the first code records the table size reached; a leading clear is not
        // counted.
        if (code == clear && stream.codes.size() > 1) stream.table_size_at_clear.push_back(unsigned(rule.next_free()));
        // Each code is handed to rule, from which the next width is read.
        rule.took(int(code));
    }
    return stream;
}

// Runs the binary in cwd with args, feeding input on stdin. stdout and stderr are captured through
// temporary files, and status holds the exit code or the terminating signal.
RunResult run_deweave(const std::string& cwd, const std::vector<std::string>& args,
                      const std::string& input) {
    RunResult result;
    char out_name[] = "/tmp/deweave-out-XXXXXX";
    char err_name[] = "/tmp/deweave-err-XXXXXX";
    int out_fd = mkstemp(out_name);
    int err_fd = mkstemp(err_name);
    int in_pipe[2];
    // On setup failure it returns a default RunResult without starting anything.
    if (out_fd < 0 || err_fd < 0 || pipe(in_pipe) != 0) return result;
    pid_t pid = fork();
    if (pid == 0) {
        // Both pipe ends are closed after dup2, so once the parent closes its write end the child
        // sees end of input.
        dup2(in_pipe[0], 0);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        close(in_pipe[0]);
        close(in_pipe[1]);
        // 127 reports a failed chdir or exec.
        if (chdir(cwd.c_str()) != 0) _exit(127);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(DEWEAVE_BINARY));
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(DEWEAVE_BINARY, argv.data());
        _exit(127);
    }
    close(in_pipe[0]);
    // deweave may end before it reads the answers (a refusal before its question): the
    // write then fails with EPIPE instead of killing the test.
    std::signal(SIGPIPE, SIG_IGN);
    if (!input.empty() && write(in_pipe[1], input.data(), input.size()) < 0 && errno != EPIPE) std::perror("write");
    close(in_pipe[1]);
    int status = 0;
    // Waits before reading the capture files, so they hold all the output.
    waitpid(pid, &status, 0);
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    Bytes out = read_file(out_name);
    Bytes err = read_file(err_name);
    result.out.assign(out.begin(), out.end());
    result.err.assign(err.begin(), err.end());
    close(out_fd);
    close(err_fd);
    unlink(out_name);
    unlink(err_name);
    return result;
}

// Drops the first line of stderr when it begins with "deweave ", and gives an empty string when
// that line has no newline.
std::string without_title(const std::string& err) {
    const std::string start = "deweave ";
    if (err.compare(0, start.size(), start) != 0) return err;
    size_t end = err.find('\n');
    return end == std::string::npos ? "" : err.substr(end + 1);
}

}  // namespace deweave_test

namespace deweave_test {

// Runs convert_gif on freshly opened files and returns its result even on failure, leaving
// whatever was written. The output is created with mode 0644 and truncated, so an earlier case's
// bytes never remain.
deweave::ConvertResult convert_in_process(const std::string& input, const std::string& output,
                                          bool convert_interlaced) {
    auto in = std::make_unique<deweave::InputStream>();
    auto out = std::make_unique<deweave::OutputStream>();
    int in_fd = open(input.c_str(), O_RDONLY | O_CLOEXEC);
    int out_fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    deweave::input_attach(*in, in_fd);
    deweave::output_attach(*out, out_fd);
    deweave::Conversion job;
    job.in = in.get();
    job.out = out.get();
    job.convert_interlaced = convert_interlaced;
    deweave::ConvertResult result = deweave::convert_gif(job);
    // Output is closed before input, and both before returning, so the output file is complete
    // when the caller reads it.
    deweave::output_close(*out);
    deweave::input_close(*in);
    return result;
}

}  // namespace deweave_test
