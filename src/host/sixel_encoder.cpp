// Sixel: a picture in bands six pixels high. Each band is written once per colour it
// uses, as one character per column whose low six bits say which of the column's six
// pixels have that colour ('?' + bits); '$' returns to the band's start for the next
// colour and '-' moves to the next band. "!N" repeats the following character N times.
#include <algorithm>
#include <array>
#include <unordered_map>

#include "host/graphics_encoders.h"

namespace host {
namespace {

// More colours than sixel registers: 6 x 7 x 6 levels (252 colours) stand for them all.
uint32_t reduced(uint32_t rgb) {
    auto level = [](uint32_t v, int steps) {
        return uint32_t((v * (steps - 1) + 127) / 255 * 255 / (steps - 1));
    };
    return level(rgb >> 16 & 0xFF, 6) << 16 | level(rgb >> 8 & 0xFF, 7) << 8 | level(rgb & 0xFF, 6);
}

void append_run(std::string& out, char c, int count) {
    if (count >= 4) {
        out += '!';
        out += std::to_string(count);
        out += c;
    } else {
        out.append(size_t(count), c);
    }
}

}  // namespace

std::string encode_sixel(const pc::Frame& image, int top, int bottom) {
    top = std::clamp(top, 0, image.height);
    bottom = std::clamp(bottom, top, image.height);
    const int width = image.width;
    if (width <= 0 || bottom <= top || image.pixels.size() < size_t(width) * image.height) return {};

    // The rows' colours, numbered in order of first appearance.
    std::unordered_map<uint32_t, int> index;
    std::vector<uint32_t> palette;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < width; ++x)
            if (index.emplace(image.pixels[size_t(y) * width + x], int(palette.size())).second)
                palette.push_back(image.pixels[size_t(y) * width + x]);
    bool reduce = palette.size() > 256;
    if (reduce) {
        index.clear();
        palette.clear();
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < width; ++x) {
                uint32_t rgb = reduced(image.pixels[size_t(y) * width + x]);
                if (index.emplace(rgb, int(palette.size())).second) palette.push_back(rgb);
            }
    }

    std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(bottom - top);
    // Registers take colours in percent.
    for (size_t i = 0; i < palette.size(); ++i) {
        auto percent = [](uint32_t v) { return std::to_string((v * 100 + 127) / 255); };
        out += "#" + std::to_string(i) + ";2;" + percent(palette[i] >> 16 & 0xFF) + ";" +
               percent(palette[i] >> 8 & 0xFF) + ";" + percent(palette[i] & 0xFF);
    }

    // Each pixel's register, looked up once (neighbours mostly share a colour).
    std::vector<uint8_t> register_of(size_t(width) * (bottom - top));
    uint32_t last_rgb = image.pixels[size_t(top) * width] ^ 1;
    int last_index = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t rgb = image.pixels[size_t(y) * width + x];
            if (rgb != last_rgb) {
                last_rgb = rgb;
                last_index = index[reduce ? reduced(rgb) : rgb];
            }
            register_of[size_t(y - top) * width + x] = uint8_t(last_index);
        }

    // One band at a time, column by column: each colour's six bits per column and the
    // columns it is in, so that the work follows the pixels, not colours x width.
    std::vector<uint8_t> bits(palette.size() * size_t(width));
    std::vector<std::vector<int>> columns(palette.size());
    for (int band = top; band < bottom; band += 6) {
        int rows = std::min(6, bottom - band);
        const uint8_t* band_registers = &register_of[size_t(band - top) * width];
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < rows; ++k) {
                int c = band_registers[size_t(k) * width + x];
                uint8_t& b = bits[size_t(c) * width + x];
                if (b == 0) columns[size_t(c)].push_back(x);
                b |= uint8_t(1 << k);
            }
        bool first_colour = true;
        for (size_t c = 0; c < palette.size(); ++c) {
            if (columns[c].empty()) continue;
            if (!first_colour) out += '$';
            first_colour = false;
            out += "#" + std::to_string(c);
            uint8_t* column_bits = &bits[c * width];
            char run_char = '?';
            int run = 0, next_x = 0;
            for (int x : columns[c]) {
                if (x > next_x) {  // empty columns in between
                    if (run_char != '?' && run > 0) {
                        append_run(out, run_char, run);
                        run = 0;
                    }
                    run_char = '?';
                    run += x - next_x;
                }
                char ch = char('?' + column_bits[x]);
                column_bits[x] = 0;  // ready for the next band
                if (ch != run_char && run > 0) {
                    append_run(out, run_char, run);
                    run = 0;
                }
                run_char = ch;
                ++run;
                next_x = x + 1;
            }
            append_run(out, run_char, run);
            columns[c].clear();
        }
        if (band + 6 < bottom) out += '-';
    }
    out += "\x1b\\";
    return out;
}

}  // namespace host
