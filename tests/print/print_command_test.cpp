// The print command and the viewer's print keys: print sizes in dots, the pipeline pointed at
// them, the printer's brightness and contrast for the decode, the view and settings put back,
// interlaced pictures refused, and what the viewer does after a print or a print error.
#include <string>
#include <vector>

#include "../viewer/viewer_loop_fixture.h"
#include "pc/port_sinks.h"
#include "print/band_state.h"
#include "print/print_channel.h"
#include "print/print_image.h"
#include "print/printer_table.h"
#include "run/line_files.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(PrintSize, HundredthsToDots) {
    struct Case {
        uint16_t unit, value, dpi, dots;
    };
    const Case cases[] = {
        {0, 640, 240, 1536}, {1, 640, 240, 604},     {0, 100, 72, 72}, {1, 254, 300, 300},
        {0, 0, 240, 0},      {0, 65535, 600, 65535},  // the product overflows 16 bits: 65535
    };
    for (const Case& c : cases) {
        reset_settings();
        settings.print_unit = c.unit;
        EXPECT_EQ(hundredths_to_dots(c.value, c.dpi), c.dots)
            << c.value << " at " << c.dpi << " unit " << c.unit;
    }
}

TEST(PrintSize, WidthAndHeightInDots) {
    struct Case {
        uint16_t printer, unit, print_width, print_height, source_w, source_h, w, h;
    };
    const Case cases[] = {
        {1, 0, 640, 0, 640, 480, 1536, 345},      // (1536 x 72 / 240) x 480 / 640
        {1, 1, 640, 0, 640, 480, 604, 135},       // 6.40 cm
        {1, 0, 0, 0, 640, 480, 640, 144},         // dot-for-dot across, proportional down
        {1, 0, 9, 9, 640, 480, 640, 144},         // 0.09 still counts as "not given"
        {5, 0, 640, 400, 640, 480, 1920, 1200},   // both given
        {13, 0, 2000, 100, 640, 480, 7210, 600},  // 12000 dots across are cut to 7210
        {3, 1, 1000, 0, 320, 200, 314, 176},      // 10.00 cm at 80x72 dpi
    };
    for (const Case& c : cases) {
        reset_settings();
        settings.print_unit = c.unit;
        settings.print_width = c.print_width;
        settings.print_height = c.print_height;
        char name[90];
        PrinterParameters p{};
        get_printer(c.printer, name, p);
        uint16_t w = 0, h = 0;
        print_size_in_dots(p, c.source_w, c.source_h, w, h);
        EXPECT_EQ(w, c.w) << "printer " << c.printer << " width " << c.print_width;
        EXPECT_EQ(h, c.h) << "printer " << c.printer << " width " << c.print_width;
    }
}

class PrintCommandTest : public ViewerLoopTest {
  protected:
    void SetUp() override {
        ViewerLoopTest::SetUp();
        reset_printer_table();
        reset_print_channel();
        reset_band_state();
        settings.print_device[0] = 0;
        std::snprintf(settings.print_device, sizeof settings.print_device, "LPT1");
        pc::set_port_sink(pc::PortDevice::lpt1, [this](uint8_t b) {
            sent.push_back(b);
            contrast_while_sending = settings.contrast_gamma;
            brightness_while_sending = settings.brightness_percent;
            return true;
        });
    }
    void TearDown() override {
        pc::set_port_sink(pc::PortDevice::lpt1, nullptr);
        ViewerLoopTest::TearDown();
    }
    void picture(int w, int h, int colours, bool interlaced = false) {
        GifWriter g;
        g.header(w, h, test_palette(colours));
        g.image(0, 0, w, h, test_pixels(w, h, colours), {}, interlaced, 0, size_t(colours));
        g.trailer();
        make_current(write_file("PIC.GIF", g.bytes));
    }
    Bytes sent;
    uint16_t contrast_while_sending = 0, brightness_while_sending = 0;
};

