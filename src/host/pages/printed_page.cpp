#include "host/pages/printed_page.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace host::pages {
namespace {

// Past this a grid would make pages of hundreds of megabytes for no visible gain.
constexpr int max_dpi = 720;
constexpr int text_only_dpi = 300;

// The coarsest spacing (in units) that every graphics dot of the page lies on, along one axis.
int64_t grid_step(const std::vector<DotStrip>& strips, bool across) {
    int64_t step = 0;
    for (const DotStrip& s : strips) {
        if (s.solid || s.dots.empty()) continue;
        step = std::gcd(step, across ? s.x : s.y);
        step = std::gcd(step, across ? s.dx : s.dy);
    }
    const int64_t finest = units_per_inch / max_dpi;
    if (step == 0) return units_per_inch / text_only_dpi;
    return std::max(step, finest);
}

}  // namespace

void PrintedPage::add(DotStrip strip) {
    if (strip.columns <= 0 || strip.rows <= 0) return;
    strips_.push_back(std::move(strip));
}

PageRaster PrintedPage::draw() const {
    PageRaster r;
    const int64_t step_x = grid_step(strips_, true);
    const int64_t step_y = grid_step(strips_, false);
    r.h_dpi = int(units_per_inch / step_x);
    r.v_dpi = int(units_per_inch / step_y);
    r.width = int(paper_.width / step_x);
    r.height = int(paper_.height / step_y);
    r.pixels.assign(size_t(r.width) * size_t(r.height), 255);
    for (const DotStrip& s : strips_) {
        for (int row = 0; row < s.rows; ++row) {
            const int64_t top = s.y + row * s.dy;
            const int64_t y0 = top / step_y;
            const int64_t y1 = s.solid ? std::max(y0 + 1, (top + s.dy) / step_y) : y0 + 1;
            if (y0 < 0 || y0 >= r.height) continue;
            const uint8_t* dots = s.dots.data() + size_t(row) * size_t(s.columns);
            for (int col = 0; col < s.columns; ++col) {
                if (!dots[col]) continue;
                const int64_t left = s.x + col * s.dx;
                const int64_t x0 = left / step_x;
                // A dot fills the cells up to its neighbour's, at least one.
                const int64_t x1 = std::max(x0 + 1, (left + s.dx) / step_x);
                if (x0 < 0 || x0 >= r.width) continue;
                for (int64_t y = y0; y < std::min<int64_t>(y1, r.height); ++y)
                    std::fill(r.pixels.begin() + y * r.width + x0,
                              r.pixels.begin() + y * r.width + std::min<int64_t>(x1, r.width), 0);
            }
        }
    }
    return r;
}

}  // namespace host::pages
