// The printer at the end of a port: command streams written by hand, each with the dots it
// must put where on the page, in the page's own grid.
#include "host/pages/page_printer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/scratch_directory.h"
#include "host/pages/dot_matrix_printer.h"
#include "host/pages/okidata_printer.h"
#include "host/pages/page_files.h"
#include "host/pages/pcl_printer.h"
#include "host/pages/postscript_printer.h"

namespace host::pages {
namespace {

using Bytes = std::vector<uint8_t>;

// A position in pixels of a page raster, x across and y down from the top-left corner, as ink_at
// indexes it.
struct Dot {
    int x, y;
};

// One hand-written stream for a model, with what the first page must show and how many pages must
// come out.
struct StreamCase {
    const char* what;
    PrinterModel model;
    Bytes bytes;
    int h_dpi, v_dpi;        // the grid of the first page
    std::vector<Dot> ink;    // on the first page
    std::vector<Dot> paper;  // left white on the first page
    // The number of pages the whole stream must produce.
    int pages;
};

// The pages a printer makes of `bytes` (fed a byte at a time, as a port delivers them).
std::vector<PageRaster> print(PrinterModel model, const Bytes& bytes) {
    // The printer hands each finished page to done, which draws it at once and keeps the raster.
    std::vector<PageRaster> pages;
    auto done = [&](const PrintedPage& page) { pages.push_back(page.draw()); };
    std::unique_ptr<PrinterLanguage> printer;
    // Each model picks a printer class, and the bool picks its variant: ThinkJet for PCL, X24 for
    // IBM, LQ for Epson. Every other model, epson_fx among them, gets the Epson dot-matrix
    // printer.
    switch (model) {
        case PrinterModel::okidata: printer = std::make_unique<OkidataPrinter>(letter_paper, done); break;
        case PrinterModel::laserjet:
        case PrinterModel::thinkjet:
            printer = std::make_unique<PclPrinter>(model == PrinterModel::thinkjet, letter_paper, done);
            break;
        case PrinterModel::ibm:
        case PrinterModel::ibm_x24:
            printer = std::make_unique<DotMatrixPrinter>(DotMatrixFamily::ibm, model == PrinterModel::ibm_x24,
                                                         letter_paper, done);
            break;
        default:
            printer = std::make_unique<DotMatrixPrinter>(DotMatrixFamily::epson, model == PrinterModel::epson_lq,
                                                         letter_paper, done);
    }
    CommandStream stream;
    // Bytes reach the printer one at a time through the CommandStream, as from a port.
    for (uint8_t b : bytes) stream.put(*printer, b);
    // After the last byte the stream is flushed and then the printer finished, in that order, so a
    // page still open reaches done.
    stream.flush(*printer);
    printer->finish();
    return pages;
}

// Joins byte vectors, so text commands and raw raster bytes can be spliced into one stream.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// The bytes of a string, escape characters included, for commands written as text.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Ink is a pixel of value 0; a position off the page counts as paper instead of being read out of
// range.
bool ink_at(const PageRaster& r, Dot d) {
    return d.x >= 0 && d.y >= 0 && d.x < r.width && d.y < r.height && r.pixels[size_t(d.y) * size_t(r.width) + size_t(d.x)] == 0;
}

// Counts every black pixel on the page.
size_t ink_count(const PageRaster& r) {
    size_t n = 0;
    for (uint8_t p : r.pixels) n += p == 0;
    return n;
}

// Dot-matrix heads start a quarter inch in: column 0 is dot 15 at 60 dpi, 60 at 240 dpi.
const StreamCase stream_cases[] = {
    {"ESC K: 60 dpi, bit 7 the top pin", PrinterModel::epson_fx,
     {0x1B, 'K', 2, 0, 0x80, 0x01}, 60, 72, {{15, 0}, {16, 7}}, {{15, 7}, {16, 0}}, 1},
    {"ESC Z: 240 dpi; ESC 3 24 and LF move 24/216 inch, a third of the 72 dpi band", PrinterModel::epson_fx,
     Bytes{0x1B, '3', 24, 0x0A, 0x1B, 'Z', 1, 0, 0xFF}, 240, 72, {{60, 8}, {60, 15}}, {{60, 7}, {60, 16}}, 1},
    {"ESC * 4: 80 dpi after ESC A 8 and a line feed (8/72 inch)", PrinterModel::epson_fx,
     Bytes{0x1B, 'A', 8, 0x0A, 0x1B, '*', 4, 1, 0, 0x40}, 80, 72, {{20, 9}}, {{20, 8}}, 1},
    {"three passes 1/216 inch apart make a 216 dpi band", PrinterModel::epson_fx,
     Bytes{0x1B, 'Z', 1, 0, 0x80, 0x1B, '3', 1, 0x0A, 0x0D, 0x1B, 'Z', 1, 0, 0x80}, 240, 216, {{60, 0}, {60, 1}},
     {{60, 2}, {60, 3}}, 1},
    {"ESC * 40: 24 pins in three bytes a column, 360 x 180", PrinterModel::epson_lq,
     {0x1B, '*', 40, 1, 0, 0x80, 0x00, 0x01}, 360, 180, {{90, 0}, {90, 23}}, {{90, 1}, {90, 22}}, 1},
    {"24-pin line spacing: ESC 3 24 is 24/180 inch", PrinterModel::epson_lq,
     {0x1B, '3', 24, 0x0A, 0x1B, '*', 40, 1, 0, 0x80, 0, 0}, 360, 180, {{90, 24}}, {{90, 0}}, 1},
    {"IBM: ESC A stores, ESC 2 puts it into effect", PrinterModel::ibm,
     {0x1B, 'A', 12, 0x0A, 0x1B, '2', 0x0A, 0x1B, 'K', 1, 0, 0x80}, 60, 72, {{15, 24}}, {{15, 12}}, 1},
    {"IBM X24: ESC [ \\ sets 1/180, ESC [ g mode 12 is 24 dots at 360 dpi", PrinterModel::ibm_x24,
     {0x1B, '[', '\\', 4, 0, 0, 0, 0xB4, 0, 0x1B, '3', 18, 0x0A, 0x1B, '[', 'g', 4, 0, 0x0C, 0x00, 0x80, 0x00},
     360, 180, {{90, 18 + 8}}, {{90, 18}}, 1},
    {"form feed: the next page", PrinterModel::epson_fx,
     {0x1B, 'K', 1, 0, 0x80, 0x0C, 0x1B, 'K', 1, 0, 0x01}, 60, 72, {{15, 0}}, {{15, 7}}, 2},
    {"a command cut off at the end draws nothing; the page before it stays", PrinterModel::epson_fx,
     {0x1B, 'K', 1, 0, 0x80, 0x0D, 0x1B, 'K', 200, 0, 0xFF}, 60, 72, {{15, 0}}, {{15, 1}}, 1},
    {"Okidata: ETX enters graphics, bit 0 the top pin, ETX SO a 7-dot line", PrinterModel::okidata,
     {0x03, 0x81, 0x03, 0x0E, 0xC0, 0x03, 0x02}, 80, 72, {{20, 0}, {20, 13}}, {{20, 6}, {21, 0}}, 1},
    {"Okidata: 0x83 sent twice is one column of pattern 3", PrinterModel::okidata,
     {0x03, 0x83, 0x83, 0x81}, 80, 72, {{20, 0}, {20, 1}, {21, 0}}, {{20, 2}, {21, 1}}, 1},
    {"PCL: 300 dpi raster at the cursor, logical page a quarter inch in", PrinterModel::laserjet,
     text("\x1b&l0E\x1b*t300R\x1b*p100Y\x1b*p300X\x1b*r1A\x1b*b2W") + Bytes{0x80, 0x01} +
         text("\x1b*b1W") + Bytes{0x80} + text("\x1b*rB\x1b" "E"),
     300, 300, {{375, 100}, {390, 100}, {375, 101}}, {{376, 100}, {375, 102}}, 1},
    {"PCL: TIFF PackBits rows (mode 2)", PrinterModel::laserjet,
     text("\x1b&l0E\x1b*t150R\x1b*r0A\x1b*b2M\x1b*b2W") + Bytes{0xFF, 0xF0} + text("\x1b*rB"), 300, 150,
     // The quarter inch is 37.5 dots at 150 dpi: the page's grid becomes 300 dpi, two cells a dot.
     {{75, 0}, {82, 0}, {91, 0}, {98, 0}}, {{83, 0}, {90, 0}, {99, 0}}, 1},
    {"PCL: combined ESC *b2m1W with data, 75 dpi after a reset", PrinterModel::laserjet,
     text("\x1b" "E\x1b&l0E\x1b*r0A\x1b*b0m1W") + Bytes{0x40} + text("\x1b*rB"), 300, 75, {{79, 0}, {82, 0}},
     {{78, 0}, {83, 0}}, 1},
    {"ThinkJet: 1280 dots over 6.67 inches, 96 rows an inch", PrinterModel::thinkjet,
     text("\x1b*r1280S\x1b*rA\x1b*b1W") + Bytes{0x80} + text("\x1b*b1W") + Bytes{0x40} + text("\x1b*rB\x0c"), 192,
     96, {{48, 0}, {49, 1}}, {{49, 0}, {48, 1}}, 1},
};

TEST(PagePrinter, CommandStreamsPutTheirDots) {
    for (const StreamCase& c : stream_cases) {
        // The trace carries the case's description, so a failed expectation names its stream.
        SCOPED_TRACE(c.what);
        const std::vector<PageRaster> pages = print(c.model, c.bytes);
        // ASSERT, so pages[0] is read only once the page count is known to be right.
        ASSERT_EQ(int(pages.size()), c.pages);
        const PageRaster& p = pages[0];
        EXPECT_EQ(p.h_dpi, c.h_dpi);
        EXPECT_EQ(p.v_dpi, c.v_dpi);
        // Every dot listed as ink must be black, and every dot listed as paper must be white.
        for (Dot d : c.ink) EXPECT_TRUE(ink_at(p, d)) << d.x << "," << d.y;
        for (Dot d : c.paper) EXPECT_FALSE(ink_at(p, d)) << d.x << "," << d.y;
    }
}

// Pages drawn at different resolutions still cover the same letter paper in inches.
TEST(PagePrinter, PagesOfDifferentResolutionsAreTheSizeOfThePaper) {
    const auto fx = print(PrinterModel::epson_fx, {0x1B, 'Z', 1, 0, 0x80});
    const auto lj = print(PrinterModel::laserjet, text("\x1b*t300R\x1b*r0A\x1b*b1W\x80"));
    ASSERT_EQ(fx.size(), 1u);
    ASSERT_EQ(lj.size(), 1u);
    // 2040 / 240 and 792 / 72 are exact, so comparing doubles with == is safe here.
    EXPECT_EQ(fx[0].width * 1.0 / fx[0].h_dpi, 8.5);
    EXPECT_EQ(fx[0].height * 1.0 / fx[0].v_dpi, 11.0);
    // 2550 by 3300 is 8.5 by 11 inches at 300 dpi.
    EXPECT_EQ(lj[0].width, 2550);
    EXPECT_EQ(lj[0].height, 3300);
}

TEST(PagePrinter, TextIsDrawnWithTheBuiltInFont) {
    const auto pages = print(PrinterModel::epson_fx, text("HELLO\r\n"));
    ASSERT_EQ(pages.size(), 1u);
    // HELLO must leave more than 50 black dots; the glyph shapes themselves are not checked.
    EXPECT_GT(ink_count(pages[0]), 50u);
    // Spaces and line ends alone put no ink on the page.
    const auto none = print(PrinterModel::epson_fx, text("   \r\n\r\n"));
    EXPECT_TRUE(none.empty());  // a page with nothing on it never comes out
}

TEST(PagePrinter, BadInputNeverCrashes) {
    // Counts far larger than the data, absurd resolutions and binary noise.
    const Bytes streams[] = {
        {0x1B, '*', 40, 0xFF, 0xFF, 1, 2, 3},
        text("\x1b*t99999R\x1b*b999999W\x80"),
        text("\x1b*p-99999999Y\x1b*r1A\x1b*b1W\x80\x1b*p99999999X\x1b*b1W\xff"),
        {0x1B, '[', 'g', 0, 0, 0x1B, '[', 'g', 1, 0, 0xFF},
        {0x03, 0x03},
        {0x1B},
    };
    // 4000 bytes from a linear congruential generator with a fixed seed, keeping bits 16 to 23 of
    // each state, so the noise is the same on every run; unsigned overflow wraps by rule.
    Bytes noise(4000);
    uint32_t seed = 12345;
    for (uint8_t& b : noise) b = uint8_t((seed = seed * 1103515245 + 12345) >> 16);
    for (PrinterModel m : {PrinterModel::epson_fx, PrinterModel::epson_lq, PrinterModel::ibm, PrinterModel::ibm_x24,
                           PrinterModel::okidata, PrinterModel::laserjet, PrinterModel::thinkjet}) {
        // The test only checks that each stream is printed to the end without a crash; the pages
        // are thrown away.
        for (const Bytes& s : streams) print(m, s);
        print(m, noise);
    }
}

TEST(PagePrinter, TheFirstBytesTellThePrinter) {
    struct Case {
        Bytes bytes;
        bool complete;
        PrinterModel expected;
    };
    // complete tells detect_printer that no more bytes will come. With false it may answer
    // automatic to wait for more, as the two repeated byte strings show, and with true it settles
    // on IBM or Epson FX.
    const Case cases[] = {
        {text("%!PS-Adobe-2.0\r\n"), false, PrinterModel::postscript},
        {text("\x04%!"), false, PrinterModel::postscript},
        {text("\x1b&l0o0E"), false, PrinterModel::laserjet},
        {text("\x1b" "E\x1b*t300R"), false, PrinterModel::laserjet},
        {text("\x1b*r1280S\x1b*rA"), false, PrinterModel::thinkjet},
        {{0x03}, false, PrinterModel::okidata},
        {{0x1B, 0x55, 0x00, 0x1B, 0x35, 0x00, 0x1B, 0x5B, 0x5C}, false, PrinterModel::ibm_x24},
        {{0x1B, 0x36, 0x1B, 0x35, 0x00, 0x1B, 0x55, 0x00}, false, PrinterModel::automatic},  // more may say X24
        {{0x1B, 0x36, 0x1B, 0x35, 0x00, 0x1B, 0x55, 0x00}, true, PrinterModel::ibm},
        {{0x1B, 0x40, 0x1B, 0x36}, false, PrinterModel::epson_fx},
        {{0x1B, 0x33, 0x18, 0x0A}, false, PrinterModel::automatic},  // could still be IBM
        {{0x1B, 0x33, 0x18, 0x0A}, true, PrinterModel::epson_fx},
        {{0x1B, 0x2A, 0x04, 0x10, 0x00}, false, PrinterModel::epson_fx},
        {text("Hello"), false, PrinterModel::epson_fx},
    };
    // The bytes are printed as a string, so a failure shows which case broke.
    for (const Case& c : cases)
        EXPECT_EQ(detect_printer(c.bytes.data(), c.bytes.size(), c.complete), c.expected)
            << std::string(c.bytes.begin(), c.bytes.end());
}

TEST(PagePrinter, SinkNamesPrinterAndPaper) {
    struct Case {
        const char* text;
        bool ok;
        PrinterModel model;
        const char* paper;
        const char* name;
    };
    // A sink is an optional model or paper, or both in either order with a comma between, then a
    // colon and the base name of the output files. With no colon, the whole text is the base name,
    // the model is automatic and the paper is letter. An empty base name, an empty text or an
    // unknown model fail.
    const Case cases[] = {
        {"out/page", true, PrinterModel::automatic, "letter", "out/page"},
        {"epson-fx:p", true, PrinterModel::epson_fx, "letter", "p"},
        {"a4,laserjet:p", true, PrinterModel::laserjet, "a4", "p"},
        {"ibm-x24,a4:/tmp/x", true, PrinterModel::ibm_x24, "a4", "/tmp/x"},
        {"epson-fx:", false, PrinterModel::automatic, "", ""},
        {"", false, PrinterModel::automatic, "", ""},
        {"daisywheel:p", false, PrinterModel::automatic, "", ""},
    };
    for (const Case& c : cases) {
        PageSinkSettings s;
        std::string error;
        // ASSERT, so the fields are read only for texts that parsed; for the others only a
        // non-empty error is needed.
        ASSERT_EQ(parse_page_sink(c.text, s, error), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(s.model, c.model) << c.text;
        // The paper name is a C string, so it is compared by contents.
        EXPECT_STREQ(s.paper.name, c.paper);
        EXPECT_EQ(s.base_name, c.name);
    }
}

// Reads a PNG back as grey bytes, with its resolution in dots per metre.
bool read_grey_png(const std::string& path, int& width, int& height, std::vector<uint8_t>& grey,
                   png_uint_32* x_per_metre = nullptr) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    // libpng reports errors by a longjmp back to this setjmp; on that path ok stays false, and the
    // structs and the file are still freed below.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_read_info(png, info);
        // These transforms make every PNG 8-bit grey: low bit depths are widened, 16-bit samples
        // cut to 8, colour turned to grey with default weights and alpha dropped.
        // png_read_update_info applies them before the size is read.
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_strip_16(png);
        png_set_rgb_to_gray_fixed(png, 1, -1, -1);
        png_set_strip_alpha(png);
        png_read_update_info(png, info);
        width = int(png_get_image_width(png, info));
        height = int(png_get_image_height(png, info));
        // The horizontal pixels per metre from the file's pHYs chunk, which libpng gives as 0 when
        // the chunk is missing.
        if (x_per_metre) *x_per_metre = png_get_x_pixels_per_meter(png, info);
        grey.assign(size_t(width) * size_t(height), 0);
        // Row pointers into grey, so libpng writes the image straight into the flat buffer, one
        // row of width bytes after another.
        std::vector<png_bytep> rows(static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) rows[size_t(y)] = grey.data() + size_t(y) * size_t(width);
        png_read_image(png, rows.data());
        ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return ok;
}

TEST(PagePrinter, PagesBecomePngFilesAndOnePdf) {
    const std::filesystem::path dir = make_scratch_directory("pages");
    const std::string base = (dir / "job").string();
    {
        PageSinkSettings s;
        std::string error;
        ASSERT_TRUE(parse_page_sink("epson-fx:" + base, s, error));
        PagePrinter printer(s);
        // A form feed separates the two parts of this stream, so the bytes after it start a second
        // page.
        for (uint8_t b : Bytes{0x1B, 'Z', 2, 0, 0xFF, 0xFF, 0x0C, 0x1B, 'K', 1, 0, 0x80}) printer.put(b);
        printer.close();  // the second page, left open, comes out at the end
        EXPECT_EQ(printer.pages_written(), 2);
        // An empty message list means the printer reported no problem with this stream.
        EXPECT_TRUE(printer.messages().empty());
    }
    int w = 0, h = 0;
    std::vector<uint8_t> grey;
    png_uint_32 per_metre = 0;
    // Pages are written as base-1.png, base-2.png and so on, and one base.pdf holds them all.
    ASSERT_TRUE(read_grey_png(base + "-1.png", w, h, grey, &per_metre));
    EXPECT_EQ(w, 2040);  // 8.5 inches at 240 dpi
    EXPECT_EQ(h, 792);   // 11 inches at 72 dpi
    // 240 dpi is 240 / 0.0254 = 9448.8 dots per metre, stored rounded to 9449.
    EXPECT_EQ(per_metre, 9449u);
    // In row 0, column 0 of the 240 dpi graphics lands at dot 60, a quarter inch in, and dot 59 is
    // still paper.
    EXPECT_EQ(grey[60], 0);
    EXPECT_EQ(grey[59], 255);
    EXPECT_TRUE(std::filesystem::exists(base + "-2.png"));
    // No third page: close ended the job on page two.
    EXPECT_FALSE(std::filesystem::exists(base + "-3.png"));

    // The PDF, drawn by Ghostscript, has the same dots at the same place on the paper.
    if (!ghostscript_available()) GTEST_SKIP() << "no Ghostscript";
    // %d makes Ghostscript write one numbered PNG for each page of the PDF.
    const std::string drawn = (dir / "pdf-%d.png").string();
    // Ghostscript draws the PDF in grey at 240 dpi, so a letter page is 2040 by 2640 dots; the
    // quotes keep the paths as single shell words.
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r240 -sOutputFile='" + drawn +
                                "' '" + base + ".pdf' >/dev/null 2>&1";
    // A non-zero status from the shell fails the test; the output of gs is thrown away.
    ASSERT_EQ(std::system(command.c_str()), 0);
    int pw = 0, ph = 0;
    std::vector<uint8_t> pdf;
    ASSERT_TRUE(read_grey_png((dir / "pdf-1.png").string(), pw, ph, pdf));
    EXPECT_EQ(pw, 2040);
    EXPECT_EQ(ph, 2640);
    EXPECT_LT(pdf[60], 128);   // the top pin of column 0, a quarter inch in
    // Two dots left of the inked column, still paper.
    EXPECT_GT(pdf[58], 128);
    EXPECT_LT(pdf[size_t(pw) * 24 + 61], 128);  // pin 7 of column 1: rows 23.3-26.7 at 240 dpi
    // Both pages went into the one PDF.
    EXPECT_TRUE(std::filesystem::exists(dir / "pdf-2.png"));
    std::filesystem::remove_all(dir);
}

TEST(PagePrinter, PostScriptGoesToGhostscript) {
    if (!ghostscript_available()) GTEST_SKIP() << "no Ghostscript";
    const std::filesystem::path dir = make_scratch_directory("pagesps");
    const std::string base = (dir / "ps").string();
    PageSinkSettings s;
    std::string error;
    // A plain base name leaves the model automatic, so the job's first bytes, %!, pick PostScript.
    ASSERT_TRUE(parse_page_sink(base, s, error));
    {
        PagePrinter printer(s);
        // A filled box in points from the bottom-left corner: 72 to 216 across and 648 to 720 up,
        // which is 1 to 3 inches across and 1 to 2 inches down an 11-inch page.
        const std::string job = "%!PS\n72 720 moveto 144 0 rlineto 0 -72 rlineto -144 0 rlineto fill showpage\n";
        for (char c : job) printer.put(uint8_t(c));
        printer.close();
        EXPECT_TRUE(printer.messages().empty());
    }
    int w = 0, h = 0;
    std::vector<uint8_t> grey;
    ASSERT_TRUE(read_grey_png(base + "-1.png", w, h, grey));
    // 2550 dots is 8.5 inches at 300 dpi.
    EXPECT_EQ(w, 2550);
    EXPECT_LT(grey[size_t(w) * 400 + 450], 128);  // inside the box: 1.5 in across, 1.33 in down
    // Row 100 is a third of an inch down, above the box.
    EXPECT_GT(grey[size_t(w) * 100 + 450], 128);
    std::ifstream pdf(base + ".pdf", std::ios::binary);
    std::string head(4, '\0');
    pdf.read(head.data(), 4);
    // The PDF is checked only by its first four bytes, %PDF.
    EXPECT_EQ(head, "%PDF");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace host::pages
