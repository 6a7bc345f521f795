// Snapshots (and other PNG files) read back with libpng: the pixels as 0xRRGGBB, row by row.
#pragma once
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// False when the file is missing or no PNG.
inline bool read_png(const std::string& path, PngPicture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) return false;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.pixels.clear();
    for (size_t i = 0; i + 2 < buffer.size(); i += 3)
        picture.pixels.push_back(uint32_t(buffer[i]) << 16 | uint32_t(buffer[i + 1]) << 8 | buffer[i + 2]);
    return true;
}

// A pixel written as "srgb(255,0,0)"; empty outside the picture.
inline std::string srgb_text(const PngPicture& picture, int x, int y) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return {};
    const uint32_t c = picture.at(x, y);
    return "srgb(" + std::to_string(c >> 16) + "," + std::to_string((c >> 8) & 0xFF) + "," +
           std::to_string(c & 0xFF) + ")";
}

// The mean of every colour component of a rectangle, 0 (black) to 1 (white); -1 when the
// rectangle leaves the picture or is empty.
inline double mean_brightness(const PngPicture& picture, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > picture.width || y + height > picture.height)
        return -1;
    double sum = 0;
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column) {
            const uint32_t c = picture.at(column, row);
            sum += double(c >> 16) + double((c >> 8) & 0xFF) + double(c & 0xFF);
        }
    return sum / (3.0 * 255.0 * double(width) * double(height));
}
