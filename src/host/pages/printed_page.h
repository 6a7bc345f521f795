// A sheet of paper as the printer at the end of a port marks it. Printer languages place
// strips of dots on it at true positions; when the page ends it is turned into a raster at
// the printer's own grid (the finest spacing its dots were placed at), so a 240x72 dpi page
// and a 300 dpi page of the same picture come out the same size on paper.
#pragma once
#include <cstdint>
#include <vector>

namespace host::pages {

// Positions on paper in 1/43200 inch: every resolution the printers use (60, 72, 80, 90,
// 96, 120, 144, 150, 180, 192, 216, 240, 300, 360, 600 dpi) is a whole number of units.
constexpr int64_t units_per_inch = 43200;

struct Paper {
    int64_t width;   // units
    int64_t height;  // units
    const char* name;
};
constexpr Paper letter_paper{8 * units_per_inch + units_per_inch / 2, 11 * units_per_inch, "letter"};
constexpr Paper a4_paper{units_per_inch * 210 * 10 / 254, units_per_inch * 297 * 10 / 254, "a4"};

// A rectangle of dots: `columns` x `rows`, the first at (x, y), neighbours dx and dy apart.
// Printed graphics mark one grid cell per dot (the picture's own dot raster); text glyphs
// (`solid`) fill their whole dx x dy cell so that they read at any grid.
struct DotStrip {
    int64_t x = 0, y = 0;
    int64_t dx = 1, dy = 1;
    int columns = 0, rows = 0;
    bool solid = false;
    std::vector<uint8_t> dots;  // rows x columns, row by row; non-zero = ink
};

// A finished page as pixels: one byte a dot (0 ink, 255 paper), at h_dpi x v_dpi.
struct PageRaster {
    int width = 0, height = 0;
    int h_dpi = 0, v_dpi = 0;
    std::vector<uint8_t> pixels;
};

class PrintedPage {
  public:
    explicit PrintedPage(Paper paper) : paper_(paper) {}
    const Paper& paper() const { return paper_; }
    bool blank() const { return strips_.empty(); }
    // Dots off the paper are dropped when the page is drawn.
    void add(DotStrip strip);
    // The page at the grid its graphics used (at most 720 dpi; 300 dpi for text alone).
    PageRaster draw() const;

  private:
    Paper paper_;
    std::vector<DotStrip> strips_;
};

}  // namespace host::pages
