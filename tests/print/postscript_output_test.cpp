// PostScript jobs: the parameter line, the hexadecimal rows, and whole jobs rendered by
// Ghostscript and compared with the picture at its printed size and place.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/scratch_directory.h"
#include "print_job_fixture.h"

namespace {

using PostScriptTest = PrintJobTest;

struct Geometry {
    uint16_t orientation, paper_height, width, height, left, top, unit;
};

class PostScriptJob : public PrintJobTest {
  protected:
    // A job of `picture` (grey levels with 8-bit samples, 0/1 with 1-bit samples).
    void print_postscript(const Picture& picture, const Geometry& g, uint16_t bits, uint16_t form_feed) {
        const uint16_t columns = uint16_t(picture[0].size()), rows = uint16_t(picture.size());
        ps_set_parameters(g.orientation, g.paper_height, g.width, g.height, g.left, g.top, g.unit, columns, rows,
                          bits);
        ASSERT_STREQ(start_print_job(postscript_printer, columns, rows, 0, 0, "LPT1"), "");
        for (const Bytes& row : picture) ASSERT_EQ(print_row(row.data()), 0);
        ASSERT_STREQ(end_print_job(form_feed), "");
    }

    // Runs Ghostscript on what was sent; returns its standard output, or "" with
    // ghostscript_ran false when it failed.
    std::string ghostscript(const std::string& options, const std::string& prefix_code = "") {
        const auto dir = make_scratch_directory("psjob");
        const auto ps = dir / "job.ps";
        Bytes job(prefix_code.begin(), prefix_code.end());
        job.insert(job.end(), sent.begin(), sent.end());
        write_bytes(ps, job);
        const std::string command =
            "gs -q -dSAFER -dBATCH -dNOPAUSE " + options + " " + ps.string() + " 2>&1";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return out;
        char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
        ghostscript_ran = pclose(pipe) == 0;
        return out;
    }

    struct Page {
        int width = 0, height = 0;
        Bytes grey;
        int at(int x, int y) const { return grey[size_t(y) * size_t(width) + size_t(x)]; }
    };

    // Renders at `dpi` on a page of the given size in points, as 8-bit grey.
    Page render(int dpi, int page_width_points, int page_height_points) {
        const auto out = make_scratch_directory("psjob") / "page.pgm";
        std::filesystem::remove(out);
        const std::string messages = ghostscript(
            "-sDEVICE=pgmraw -r" + std::to_string(dpi) + " -dDEVICEWIDTHPOINTS=" +
            std::to_string(page_width_points) + " -dDEVICEHEIGHTPOINTS=" + std::to_string(page_height_points) +
            " -dFIXEDMEDIA -sOutputFile=" + out.string());
        EXPECT_TRUE(ghostscript_ran) << messages;
        EXPECT_EQ(messages, "");
        Page page;
        std::ifstream in(out, std::ios::binary);
        if (!in) return page;
        // "P5", width, height, largest value, with "#" comment lines between them.
        int fields[3] = {};
        std::string word;
        in >> word;
        for (int& field : fields) {
            while (in >> std::ws && in.peek() == '#') std::getline(in, word);
            in >> field;
        }
        in.get();
        page.width = fields[0];
        page.height = fields[1];
        page.grey.resize(size_t(page.width) * size_t(page.height));
        in.read(reinterpret_cast<char*>(page.grey.data()), std::streamsize(page.grey.size()));
        return page;
    }