// The whole picture at the print size; PostScript gets the picture's own pixels. W and H
// come back from the pipeline's rectangle, which the scale in whole percent can shorten.
TEST_F(PrintCommandTest, WholePictureJobSizes) {
    struct Case {
        uint16_t printer, print_width, print_height, w, h;
    };
    const Case cases[] = {
        {1, 640, 0, 1536, 344},   // 345 dots asked; 48 rows at 718 % make 344
        {1, 0, 0, 64, 13},        // 14 asked; 29 % of 48 rows
        {5, 100, 100, 299, 300},  // 468 % of 64 columns
        {14, 640, 400, 64, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        picture(64, 48, 16);
        settings.printer_number = c.printer;
        settings.print_width = c.print_width;
        settings.print_height = c.print_height;
        settings.print_left_margin = settings.print_top_margin = 0;
        sent.clear();
        script("p{Esc}");
        run_view_file();
        EXPECT_EQ(band_state.print_width, c.w);
        EXPECT_EQ(band_state.print_height, c.h);
        EXPECT_GE(band_state.row_count, c.h) << "every row printed (a last band completed with white)";
        EXPECT_FALSE(sent.empty());
        EXPECT_EQ(settings.scale_x_percent, 100) << "the user's scale is back";
        EXPECT_EQ(print_in_progress, 0);
    }
}

// The printer's percentages apply to brightness and contrast while the picture is printed,
// the error-diffusion ones with print dither 8 (printer 5: contrast 110 % or 220 %).
TEST_F(PrintCommandTest, PrinterPercentagesWhilePrinting) {
    struct Case {
        uint16_t printer, dither, brightness, contrast;
    };
    const Case cases[] = {{5, 3, 100, 110}, {5, 8, 100, 220}, {2, 3, 115, 125}, {2, 8, 110, 125}};
    for (const Case& c : cases) {
        picture(16, 8, 16);
        settings.printer_number = c.printer;
        settings.print_dither = c.dither;
        settings.print_width = settings.print_height = 10;
        script("p{Esc}");
        run_view_file();
        EXPECT_EQ(brightness_while_sending, c.brightness) << c.printer << " dither " << c.dither;
        EXPECT_EQ(contrast_while_sending, c.contrast) << c.printer << " dither " << c.dither;
        EXPECT_EQ(settings.contrast_gamma, 100);
        EXPECT_EQ(settings.brightness_percent, 100);
    }
}

TEST_F(PrintCommandTest, InterlacedPictureIsRefused) {
    picture(32, 16, 4, true);
    script("p{snap after}{Esc}");
    const Outcome outcome = run_view_file();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(band_state.printer_number, 0) << "no job was started";
    EXPECT_EQ(outcome.key_result, 2) << "the viewer goes on until Esc";
}

// alt-S prints what the window shows: here the whole 320 x 200 screen of mode 13h.
TEST_F(PrintCommandTest, ScreenPrintTakesTheWindow) {
    picture(64, 48, 16);
    settings.print_width = 0;
    settings.print_height = 0;
    script("{Alt-S}{Esc}");
    run_view_file();
    EXPECT_EQ(band_state.print_width, 320);
    EXPECT_EQ(band_state.print_height, 60);  // (320 x 72 / 240) x 200 / 320
    EXPECT_EQ(band_state.row_count % 8, 0u) << "the last band completed";
}

TEST_F(PrintCommandTest, PrintKeysDisabledDoNothing) {
    picture(16, 8, 16);
    settings.print_keys_disabled = 1;
    script("pP{Alt-P}{Alt-S}{Esc}");
    run_view_file();
    EXPECT_TRUE(sent.empty());
}

// A print error: the message in text mode, a pause, and the viewer ends with "next".
TEST_F(PrintCommandTest, PrintErrorEndsTheViewer) {
    picture(16, 8, 16);
    std::snprintf(settings.print_device, sizeof settings.print_device, "LPT2");  // nothing attached
    script("p");
    const Outcome outcome = run_view_file();
    EXPECT_EQ(outcome.key_result, 1);
    EXPECT_GE(outcome.hundredths, 200u) << "two seconds to read the message";
    EXPECT_NE(screen_text().find("Error writing to print device"), std::string::npos) << screen_text();
    EXPECT_TRUE(script_used_up());
}

// Printing after drawing goes on as after Enter, with no key.
TEST_F(PrintCommandTest, PrintAfterDrawingNeedsNoKey) {
    picture(16, 8, 16);
    const Outcome outcome = run_view_file(1);
    EXPECT_EQ(outcome.key_result, 1);
    EXPECT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), 0x0C) << "the job ended with its form feed";
}

// Esc typed in the middle of a job (pushed by the printer sink once 600 bytes have arrived):
// through the BIOS port nothing more than the bytes before the channel's next look at the
// keyboard arrives, the end sequence included; through the DOS device "lpt1:" (a print file
// for the channel) the file is closed. Either way the viewer goes on to its next key.
TEST_F(PrintCommandTest, EscInTheMiddleOfAJob) {
    for (const char* device : {"LPT1", "lpt1:"}) {
        SCOPED_TRACE(device);
        picture(64, 48, 16);
        std::snprintf(settings.print_device, sizeof settings.print_device, "%s", device);
        settings.printer_number = 5;
        settings.print_width = 400;
        settings.print_height = 300;
        sent.clear();
        size_t sent_at_esc = 0;
        pc::set_port_sink(pc::PortDevice::lpt1, [&](uint8_t b) {
            sent.push_back(b);
            if (sent.size() == 600) {
                sent_at_esc = sent.size();
                pc::keyboard_push(0x011B);
            }
            return true;
        });
        script("p{snap after}{Esc}");
        const Outcome outcome = run_view_file();
        EXPECT_EQ(print_channel.abort, 1);
        EXPECT_EQ(outcome.key_result, 2) << "the viewer took the Esc after the print";
        EXPECT_FALSE(snap("after").text_mode) << "and showed the picture again";
        const std::string end =
            "\x1B*rB\x1B"
            "E";
        const std::string tail(sent.end() - 6, sent.end());
        EXPECT_NE(tail, end) << "no end sequence";
        if (device[0] == 'L') {
            EXPECT_LE(sent.size(), sent_at_esc + 8) << "the channel looks at every 8th byte";
        } else {
            EXPECT_EQ(print_stream, nullptr) << "the print file was closed";
            EXPECT_LE(sent.size(), sent_at_esc + 512 + 8) << "at most what the file's buffer held";
        }
    }
}

}  // namespace
