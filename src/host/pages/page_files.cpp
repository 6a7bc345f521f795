/*
 * Writes each finished page twice. `PageFiles::write` draws the page into a raster, writes it
 * through `write_page_png` as the next numbered PNG, then adds it as a page of one PDF that is
 * created on the first write. `close` completes the PDF, and the destructor calls it. `pages_`
 * counts the PNGs written and numbers the next one. The cairo surface and context live in `Pdf`,
 * defined only here.
 */
#include "host/pages/page_files.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace host::pages {
namespace {

constexpr double points_per_inch = 72.0;

// The rows themselves, outside the function that holds libpng's setjmp.
void write_rows(png_structp png, png_infop info, const PageRaster& r) {
    // One-bit grayscale, where a set bit is white: a pixel of 0 is a dot and stays black.
    png_set_IHDR(png, info, png_uint_32(r.width), png_uint_32(r.height), 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Dots per metre, so that viewers know the page's size on paper.
    png_set_pHYs(png, info, png_uint_32(std::lround(r.h_dpi / 0.0254)), png_uint_32(std::lround(r.v_dpi / 0.0254)),
                 PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // Eight pixels a byte, leftmost in the high bit. A width of 2550 gives 319 bytes.
    std::vector<png_byte> row(size_t(r.width + 7) / 8);
    for (int y = 0; y < r.height; ++y) {
        std::fill(row.begin(), row.end(), 0);
        const uint8_t* p = r.pixels.data() + size_t(y) * size_t(r.width);
        for (int x = 0; x < r.width; ++x)
            if (p[x]) row[size_t(x) / 8] |= png_byte(0x80 >> (x % 8));
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
}

}  // namespace

bool write_page_png(const std::string& path, const PageRaster& raster, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    // A libpng error longjmps back here with a nonzero value, which takes the else branch and sets
    // ok to false.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        write_rows(png, info, raster);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    // A failed close, for example one that loses buffered data, also fails the page.
    if (std::fclose(file) != 0) ok = false;
    if (!ok) error = "cannot write " + path;
    return ok;
}

struct PageFiles::Pdf {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

PageFiles::PageFiles(std::string base_name) : base_(std::move(base_name)) {}

PageFiles::~PageFiles() { close(); }

bool PageFiles::write(const PrintedPage& page, std::string& error) {
    const PageRaster raster = page.draw();
    // pages_ grows only after the PNG is written, so the first page is -1.png and a failed page's
    // number is used again.
    const std::string png_path = base_ + "-" + std::to_string(pages_ + 1) + ".png";
    if (!write_page_png(png_path, raster, error)) return false;
    ++pages_;

    // Paper units become PDF points, so 8.5 inches becomes 612 pt.
    const double width_pt = double(page.paper().width) / units_per_inch * points_per_inch;
    const double height_pt = double(page.paper().height) / units_per_inch * points_per_inch;
    if (!pdf_) {
        pdf_ = std::make_unique<Pdf>();
        // The PDF is created lazily at the first page's size. Each page then sets its own size, so
        // later pages may differ, for example when turned to landscape.
        pdf_->surface = cairo_pdf_surface_create((base_ + ".pdf").c_str(), width_pt, height_pt);
        pdf_->cr = cairo_create(pdf_->surface);
    }
    // cairo reports a failed file through the surface's status, which stays set, so each later
    // write fails here as well.
    if (cairo_surface_status(pdf_->surface) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + base_ + ".pdf";
        return false;
    }
    cairo_pdf_surface_set_size(pdf_->surface, width_pt, height_pt);

    // The dots as an A1 mask painted black: small in the file and sharp at any zoom.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, raster.width, raster.height);
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < raster.height; ++y) {
        // cairo's A1 rows are 32-bit words, `stride` bytes apart. A set bit is opaque, so a 0
        // pixel is painted black.
        auto* words = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        const uint8_t* p = raster.pixels.data() + size_t(y) * size_t(raster.width);
        for (int x = 0; x < raster.width; ++x) {
            const uint32_t bit = 1u << (x % 32);  // cairo's A1 is native-endian words, little bit first
            if (p[x] == 0)
                words[x / 32] |= bit;
            else
                words[x / 32] &= ~bit;
        }
    }
    cairo_surface_mark_dirty(mask);
    cairo_t* cr = pdf_->cr;
    cairo_save(cr);
    // Paints the whole page white first, so only the masked dots come out black.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Scales raster pixels to points: at 300 dpi a pixel is 0.24 pt.
    cairo_scale(cr, points_per_inch / raster.h_dpi, points_per_inch / raster.v_dpi);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
    // Nearest filtering keeps the dot edges hard when the page is scaled.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_mask(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
    cairo_show_page(cr);
    cairo_surface_destroy(mask);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + base_ + ".pdf";
        return false;
    }
    return true;
}

// Returns at once when no PDF was started, and resetting pdf_ makes a second call do nothing.
void PageFiles::close() {
    if (!pdf_) return;
    cairo_destroy(pdf_->cr);
    cairo_surface_finish(pdf_->surface);
    cairo_surface_destroy(pdf_->surface);
    pdf_.reset();
}

}  // namespace host::pages
