// The row pipeline while printing: rows scaled to the print size, made two-level for the
// dot-matrix and PCL printers, grey or 1-bit for PostScript, reach the printer's bands.
#include <algorithm>
#include <string>

#include "pc/port_sinks.h"
#include "print/postscript_output.h"
#include "print/print_job.h"
#include "print/printer_table.h"
#include "printer_decoder.h"
#include "viewer/viewer_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

class PrintPipelineTest : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        pc::set_port_sink(pc::PortDevice::lpt1, [this](uint8_t b) {
            sent.push_back(b);
            return true;
        });
    }
    void TearDown() override {
        print_in_progress = 0;
        pc::set_port_sink(pc::PortDevice::lpt1, nullptr);
    }

    // A picture shown at 100 %, then a job of w x h dots with the pipeline aimed at it.
    void start_job(uint16_t printer, uint16_t w, uint16_t h, uint16_t scale_x = 100, uint16_t scale_y = 100) {
        show_in_mode(0x13);
        settings.printer_number = printer;
        settings.scale_x_percent = scale_x;
        settings.scale_y_percent = scale_y;
        view.clip_min_x = view.clip_min_y = 0;
        view.clip_max_x = uint16_t(w - 1);
        view.clip_max_y = uint16_t(h - 1);
        ASSERT_STREQ(start_print_job(printer, w, h, 0, 0, "LPT1"), "");
        print_in_progress = 1;
        build_colour_mapping();
        start_decode();
    }

    std::string sent_text() const { return std::string(sent.begin(), sent.end()); }

    Bytes sent;
};

TEST_F(PrintPipelineTest, PostScriptGetsGreyLevelsOrOneBitRows) {
    describe_image(4, 2, 256);
    ps_set_parameters(0, 1100, 640, 400, 100, 100, 0, 4, 2, 8);
    start_job(postscript_printer, 4, 2);
    EXPECT_EQ(dither_active, 0);  // the printer makes its own greys
    sent.clear();
    deliver({0, 1, 0x80, 0x40});
    deliver({0x10, 0x20, 0x30, 0xFF});
    char expected[64];
    std::snprintf(expected, sizeof expected, "%02x%02x%02x%02x\r\n%02x%02x%02x%02x\r\n", grey_level[0],
                  grey_level[1], grey_level[0x80], grey_level[0x40], grey_level[0x10], grey_level[0x20],
                  grey_level[0x30], grey_level[0xFF]);
    EXPECT_EQ(sent_text(), expected);
    EXPECT_EQ(std::string(expected).substr(0, 2), "00");

    // A two-colour picture goes as 1-bit samples: 0 black, 1 white.
    describe_image(10, 1, 2);
    ps_set_parameters(0, 1100, 640, 400, 100, 100, 0, 10, 1, 1);
    start_job(postscript_printer, 10, 1);
    sent.clear();
    deliver({1, 0, 0, 0, 0, 0, 0, 1, 1, 0});
    EXPECT_EQ(sent_text(), "8180\r\n");
}

TEST_F(PrintPipelineTest, DotMatrixRowsAreScaledAndTwoLevel) {
    describe_image(4, 3, 256);
    settings.print_dither = 1;  // no dither: grey levels below 128 print a dot
    start_job(1, 8, 6, 200, 200);
    EXPECT_EQ(dither_active, 0);
    const Bytes rows[3] = {{0, 255, 100, 200}, {255, 0, 255, 0}, {10, 10, 250, 250}};
    for (const Bytes& row : rows) deliver(row);
    ASSERT_STREQ(end_print_job(1), "");
    const DotPage page = decode_printer_stream(1, sent);
    EXPECT_EQ(page.problems, "");
    ASSERT_EQ(page.bands, 1u);
    for (uint16_t y = 0; y < 8; ++y) {
        Bytes dots = y < page.dots.size() ? page.dots[y] : Bytes();
        dots.resize(12, 0);
        for (uint16_t x = 0; x < 12; ++x) {
            const uint8_t expected = y < 6 && x < 8 && grey_level[rows[y / 2][x / 2]] < 128 ? 1 : 0;
            EXPECT_EQ(dots[x], expected) << "row " << y << " column " << x;
        }
    }
}

TEST_F(PrintPipelineTest, PrintDitherMakesGreysIntoDotPatterns) {
    describe_image(16, 8, 256);
    settings.print_dither = 5;  // 4x4 cells: a flat grey of 100 shows the six thresholds below it
    start_job(5, 16, 8);
    ASSERT_EQ(dither_active, 1);
    Bytes grey(16, 0);
    for (uint16_t i = 0; i < 256; ++i)
        if (grey_level[i] == 100) grey.assign(16, uint8_t(i));
    ASSERT_EQ(grey_level[grey[0]], 100);
    for (int y = 0; y < 8; ++y) deliver(grey);
    ASSERT_STREQ(end_print_job(0), "");
    const DotPage page = decode_printer_stream(5, sent);
    EXPECT_EQ(page.problems, "");
    ASSERT_EQ(page.bands, 8u);
    // Thresholds 15 180 165 150 / 30 240 225 135 / 45 195 210 120 / 60 75 90 105: a pixel is
    // white (set) where its threshold is below the grey, so dots where it is not.
    const char* cell[4] = {"0111", "0111", "0111", "0001"};
    for (uint16_t y = 0; y < 8; ++y) {
        Bytes dots = page.dots[y];
        dots.resize(16, 0);
        for (uint16_t x = 0; x < 16; ++x) EXPECT_EQ(dots[x], cell[y % 4][x % 4] - '0') << y << "," << x;
    }
}

TEST_F(PrintPipelineTest, ProgressBarOnlyWhenAskedFor) {
    for (uint16_t show : {1, 0}) {
        SCOPED_TRACE(show);
        describe_image(8, 10, 256);
        settings.show_print_progress = show;
        settings.print_dither = 1;
        sent.clear();
        start_job(5, 8, 10);
        clear_screen_row(0, 320, 0);
        progress_cells_shown = 65535;
        for (int y = 0; y < 10; ++y) deliver(Bytes(8, 0));
        ASSERT_STREQ(end_print_job(0), "");
        EXPECT_EQ(progress_cells_shown, show ? 10 : 65535);
        // " Printing " with ten full cells, centred at the top of the picture's screen.
        const Bytes top = screen_row(0, 0, 319);
        EXPECT_EQ(std::count(top.begin(), top.end(), 0) != 320, show == 1);
        const DotPage page = decode_printer_stream(5, sent);
        EXPECT_EQ(page.bands, 10u);  // the bar is never printed
    }
}

}  // namespace
