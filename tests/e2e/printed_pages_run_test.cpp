// Whole print jobs: the built lumora prints one picture on each of the fourteen printers
// into a pages: sink, and every page must show the picture as the PostScript job does when
// Ghostscript renders it: the same size on paper, the same black where the picture is black.
#include <png.h>

#include <algorithm>
#include <string>
#include <vector>

#include "browser_run_fixture.h"

namespace {

// A page read back: ink where the grey level is below half, with its resolution.
struct Page {
    int width = 0, height = 0;
    double h_dpi = 0, v_dpi = 0;
    std::vector<uint8_t> ink;
    bool at(int x, int y) const { return ink[size_t(y) * size_t(width) + size_t(x)] != 0; }
};

bool read_page(const std::string& path, Page& page) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_GRAY;
    std::vector<png_byte> grey(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr)) return false;
    page.width = int(image.width);
    page.height = int(image.height);
    page.ink.resize(grey.size());
    for (size_t i = 0; i < grey.size(); ++i) page.ink[i] = grey[i] < 128;
    // The resolution, from the pHYs chunk (dots per metre).
    FILE* f = std::fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_read_info(png, info);
        page.h_dpi = png_get_x_pixels_per_meter(png, info) * 0.0254;
        page.v_dpi = png_get_y_pixels_per_meter(png, info) * 0.0254;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return page.h_dpi > 0 && page.v_dpi > 0;
}

// The inked area of a page, in dots, and its size in inches.
struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1;
    double width_in = 0, height_in = 0;
};

InkBox ink_box(const Page& p) {
    InkBox b{p.width, p.height, -1, -1};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y)) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    b.width_in = (b.right - b.left + 1) / p.h_dpi;
    b.height_in = (b.bottom - b.top + 1) / p.v_dpi;
    return b;
}

// The share of ink in each cell of a 4 x 4 grid over the inked area: where the picture is
// black and where it is white, whatever the resolution.
std::vector<double> ink_grid(const Page& p, const InkBox& b) {
    std::vector<double> cells(16, 0.0), counts(16, 0.0);
    for (int y = b.top; y <= b.bottom; ++y)
        for (int x = b.left; x <= b.right; ++x) {
            const int cx = (x - b.left) * 4 / (b.right - b.left + 1);
            const int cy = (y - b.top) * 4 / (b.bottom - b.top + 1);
            cells[size_t(cy * 4 + cx)] += p.at(x, y);
            counts[size_t(cy * 4 + cx)] += 1;
        }
    for (size_t i = 0; i < 16; ++i) cells[i] /= std::max(counts[i], 1.0);
    return cells;
}

class PrintedPagesRun : public BrowserRun {
  protected:
    void SetUp() override {
        BrowserRun::SetUp();
        // 64 x 48, two colours: the left half black, the top quarter of the right half black.
        const std::string path = (dir_ / "PIC.GIF").string();
        int error = 0;
        GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
        ASSERT_NE(gif, nullptr);
        GifColorType colours[2] = {rgb(255, 255, 255), rgb(0, 0, 0)};
        ColorMapObject* map = GifMakeMapObject(2, colours);
        EGifPutScreenDesc(gif, 64, 48, 1, 0, map);
        EGifPutImageDesc(gif, 0, 0, 64, 48, false, nullptr);
        for (int y = 0; y < 48; ++y) {
            std::vector<GifPixelType> row(64, 0);
            for (int x = 0; x < 64; ++x) row[size_t(x)] = x < 32 || y < 12;
            EGifPutLine(gif, row.data(), 64);
        }
        EGifCloseFile(gif, &error);
        GifFreeMapObject(map);
    }

    // Prints PIC.GIF 3 inches wide on `printer` into pages:pN; false when no page came out.
    bool print_on(int printer, Page& page) {
        const std::string name = "p" + std::to_string(printer);
        run("{wait 5}p{wait 5}{Esc}{wait 5}{Esc}",
            {"--lpt1=pages:" + (dir_ / name).string(), "-p" + std::to_string(printer), "-pdlpt1:", "-px300",
             "-py0", "-pfy", "PIC.GIF"});
        // Kept in the build's test output, to be looked at by eye.
        const std::filesystem::path kept = std::filesystem::path(binary_dir()) / "test-output" / "printed-pages";
        std::error_code ignored;
        std::filesystem::create_directories(kept, ignored);
        std::filesystem::copy_file(dir_ / (name + "-1.png"), kept / (name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, ignored);
        return read_page((dir_ / (name + "-1.png")).string(), page);
    }
};

TEST_F(PrintedPagesRun, EveryPrinterPrintsThePictureAsPostScriptDoes) {
    if (std::system("gs --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "Ghostscript is not installed";
    Page reference;
    ASSERT_TRUE(print_on(14, reference)) << err_;
    const InkBox ref_box = ink_box(reference);
    ASSERT_NEAR(ref_box.width_in, 3.0, 0.02);
    const std::vector<double> ref_grid = ink_grid(reference, ref_box);

    for (int printer = 1; printer <= 13; ++printer) {
        SCOPED_TRACE("printer " + std::to_string(printer));
        Page page;
        ASSERT_TRUE(print_on(printer, page)) << err_;
        EXPECT_TRUE(std::filesystem::exists(dir_ / ("p" + std::to_string(printer) + ".pdf")));
        const InkBox box = ink_box(page);
        // Two dots at the printer's coarsest resolution.
        const double tolerance = 2.0 / std::min(page.h_dpi, page.v_dpi);
        EXPECT_NEAR(box.width_in, ref_box.width_in, tolerance);
        EXPECT_NEAR(box.height_in, ref_box.height_in, tolerance);
        const std::vector<double> grid = ink_grid(page, box);
        for (size_t i = 0; i < grid.size(); ++i) EXPECT_NEAR(grid[i], ref_grid[i], 0.1) << "cell " << i;
    }
}

}  // namespace