    bool ghostscript_ran = false;
};

bool have_ghostscript() { return std::system("gs --version >/dev/null 2>&1") == 0; }

std::string lines_of(const Bytes& sent, size_t from) {
    std::string text(sent.begin() + long(from), sent.end());
    std::string lengths;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lengths += std::to_string(at - start) + " ";
    return lengths;
}

TEST_F(PostScriptTest, ParameterLineCarriesTheSettings) {
    struct Case {
        Geometry g;
        uint16_t columns, rows, bits;
        const char* line;
    } cases[] = {
        {{0, 1100, 640, 400, 100, 100, 0}, 640, 480, 8, "0 1100 640 400 100 100 0 640 480 8 pgg\r\n"},
        {{1, 2970, 1000, 1500, 50, 0, 1}, 2, 65535, 1, "1 2970 1000 1500 50 0 1 2 65535 1 pgg\r\n"},
        // Sizes below 0.10 follow the picture's proportions, never a dot.
        {{0, 1100, 0, 400, 100, 100, 0}, 640, 480, 8, "0 1100 533 400 100 100 0 640 480 8 pgg\r\n"},
        {{0, 1100, 640, 9, 100, 100, 0}, 640, 480, 8, "0 1100 640 480 100 100 0 640 480 8 pgg\r\n"},
        {{0, 1100, 5, 0, 100, 100, 0}, 640, 480, 8, "0 1100 640 480 100 100 0 640 480 8 pgg\r\n"},
        {{0, 2970, 0, 0, 100, 100, 1}, 640, 480, 1, "0 2970 1625 1218 100 100 1 640 480 1 pgg\r\n"},
    };
    for (const Case& c : cases) {
        ps_set_parameters(c.g.orientation, c.g.paper_height, c.g.width, c.g.height, c.g.left, c.g.top, c.g.unit,
                          c.columns, c.rows, c.bits);
        EXPECT_STREQ(ps_parameters, c.line);
        EXPECT_EQ(ps_bits_per_sample, c.bits);
    }
}

TEST_F(PostScriptTest, RowsAreHexadecimalLinesOfAtMost64Digits) {
    struct Case {
        uint16_t bits, width;
        const char* lengths;  // of each line of one row
    } cases[] = {
        {1, 100, "26 "},
        {1, 8, "2 "},
        {1, 256, "64 "},
        {1, 257, "64 2 "},
        {8, 100, "64 64 64 8 "},
        {8, 32, "64 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ps_set_parameters(0, 1100, 640, 400, 100, 100, 0, c.width, 1, c.bits);
        begin(postscript_printer, c.width);
        const size_t start = sent.size();
        print_row(Bytes(c.width, 1).data());
        EXPECT_EQ(lines_of(sent, start), c.lengths);
        sent.clear();
    }
    // Samples: 1-bit rows packed from bit 7 with 0 black; 8-bit rows as the grey levels given.
    ps_set_parameters(0, 1100, 640, 400, 100, 100, 0, 10, 1, 1);
    begin(postscript_printer, 10);
    sent.clear();
    print_row(Bytes{0, 1, 1, 1, 1, 1, 1, 0, 3, 2}.data());
    EXPECT_EQ(std::string(sent.begin(), sent.end()), "7e80\r\n");
    ps_set_parameters(0, 1100, 640, 400, 100, 100, 0, 3, 1, 8);
    begin(postscript_printer, 3);
    sent.clear();
    print_row(Bytes{0x00, 0x7F, 0xFF}.data());
    EXPECT_EQ(std::string(sent.begin(), sent.end()), "007fff\r\n");
}

TEST_F(PostScriptJob, PictureIsDrawnInStripsOf32Rows) {
    if (!have_ghostscript()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    print_postscript(random_picture(16, 70, 1), {0, 1100, 100, 100, 100, 100, 0}, 1, 1);
    // Each image operator reports its height before drawing.
    const std::string heights =
        ghostscript("-sDEVICE=nullpage", "/image { 3 index =only ( ) print systemdict /image get exec } bind def\n");
    EXPECT_TRUE(ghostscript_ran);
    EXPECT_EQ(heights, "32 32 6 ");
}

TEST_F(PostScriptJob, CentimetresBecomePointsAt28Point24) {
    if (!have_ghostscript()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    print_postscript(random_picture(16, 4, 3), {0, 2970, 1000, 500, 100, 100, 1}, 1, 1);
    // The strip is scaled to the print width in points: 10.00 cm is 282.4 points.
    const std::string widths =
        ghostscript("-sDEVICE=nullpage", "/scale { 1 index =only ( ) print systemdict /scale get exec } bind def\n");
    EXPECT_TRUE(ghostscript_ran);
    EXPECT_EQ(widths, "282.4 ");
}

TEST_F(PostScriptJob, PageWithoutFormFeedIsNotPrinted) {
    if (!have_ghostscript()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    print_postscript(random_picture(16, 10, 2), {0, 1100, 100, 100, 100, 100, 0}, 1, 0);
    const std::string text(sent.begin(), sent.end());
    EXPECT_EQ(text.find("showpage"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 25), std::string("\nend\nrestore\n\n%%Trailer\n") + '\0');
    const std::string pages = ghostscript("-sDEVICE=nullpage", "/showpage { (page) print } bind def\n");
    EXPECT_TRUE(ghostscript_ran) << pages;
    EXPECT_EQ(pages, "");  // the trailer closes the dictionary and restores without errors
}

// Each device pixel whose centre lies well inside a picture pixel must show that pixel; the
// page around the picture stays white.
TEST_F(PostScriptJob, GhostscriptDrawsThePictureAtItsSizeAndPlace) {
    if (!have_ghostscript()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    struct Case {
        const char* what;
        Geometry g;
        uint16_t bits;
        int dpi, page_points;
    } cases[] = {
        {"portrait, inches, 8-bit", {0, 400, 120, 70, 50, 80, 0}, 8, 100, 288},
        {"portrait, inches, 1-bit", {0, 400, 120, 70, 50, 80, 0}, 1, 100, 288},
        {"landscape, inches, 8-bit", {1, 400, 120, 70, 50, 80, 0}, 8, 100, 288},
        {"portrait, centimetres, 8-bit", {0, 1000, 300, 200, 100, 150, 1}, 8, 127, 288},
        {"landscape, centimetres, 1-bit", {1, 1000, 300, 200, 100, 150, 1}, 1, 127, 288},
    };
    const uint16_t columns = 60, rows = 35;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        Picture picture = random_picture(columns, rows, c.bits);
        if (c.bits == 8)
            for (uint16_t y = 0; y < rows; ++y)
                for (uint16_t x = 0; x < columns; ++x) picture[y][x] = uint8_t((x * 37 + y * 91) % 256);
        print_postscript(picture, c.g, c.bits, 1);
        const Page page = render(c.dpi, c.page_points, c.page_points);
        ASSERT_GT(page.width, 0);
        // Points per unit as the prolog has them: 72 for inches, 28.24 for centimetres.
        const double pt = c.g.unit == 1 ? 28.24 : 72.0;
        const double to_device = double(c.dpi) / 72.0;
        const double gx = c.g.width / 100.0 * pt, gy = c.g.height / 100.0 * pt;
        const double gl = c.g.left / 100.0 * pt, gt = c.g.top / 100.0 * pt, pl = c.g.paper_height / 100.0 * pt;
        const double page_height = c.page_points;
        int checked = 0, wrong = 0;
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x) {
                // Device pixel centre in page coordinates (points, y up).
                const double px = (x + 0.5) / to_device, py = page_height - (y + 0.5) / to_device;
                double u, v;  // picture column and row, fractional
                if (c.g.orientation == 0) {
                    u = (px - gl) / gx * columns;
                    v = ((pl - gt) - py) / gy * rows;
                } else {
                    u = (py - gl) / gx * columns;
                    v = (px - gt) / gy * rows;
                }
                const double margin = 0.15;
                const bool inside = u > margin && v > margin && u < columns - margin && v < rows - margin;
                const bool outside = u < -margin || v < -margin || u > columns + margin || v > rows + margin;
                if (!inside && !outside) continue;
                if (inside && (u - std::floor(u) < margin || std::ceil(u) - u < margin ||
                               v - std::floor(v) < margin || std::ceil(v) - v < margin))
                    continue;
                int expected = 255;
                if (inside) {
                    const uint8_t sample = picture[size_t(v)][size_t(u)];
                    expected = c.bits == 8 ? sample : (sample & 1) * 255;
                }
                ++checked;
                if (std::abs(page.at(x, y) - expected) > 2 && ++wrong <= 5)
                    ADD_FAILURE() << "device pixel " << x << "," << y << " shows " << page.at(x, y) << ", expected "
                                  << expected << " (picture " << u << "," << v << ")";
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(checked, page.width * page.height / 2);
    }
}

}  // namespace
