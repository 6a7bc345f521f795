// PCX files written byte by byte for the reader tests, and pictures decoded by the
// third-party tools (ImageMagick's convert, netpbm's pcxtoppm) for comparison.
#pragma once
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct PcxLayout {
    uint8_t manufacturer = 10;
    uint8_t version = 5;
    uint8_t encoding = 1;
    uint8_t bits = 8;
    uint8_t planes = 1;
    uint16_t xmin = 0, ymin = 0;
    uint16_t width = 1, height = 1;
    uint16_t bytes_per_line = 0;  // 0: the least that holds the width, rounded up to even
    uint16_t palette_info = 1;
    uint8_t header_palette[48] = {};
};

inline uint16_t pcx_line_bytes(const PcxLayout& l) {
    if (l.bytes_per_line) return l.bytes_per_line;
    uint32_t bytes = (uint32_t(l.width) * l.bits + 7) / 8;
    return uint16_t(bytes + (bytes & 1));
}

inline std::vector<uint8_t> pcx_header(const PcxLayout& l) {
    std::vector<uint8_t> h(128, 0);
    auto word = [&](size_t at, uint16_t v) {
        h[at] = uint8_t(v);
        h[at + 1] = uint8_t(v >> 8);
    };
    h[0] = l.manufacturer;
    h[1] = l.version;
    h[2] = l.encoding;
    h[3] = l.bits;
    word(4, l.xmin);
    word(6, l.ymin);
    word(8, uint16_t(l.xmin + l.width - 1));
    word(10, uint16_t(l.ymin + l.height - 1));
    word(12, 72);
    word(14, 72);
    for (int i = 0; i < 48; ++i) h[size_t(16 + i)] = l.header_palette[i];
    h[65] = l.planes;
    word(66, pcx_line_bytes(l));
    word(68, l.palette_info);
    return h;
}

// Plane lines of every row, packed as the layout wants: for bits below 8, plane p holds
// bits p × bits up of each index, pixels most significant first; for three 8-bit planes,
// `pixels` holds R, G, B per pixel.
inline std::vector<uint8_t> pcx_plane_data(const PcxLayout& l, const std::vector<uint8_t>& pixels) {
    const uint16_t bpl = pcx_line_bytes(l);
    std::vector<uint8_t> data;
    for (uint16_t y = 0; y < l.height; ++y)
        for (uint8_t p = 0; p < l.planes; ++p) {
            std::vector<uint8_t> line(bpl, 0);
            for (uint16_t x = 0; x < l.width; ++x) {
                if (l.bits == 8) {
                    size_t at = l.planes == 1 ? size_t(y) * l.width + x : (size_t(y) * l.width + x) * 3 + p;
                    if (x < bpl) line[x] = l.planes == 1 || p < 3 ? pixels[at] : 0;
                    continue;
                }
                uint8_t mask = uint8_t((1u << l.bits) - 1);
                uint8_t v = uint8_t((pixels[size_t(y) * l.width + x] >> (p * l.bits)) & mask);
                uint32_t bit = uint32_t(x) * l.bits;
                if (bit / 8 < bpl) line[bit / 8] |= uint8_t(v << (8 - l.bits - bit % 8));
            }
            data.insert(data.end(), line.begin(), line.end());
        }
    return data;
}

// Run-length codes `data`, each piece of `piece` bytes (a row) on its own unless
// `piece` is 0, when runs may go on across rows.
inline std::vector<uint8_t> pcx_runs(const std::vector<uint8_t>& data, size_t piece) {
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < data.size()) {
        size_t end = piece ? (i / piece + 1) * piece : data.size();
        size_t n = 1;
        while (i + n < end && n < 63 && data[i + n] == data[i]) ++n;
        if (n > 1 || data[i] >= 0xC0) out.push_back(uint8_t(0xC0 | n));
        out.push_back(data[i]);
        i += n;
    }
    return out;
}

// A whole file: header, coded rows (runs kept within rows) and, when given, the
// 256-colour table behind its marker.
inline std::vector<uint8_t> pcx_file(const PcxLayout& l, const std::vector<uint8_t>& pixels,
                                     const std::vector<uint8_t>& tail_palette = {}) {
    std::vector<uint8_t> file = pcx_header(l);
    std::vector<uint8_t> runs = pcx_runs(pcx_plane_data(l, pixels), size_t(pcx_line_bytes(l)) * l.planes);
    file.insert(file.end(), runs.begin(), runs.end());
    if (!tail_palette.empty()) {
        file.push_back(12);
        file.insert(file.end(), tail_palette.begin(), tail_palette.end());
    }
    return file;
}

// An RGB picture as a tool decoded it.
struct ToolPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const {
        const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

// Runs `command` (which must print a binary PPM) and reads its picture; false when the
// tool fails or prints something else.
inline bool read_ppm_from(const std::string& command, ToolPicture& picture) {
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return false;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    if (pclose(pipe) != 0) return false;
    size_t at = 0;
    auto token = [&]() {
        std::string t;
        while (at < bytes.size()) {
            if (bytes[at] == '#') {
                while (at < bytes.size() && bytes[at] != '\n') ++at;
            } else if (std::isspace(bytes[at])) {
                if (!t.empty()) break;
                ++at;
            } else {
                t += char(bytes[at++]);
            }
        }
        return t;
    };
    if (token() != "P6") return false;
    picture.width = std::stoi(token());
    picture.height = std::stoi(token());
    if (std::stoi(token()) != 255) return false;
    ++at;
    size_t size = size_t(picture.width) * size_t(picture.height) * 3;
    if (bytes.size() < at + size) return false;
    picture.rgb.assign(bytes.begin() + long(at), bytes.begin() + long(at + size));
    return true;
}

inline bool decode_with_imagemagick(const std::string& path, ToolPicture& picture) {
    return read_ppm_from("/usr/bin/convert '" + path + "[0]' -alpha off -depth 8 ppm:-", picture);
}

inline bool decode_with_netpbm(const std::string& path, ToolPicture& picture) {
    return read_ppm_from("pcxtoppm '" + path + "'", picture);
}
