// Whole print jobs of the built lumora, started with alt-P on a picture and delivered to the
// first parallel port's sink or to a print file, read back as a printer would read them: the
// dot-matrix and PCL streams by a decoder of their command sets, PostScript by Ghostscript.
#include <random>
#include <string>
#include <vector>

#include "browser_run_fixture.h"
#include "print/ghostscript_page.h"
#include "print/printer_decoder.h"

namespace {

using Picture = std::vector<std::vector<uint8_t>>;  // colour indices, rows top first

class PrintOutputRun : public BrowserRun {
  protected:
    // A GIF of `picture` whose palette entry i is the grey i (entry 1 white in a
    // two-colour picture).
    void write_gif(const std::string& name, const Picture& picture, int colours) {
        const std::string path = (dir_ / name).string();
        int error = 0;
        GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
        ASSERT_NE(gif, nullptr);
        std::vector<GifColorType> palette(static_cast<size_t>(colours));
        for (int i = 0; i < colours; ++i) {
            const GifByteType grey = GifByteType(colours == 2 ? i * 255 : i);
            palette[size_t(i)] = {grey, grey, grey};
        }
        ColorMapObject* map = GifMakeMapObject(colours, palette.data());
        const int width = int(picture[0].size()), height = int(picture.size());
        EGifPutScreenDesc(gif, width, height, 8, 0, map);
        EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
        for (const auto& row : picture) {
            std::vector<GifPixelType> line(row.begin(), row.end());
            EGifPutLine(gif, line.data(), width);
        }
        EGifCloseFile(gif, &error);
        GifFreeMapObject(map);
    }

    // alt-P prints the whole picture; PgDn then ends the file list.
    int print(const std::string& file, std::vector<std::string> options, const std::string& port_sink = "") {
        options.insert(options.begin(), "-rn");
        options.push_back(file);
        const std::string keys = "{wait 5}{Alt-P}{wait 30}{PgDn}";
        if (port_sink.empty()) return run(keys, options);
        // Host options come before the program's own.
        options.insert(options.begin(), "--lpt1=" + (dir_ / port_sink).string());
        return run(keys, options);
    }

    std::vector<uint8_t> bytes_of(const std::string& name) {
        const std::string text = read_file(dir_ / name);
        return std::vector<uint8_t>(text.begin(), text.end());
    }

