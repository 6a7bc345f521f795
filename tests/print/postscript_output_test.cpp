// PostScript jobs: the parameter line, the hexadecimal rows, and whole jobs rendered by
// Ghostscript and compared with the picture at its printed size and place.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/scratch_directory.h"
#include "ghostscript_page.h"
#include "print_job_fixture.h"

namespace {

using PostScriptTest = PrintJobTest;

class PostScriptJob : public PrintJobTest {
  protected:
    // Removes the job files after every test, before the fixture's own teardown.
    void TearDown() override {
        std::filesystem::remove_all(make_scratch_directory("psjob"));
        PrintJobTest::TearDown();
    }

    // A job of `picture` (grey levels with 8-bit samples, 0/1 with 1-bit samples).
    void print_postscript(const Picture& picture, const PrintPlacement& g, uint16_t bits,
                          uint16_t form_feed) {
        // The column count is taken from the first row, so the picture must not be empty.
        const uint16_t columns = uint16_t(picture[0].size()), rows = uint16_t(picture.size());
        ps_set_parameters(g.orientation, g.paper_height, g.width, g.height, g.left, g.top, g.unit, columns,
                          rows, bits);
        // An empty message means the job started; parameters must already be set, since the job is
        // built from them.
        ASSERT_STREQ(start_print_job(postscript_printer, columns, rows, 0, 0, "LPT1"), "");
        for (const Bytes& row : picture) ASSERT_EQ(print_row(row.data()), 0);
        ASSERT_STREQ(end_print_job(form_feed), "");
    }

    // What was sent, after `prefix_code`, as a job file.
    std::filesystem::path job_file(const std::string& prefix_code = "") {
        const auto path = make_scratch_directory("psjob") / "job.ps";
        // The prefix code comes first, so its redefinitions of image, scale or showpage are in
        // force when the job runs.
        Bytes job(prefix_code.begin(), prefix_code.end());
        job.insert(job.end(), sent.begin(), sent.end());
        write_bytes(path, job);
        return path;
    }

    // Ghostscript's output on the job with `prefix_code` in front of it.
    std::string ghostscript(const std::string& options, const std::string& prefix_code = "") {
        return run_ghostscript(job_file(prefix_code), options, ghostscript_ran);
    }

    bool ghostscript_ran = false;
};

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
        PrintPlacement g;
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
        ps_set_parameters(c.g.orientation, c.g.paper_height, c.g.width, c.g.height, c.g.left, c.g.top,
                          c.g.unit, c.columns, c.rows, c.bits);
        EXPECT_STREQ(ps_parameters, c.line);
        EXPECT_EQ(ps_bits_per_sample, c.bits);
    }
}

TEST_F(PostScriptTest, RowsAreHexadecimalLinesOfAtMost64Digits) {
    struct Case {
        uint16_t bits, width;
        const char* lengths;  // of each line of one row
    } cases[] = {
        {1, 100, "26 "},         {1, 8, "2 "},   {1, 256, "64 "}, {1, 257, "64 2 "},
        {8, 100, "64 64 64 8 "}, {8, 32, "64 "},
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
    // Only the low bit is sampled: 0111 1110 gives 7e, then pixels 3 and 2 give bits 1 and 0,
    // padded to 1000 0000, 80.
    print_row(Bytes{0, 1, 1, 1, 1, 1, 1, 0, 3, 2}.data());
    EXPECT_EQ(std::string(sent.begin(), sent.end()), "7e80\r\n");
    ps_set_parameters(0, 1100, 640, 400, 100, 100, 0, 3, 1, 8);
    begin(postscript_printer, 3);
    sent.clear();
    print_row(Bytes{0x00, 0x7F, 0xFF}.data());
    EXPECT_EQ(std::string(sent.begin(), sent.end()), "007fff\r\n");
}

TEST_F(PostScriptJob, PictureIsDrawnInStripsOf32Rows) {
    if (!ghostscript_available()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    // 70 rows drawn in strips of 32 give strips of 32, 32 and 6.
    print_postscript(random_picture(16, 70, 1), {0, 1100, 100, 100, 100, 100, 0}, 1, 1);
    // Each image operator reports its height before drawing.
    const std::string heights = ghostscript(
        "-sDEVICE=nullpage", "/image { 3 index =only ( ) print systemdict /image get exec } bind def\n");
    EXPECT_TRUE(ghostscript_ran);
    EXPECT_EQ(heights, "32 32 6 ");
}

TEST_F(PostScriptJob, CentimetresBecomePointsAt28Point24) {
    if (!ghostscript_available()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    print_postscript(random_picture(16, 4, 3), {0, 2970, 1000, 500, 100, 100, 1}, 1, 1);
    // The strip is scaled to the print width in points: 10.00 cm is 282.4 points.
    const std::string widths = ghostscript(
        "-sDEVICE=nullpage", "/scale { 1 index =only ( ) print systemdict /scale get exec } bind def\n");
    EXPECT_TRUE(ghostscript_ran);
    EXPECT_EQ(widths, "282.4 ");
}

TEST_F(PostScriptJob, PageWithoutFormFeedIsNotPrinted) {
    if (!ghostscript_available()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    // form_feed 0: the job is ended without a page being emitted.
    print_postscript(random_picture(16, 10, 2), {0, 1100, 100, 100, 100, 100, 0}, 1, 0);
    const std::string text(sent.begin(), sent.end());
    EXPECT_EQ(text.find("showpage"), std::string::npos);
    // 24 characters of trailer plus the terminating NUL byte, 25 in all.
    EXPECT_EQ(text.substr(text.size() - 25), std::string("\nend\nrestore\n\n%%Trailer\n") + '\0');
    // Any showpage would print "page", so empty output means no page was output.
    const std::string pages = ghostscript("-sDEVICE=nullpage", "/showpage { (page) print } bind def\n");
    EXPECT_TRUE(ghostscript_ran) << pages;
    EXPECT_EQ(pages, "");  // the trailer closes the dictionary and restores without errors
}

// Each device pixel whose centre lies well inside a picture pixel must show that pixel; the
// page around the picture stays white.
TEST_F(PostScriptJob, GhostscriptDrawsThePictureAtItsSizeAndPlace) {
    if (!ghostscript_available()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    struct Case {
        const char* what;
        PrintPlacement g;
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
        // A deterministic gradient replaces the random greys so that every level from 0 to 255
        // appears.
        if (c.bits == 8)
            for (uint16_t y = 0; y < rows; ++y)
                for (uint16_t x = 0; x < columns; ++x) picture[y][x] = uint8_t((x * 37 + y * 91) % 256);
        print_postscript(picture, c.g, c.bits, 1);
        std::string messages;
        // 288 points is 4 inches square: 400 device pixels at 100 dpi; 127 dpi is 50 dots a
        // centimetre, so 3.00 cm spans 150 dots, 2.5 per column.
        const GreyPage page = render_page(job_file(), c.dpi, c.page_points, c.page_points, messages);
        EXPECT_EQ(messages, "");
        ASSERT_GT(page.width, 0);
        Picture greys = picture;
        // One-bit pictures are compared as 0 black and 255 white, from each pixel's low bit.
        if (c.bits == 1)
            for (Bytes& row : greys)
                for (uint8_t& pixel : row) pixel = uint8_t((pixel & 1) * 255);
        const PageComparison result = compare_page(page, c.dpi, c.g, greys, 2);
        EXPECT_EQ(result.wrong, 0) << result.first_wrong;
        // Requiring more than half the page to be checked keeps the skipped borders from hiding a
        // page that was never compared.
        EXPECT_GT(result.checked, page.width * page.height / 2);
    }
}

}  // namespace
