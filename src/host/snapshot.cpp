/*
 * Turns what the emulated PC's screen shows into files: a rendered pc::Frame becomes an 8-bit RGB
 * PNG, and a text-mode screen becomes UTF-8 text with CP437 mapped to Unicode. encode sets up
 * libpng and its setjmp error path, and write_image then writes the header and one row per
 * scanline. append_bytes is libpng's write callback and grows a std::string, so encode_png yields
 * the whole PNG in memory and write_png copies it to disk. take_snapshot renders the display,
 * writes NAME.png, and writes NAME.txt only when pc::display_text_screen reports a text mode.
 */
#include "host/snapshot.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "host/cp437.h"

namespace host {

namespace {

// A frame counts as empty when a side is not positive or the pixel buffer is shorter than
// width*height (320x200 needs at least 64000 entries), so write_image never reads past pixels.
bool frame_is_empty(const pc::Frame& frame) {
    return frame.width <= 0 || frame.height <= 0 ||
           frame.pixels.size() < static_cast<size_t>(frame.width) * frame.height;
}

// The image itself, outside the function that holds libpng's setjmp.
void write_image(png_structp png, png_infop info, const pc::Frame& frame) {
    const bool empty = frame_is_empty(frame);
    const int width = empty ? 1 : frame.width;
    const int height = empty ? 1 : frame.height;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One buffer of width*3 bytes is reused for every scanline.
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixels hold 0xRRGGBB in the low 24 bits: 0x00FF8000 gives the bytes FF, 80, 00, and
            // the casts drop the top byte.
            uint32_t rgb = empty ? 0 : frame.pixels[static_cast<size_t>(y) * width + x];
            row[x * 3] = static_cast<png_byte>(rgb >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(rgb >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(rgb);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
}

void append_bytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), size);
}

void no_flush(png_structp) {}

bool encode(std::string& out, const pc::Frame& frame, int level) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp returns nonzero again when libpng longjmps on an error inside write_image, so this
    // one branch frees both structs and reports failure; out may then hold part of a stream, which
    // encode_png throws away.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, append_bytes, no_flush);
    // A negative level leaves libpng's default compression.
    if (level >= 0) png_set_compression_level(png, level);
    write_image(png, info, frame);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_png(const std::string& path, const pc::Frame& frame, std::string& error) {
    std::string bytes = encode_png(frame);
    FILE* file = std::fopen(path.c_str(), "wb");
    // Empty bytes means encoding failed, so the write counts as failed even when the file opened.
    bool written = file && !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // An opened file is always closed, and a failed close (buffered data not flushed) also fails
    // the write.
    if (file && std::fclose(file) != 0) written = false;
    if (!written) error = "cannot write " + path;
    return written;
}

std::string encode_png(const pc::Frame& frame, int level) {
    std::string out;
    return encode(out, frame, level) ? out : std::string();
}

std::string text_screen_utf8(const pc::TextScreen& screen) {
    std::string out;
    for (int r = 0; r < screen.rows; ++r) {
        for (int c = 0; c < screen.columns; ++c) {
            size_t i = static_cast<size_t>(r) * screen.columns + c;
            // Cells past the end of cells read as a space, so every row still has the full column
            // count.
            uint8_t ch = i < screen.cells.size() ? static_cast<uint8_t>(screen.cells[i]) : 0x20;
            append_utf8(out, cp437_to_unicode(ch));
        }
        out += '\n';
    }
    return out;
}

void take_snapshot(const std::string& name) {
    pc::Frame frame;
    pc::display_render(frame);
    std::string error;
    // A PNG failure is only reported; the text file is still attempted.
    if (!write_png(name + ".png", frame, error))
        std::fprintf(stderr, "lumora: snapshot: %s\n", error.c_str());
    pc::TextScreen screen;
    if (pc::display_text_screen(screen)) {
        std::string text = text_screen_utf8(screen);
        FILE* file = std::fopen((name + ".txt").c_str(), "wb");
        bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
        if (file && std::fclose(file) != 0) written = false;
        if (!written) std::fprintf(stderr, "lumora: snapshot: cannot write %s.txt\n", name.c_str());
    }
}

}  // namespace host
