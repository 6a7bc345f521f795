// Printing by the built lumora from scripted keys: whole jobs into print files and port
// sinks (a file or a command), read back by Ghostscript (PostScript) or by the printer
// stream reader of the print tests (PCL); Esc during a job, a serial printer's XOFF/XON, a
// port with nothing attached, slideshow print lines, and an interlaced picture.
#include <functional>
#include <string>
#include <vector>

#include "browser_run_fixture.h"
#include "ghostscript_page.h"
#include "printer_decoder.h"

namespace {

using Pixels = std::function<int(int x, int y)>;  // colour index of a picture pixel

// Two colours in 5 x 5 blocks: index 0 black, index 1 white.
int checker(int x, int y) { return (x / 5 + y / 5) % 2; }
// Sixteen greys (index i is grey 17 i) in 5 x 5 blocks.
int greys(int x, int y) { return (x / 5 + 3 * (y / 5)) % 16; }

class PrintRun : public BrowserRun {
  protected:
    // A width x height GIF of `colours` greys (black to white), pixels from `pixels`.
    void make_picture(const std::string& name, int width, int height, int colours, const Pixels& pixels,
                      bool interlaced = false) {
        std::string path = (dir_ / name).string();
        int error = 0;
        GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
        ASSERT_NE(gif, nullptr);
        std::vector<GifColorType> table(static_cast<size_t>(colours));
        for (int i = 0; i < colours; ++i) {
            const auto grey = GifByteType(i * 255 / (colours - 1));
            table[size_t(i)] = {grey, grey, grey};
        }
        ColorMapObject* map = GifMakeMapObject(colours, table.data());
        EGifPutScreenDesc(gif, width, height, 8, 0, map);
        EGifPutImageDesc(gif, 0, 0, width, height, interlaced, nullptr);
        std::vector<GifPixelType> row(static_cast<size_t>(width));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) row[size_t(x)] = GifPixelType(pixels(x, y));
            EGifPutLine(gif, row.data(), width);
        }
        EGifCloseFile(gif, &error);
        GifFreeMapObject(map);
    }
    std::vector<uint8_t> bytes_of(const std::string& name) {
        const std::string text = read_file(dir_ / name);
        return {text.begin(), text.end()};
    }
    bool exists(const std::string& name) { return std::filesystem::exists(dir_ / name); }
};

// The picture printed to a PostScript print file, read by Ghostscript: every device pixel well
// inside a picture pixel shows that pixel's grey (or black and white for two colours), the page
// around the picture is white, and only a job with form feed ends its page with showpage.
TEST_F(PrintRun, PostScriptPrintFileIsThePictureOnThePage) {
    if (!ghostscript_available()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    struct Case {
        const char* what;
        int colours;
        Pixels pixels;
        std::vector<std::string> options;
        PrintPlacement placement;  // what the options say, in hundredths of the unit
        bool form_feed;
    };
    const Case cases[] = {
        {"inches, 1-bit",
         2,
         checker,
         {"-px400", "-py300", "-pl100", "-pt150"},
         {0, 1100, 400, 300, 100, 150, 0},
         true},
        {"centimetres, 8-bit",
         16,
         greys,
         {"-ul1", "-px1000", "-py750", "-pl254", "-pt200"},
         {0, 1100, 1000, 750, 254, 200, 1},
         true},
        {"no form feed", 2, checker, {"-px400", "-py300", "-pf0"}, {0, 1100, 400, 300, 100, 100, 0}, false},
    };
    const int columns = 40, rows = 30, dpi = 72;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_picture("PIC.GIF", columns, rows, c.colours, c.pixels);
        std::vector<std::string> arguments = {"-rn", "-p14", "-pdOUT.PS"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back("PIC.GIF");
        std::filesystem::remove(dir_ / "OUT.PS");
        ASSERT_EQ(run("{wait 5}p{wait 5}{Esc}", arguments), 0) << err_;
        const std::string postscript = read_file(dir_ / "OUT.PS");
        ASSERT_EQ(postscript.rfind("%!PS-Adobe-2.0\r\n", 0), 0u);
        EXPECT_EQ(postscript.find("showpage") != std::string::npos, c.form_feed);
        if (!c.form_feed) continue;
        std::string messages;
        const GreyPage page = render_page(dir_ / "OUT.PS", dpi, 612, 792, messages);
        ASSERT_GT(page.width, 0) << messages;
        std::vector<std::vector<uint8_t>> picture(rows, std::vector<uint8_t>(columns));
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                picture[size_t(y)][size_t(x)] = uint8_t(c.pixels(x, y) * 255 / (c.colours - 1));
        const PageComparison compared = compare_page(page, dpi, c.placement, picture, 3);
        EXPECT_EQ(compared.wrong, 0) << compared.first_wrong;
        EXPECT_GT(compared.checked, page.width * page.height / 2);
    }
}

// PCL at 300 dpi with no print size is dot for dot: the stream read back is the picture. The
// same job reaches a port's file sink and a command sink, byte for byte.
TEST_F(PrintRun, PclJobToPortSinksDecodesToThePicture) {
    make_picture("PIC.GIF", 40, 30, 2, checker);
    ASSERT_EQ(run("{wait 5}p{wait 5}{Esc}", {"--lpt1=" + (dir_ / "lpt1.prn").string(),
                                             "--lpt2=|cat > " + quoted((dir_ / "lpt2.prn").string()), "-rn",
                                             "-p5", "-px0", "-py0", "-pdLPT1", "PIC.GIF"}),
              0)
        << err_;
    const std::vector<uint8_t> sent = bytes_of("lpt1.prn");
    const DotPage page = decode_printer_stream(5, sent);
    EXPECT_EQ(page.problems, "");
    EXPECT_TRUE(page.page_ejected);
    ASSERT_EQ(page.dots.size(), 30u);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const std::vector<uint8_t>& line = page.dots[size_t(y)];
            const int dot = size_t(x) < line.size() ? line[size_t(x)] : 0;
            ASSERT_EQ(dot, checker(x, y) == 0 ? 1 : 0) << x << "," << y;
        }

    ASSERT_EQ(run("{wait 5}p{wait 5}{Esc}", {"--lpt2=|cat > " + quoted((dir_ / "lpt2.prn").string()), "-rn",
                                             "-p5", "-px0", "-py0", "-pdLPT2:", "PIC.GIF"}),
              0)
        << err_;
    EXPECT_EQ(bytes_of("lpt2.prn"), sent);
}