    static Picture random_picture(int width, int height, unsigned seed, int colours) {
        std::mt19937 random(seed);
        Picture picture(static_cast<size_t>(height), std::vector<uint8_t>(static_cast<size_t>(width)));
        for (auto& row : picture)
            for (uint8_t& pixel : row) pixel = uint8_t(colours == 2 ? (random() % 3 != 0) : random() % 256);
        return picture;
    }
};

// One dot per picture pixel (a width of 0.00 is dot for dot; a height of 1.00 inch is as many
// rows as the printer has dots to the inch, the picture's height): the page must show the
// two-colour picture exactly, every row, bands in order.
TEST_F(PrintOutputRun, EveryRasterPrinterPrintsThePictureDotForDot) {
    struct Case {
        int printer, v_dpi;
    } cases[] = {{1, 72}, {2, 72},  {3, 72},   {4, 216}, {5, 300},  {6, 150}, {7, 96},
                 {8, 72}, {9, 180}, {10, 180}, {11, 72}, {12, 300}, {13, 600}};
    const int width = 45;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        const Picture picture = random_picture(width, c.v_dpi, unsigned(c.printer), 2);
        write_gif("DOTS.GIF", picture, 2);
        ASSERT_EQ(print("DOTS.GIF", {"-p" + std::to_string(c.printer), "-px0", "-py100"}, "port.prn"), 0)
            << err_;
        const DotPage page = decode_printer_stream(uint16_t(c.printer), bytes_of("port.prn"));
        EXPECT_EQ(page.problems, "");
        EXPECT_TRUE(page.page_ejected);
        int wrong = 0;
        for (int y = 0; y < c.v_dpi + 24; ++y) {
            std::vector<uint8_t> dots =
                size_t(y) < page.dots.size() ? page.dots[size_t(y)] : std::vector<uint8_t>();
            dots.resize(width + 8, 0);
            for (int x = 0; x < width + 8; ++x) {
                const uint8_t expected = y < c.v_dpi && x < width && picture[size_t(y)][size_t(x)] == 0;
                if (dots[size_t(x)] != expected && ++wrong <= 3)
                    ADD_FAILURE() << "row " << y << " column " << x << ": " << int(dots[size_t(x)]);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A print file named as the print device gets the same bytes a port would.
TEST_F(PrintOutputRun, PrintFileGetsWhatThePortGets) {
    write_gif("DOTS.GIF", random_picture(30, 24, 7, 2), 2);
    ASSERT_EQ(print("DOTS.GIF", {"-p9", "-px0", "-py0"}, "port.prn"), 0) << err_;
    ASSERT_EQ(print("DOTS.GIF", {"-p9", "-px0", "-py0", "-pdJOB.PRN"}), 0) << err_;
    const auto port = bytes_of("port.prn");
    EXPECT_GT(port.size(), 3u * 30u);
    EXPECT_EQ(bytes_of("JOB.PRN"), port);  // a new file takes the name as DOS wrote it
}

TEST_F(PrintOutputRun, PostScriptPagesShowThePictureAtTheirSizeAndPlace) {
    if (!ghostscript_available()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    struct Case {
        const char* what;
        int colours;
        std::vector<std::string> options;
        PrintPlacement placement;
        int dpi;
    } cases[] = {
        {"inches, 8-bit", 256, {"-px150", "-py100", "-pl50", "-pt80"}, {0, 1100, 150, 100, 50, 80, 0}, 60},
        {"inches, 1-bit", 2, {"-px150", "-py100", "-pl50", "-pt80"}, {0, 1100, 150, 100, 50, 80, 0}, 60},
        {"centimetres, 8-bit",
         256,
         {"-ul1", "-px400", "-py250", "-pl100", "-pt200"},
         {0, 1100, 400, 250, 100, 200, 1},
         36},
        {"centimetres, 1-bit",
         2,
         {"-ul1", "-px400", "-py250", "-pl100", "-pt200"},
         {0, 1100, 400, 250, 100, 200, 1},
         36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture picture = random_picture(60, 40, 11, c.colours);
        write_gif("GREYS.GIF", picture, c.colours);
        std::vector<std::string> options = {"-p14"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(print("GREYS.GIF", options, "job.ps"), 0) << err_;
        std::string messages;
        // A page 11 units high, as the default paper height says.
        const int page_points = c.placement.unit == 1 ? 311 : 792;
        const GreyPage page = render_page(dir_ / "job.ps", c.dpi, 612, page_points, messages);
        EXPECT_EQ(messages, "");
        ASSERT_GT(page.width, 0);
        // The printer is sent the palette's greys (the two-colour picture as black and white).
        Picture greys = picture;
        for (auto& row : greys)
            for (uint8_t& pixel : row) pixel = uint8_t(c.colours == 2 ? pixel * 255 : pixel);
        const PageComparison result = compare_page(page, c.dpi, c.placement, greys, 3);
        EXPECT_EQ(result.wrong, 0) << result.first_wrong;
        EXPECT_GT(result.checked, 1000);
    }
}

TEST_F(PrintOutputRun, PostScriptWithoutFormFeedPrintsNoPage) {
    if (!ghostscript_available()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    write_gif("GREYS.GIF", random_picture(20, 10, 3, 256), 256);
    ASSERT_EQ(print("GREYS.GIF", {"-p14", "-pfn"}, "job.ps"), 0) << err_;
    const std::string job = read_file(dir_ / "job.ps");
    EXPECT_EQ(job.find("showpage"), std::string::npos);
    std::string messages;
    const GreyPage page = render_page(dir_ / "job.ps", 30, 612, 792, messages);
    EXPECT_EQ(messages, "");
    EXPECT_EQ(page.width, 0);
}

}  // namespace
