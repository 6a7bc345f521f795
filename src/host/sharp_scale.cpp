/*
 * Chooses whole-number repeat factors for a target size and repeats pixels by them. For example
 * 320x200 into 1280x960 gives x 4 and y 4, not exact, since 4 x 200 is 800.
 */
#include "host/sharp_scale.h"

#include <algorithm>

namespace host {

Prescale sharp_prescale(int width, int height, int target_width, int target_height) {
    Prescale p;
    if (width <= 0 || height <= 0) return p;
    p.x = std::max(1, target_width / width);
    p.y = std::max(1, target_height / height);
    p.exact = target_width == p.x * width && target_height == p.y * height;
    return p;
}

std::vector<uint32_t> repeat_pixels(const std::vector<uint32_t>& pixels, int width, int height, int x,
                                    int y) {
    std::vector<uint32_t> out(size_t(width) * size_t(x) * size_t(height) * size_t(y));
    const size_t out_width = size_t(width) * size_t(x);
    for (int row = 0; row < height; ++row) {
        // Each source row fills the first of its y output lines, which is then copied y-1 times
        // below it.
        uint32_t* line = out.data() + size_t(row) * size_t(y) * out_width;
        const uint32_t* in = pixels.data() + size_t(row) * size_t(width);
        for (int column = 0; column < width; ++column)
            std::fill_n(line + size_t(column) * size_t(x), x, in[column]);
        for (int copy = 1; copy < y; ++copy) std::copy_n(line, out_width, line + size_t(copy) * out_width);
    }
    return out;
}

}  // namespace host