// A serial printer holding the output with XOFF: the job waits for its XON and then
// completes. The clock is real, so that the printer's pause is a real one.
TEST_F(PrintRun, SerialPrinterHoldsTheJobUntilXon) {
    make_picture("PIC.GIF", 40, 30, 2, checker);
    const std::string out = quoted((dir_ / "com1.prn").string());
    ASSERT_EQ(run("{wait 5}p{wait 20}{Esc}",
                  {"--clock=real", "--com1=|printf '\\023'; sleep 0.5; printf '\\021'; cat > " + out, "-rn",
                   "-p5", "-px0", "-py0", "-pdCOM1", "PIC.GIF"}),
              0)
        << err_;
    const DotPage page = decode_printer_stream(5, bytes_of("com1.prn"));
    EXPECT_EQ(page.dots.size(), 30u) << "the whole job after the XON";
    EXPECT_TRUE(page.page_ejected);
}

// Esc while a serial printer holds the job with XOFF (sent once it has read 2000 bytes, and
// never taken back): the job ends at once, nothing more reaches the port (not even the end
// sequence), and the viewer goes on.
TEST_F(PrintRun, EscWhileXoffHoldsEndsTheJob) {
    make_picture("PIC.GIF", 40, 30, 2, checker);
    const std::string rest = quoted((dir_ / "rest.prn").string());
    const std::string keys = "{wait 5}p{wait 10}{Esc}{wait 5}{snap after}{Esc}";
    ASSERT_EQ(run(keys, {"--clock=real", "--com1=|head -c 2000 >/dev/null; printf '\\023'; cat > " + rest,
                         "-rn", "-p5", "-px800", "-py600", "-pdCOM1", "PIC.GIF"}),
              0)
        << err_;
    const std::vector<uint8_t> after_xoff = bytes_of("rest.prn");
    const size_t full_job = 2400 * 1800 / 8;
    EXPECT_LT(2000 + after_xoff.size(), full_job / 2) << "the job stopped early";
    const std::string end =
        "\x1B*rB\x1B"
        "E";
    ASSERT_GT(after_xoff.size(), end.size());
    EXPECT_NE(std::string(after_xoff.end() - 6, after_xoff.end()), end) << "no end sequence after the abort";
    EXPECT_TRUE(has_snap("after")) << "the viewer went on";
}

// Nothing attached to the port: the run ends normally instead of hanging, and no host file
// is made for the device names. The default device "lpt1:" is a DOS device name that the
// channel opens as a file; its failure is reported when the job ends. The message and the
// viewer's end after it are checked by the print command tests.
TEST_F(PrintRun, PortWithNothingAttached) {
    make_picture("PIC.GIF", 40, 30, 2, checker);
    for (const char* device : {"-pdLPT1", "-pdCOM2", "-pdlpt1:"}) {
        SCOPED_TRACE(device);
        EXPECT_EQ(run("{wait 5}p", {"-rn", "-p5", device, "PIC.GIF"}), 0) << err_;
    }
    EXPECT_FALSE(exists("lpt1")) << "a device, not a file";
    EXPECT_FALSE(exists("LPT1"));
}

TEST_F(PrintRun, InterlacedPictureIsNotPrinted) {
    make_picture("PIC.GIF", 40, 30, 2, checker, true);
    ASSERT_EQ(run("{wait 5}p{wait 5}{Esc}",
                  {"--lpt1=" + (dir_ / "lpt1.prn").string(), "-rn", "-pdLPT1", "PIC.GIF"}),
              0)
        << err_;
    EXPECT_TRUE(bytes_of("lpt1.prn").empty());
}

// Slideshow lines that print a line's text (no printer setup, nothing else), and a file list
// whose every file is printed once drawn, with no key.
TEST_F(PrintRun, SlideshowAndFileListPrinting) {
    make_picture("PIC.GIF", 40, 30, 2, checker);
    make_text("SHOW.TXT", "-rty -pdLPT1 Page one\r\n-rty -pdNOTE.TXT A note\r\n-q\r\n");
    const std::string lpt1 = "--lpt1=" + (dir_ / "lpt1.prn").string();
    ASSERT_EQ(run("", {lpt1, "-rn", "-rs", "SHOW.TXT"}), 0) << err_;
    EXPECT_EQ(read_file(dir_ / "lpt1.prn"), "Page one");
    EXPECT_EQ(read_file(dir_ / "NOTE.TXT"), "A note");

    ASSERT_EQ(run("", {lpt1, "-rn", "-rfy", "-p5", "-px0", "-py0", "-pdLPT1", "PIC.GIF"}), 0) << err_;
    const DotPage page = decode_printer_stream(5, bytes_of("lpt1.prn"));
    EXPECT_EQ(page.dots.size(), 30u);
    EXPECT_TRUE(page.page_ejected);
}

}  // namespace
