// Printing by the built lumora from scripted keys: whole jobs into print files and port
// sinks (a file or a command), read back by Ghostscript (PostScript) or by the printer
// stream reader of the print tests (PCL); Esc during a job, a serial printer's XOFF/XON, a
// port with nothing attached, slideshow print lines, and an interlaced picture.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "browser_run_fixture.h"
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

    // Ghostscript's page of a PostScript file at `dpi` on a letter page: grey bytes, or empty.
    struct Page {
        int width = 0, height = 0;
        std::vector<uint8_t> grey;
        int at(int x, int y) const { return grey[size_t(y) * size_t(width) + size_t(x)]; }
    };
    Page render(const std::string& postscript, int dpi) {
        const std::string out = (dir_ / "page.pgm").string();
        std::filesystem::remove(out);
        const std::string command =
            "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r" + std::to_string(dpi) +
            " -dDEVICEWIDTHPOINTS=612 -dDEVICEHEIGHTPOINTS=792 -dFIXEDMEDIA -sOutputFile=" + quoted(out) +
            " " + quoted((dir_ / postscript).string()) + " >/dev/null 2>&1";
        Page page;
        if (std::system(command.c_str()) != 0) return page;
        // P5, comment lines (Ghostscript names itself), width, height, maximum, one blank, bytes.
        const std::string pgm = read_file(out);
        std::string header;
        size_t at = 0;
        int fields = 0;
        while (fields < 4 && at < pgm.size()) {
            size_t end = pgm.find('\n', at);
            if (end == std::string::npos) return page;
            const std::string line = pgm.substr(at, end - at);
            at = end + 1;
            if (line.empty() || line[0] == '#') continue;
            header += line + " ";
            fields = 0;
            std::istringstream words(header);
            for (std::string word; words >> word;) ++fields;
        }
        int max = 0;
        if (std::sscanf(header.c_str(), "P5 %d %d %d", &page.width, &page.height, &max) != 3) return {};
        page.grey.assign(pgm.begin() + std::ptrdiff_t(at), pgm.end());
        if (page.grey.size() != size_t(page.width) * size_t(page.height)) return {};
        return page;
    }
};

bool have_ghostscript() { return std::system("gs --version >/dev/null 2>&1") == 0; }

// The picture printed to a PostScript print file, read by Ghostscript: every device pixel well
// inside a picture pixel shows that pixel's grey (or black and white for two colours), the page
// around the picture is white, and only a job with form feed ends its page with showpage.
TEST_F(PrintRun, PostScriptPrintFileIsThePictureOnThePage) {
    if (!have_ghostscript()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    struct Case {
        const char* what;
        int colours;
        Pixels pixels;
        std::vector<std::string> options;  // sizes in hundredths of the unit
        double unit_points;                // 72 an inch; the prolog takes 28.24 a centimetre
        double width, height, left, top, paper;
        bool form_feed;
    };
    const Case cases[] = {
        {"inches, 1-bit", 2, checker, {"-px400", "-py300", "-pl100", "-pt150"}, 72, 4, 3, 1, 1.5, 11, true},
        {"centimetres, 8-bit",
         16,
         greys,
         {"-ul1", "-px1000", "-py750", "-pl254", "-pt200"},
         28.24,
         10,
         7.5,
         2.54,
         2,
         11,
         true},
        {"no form feed", 2, checker, {"-px400", "-py300", "-pf0"}, 72, 4, 3, 1, 1, 11, false},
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
        const Page page = render("OUT.PS", dpi);
        ASSERT_GT(page.width, 0) << "Ghostscript read the file";
        const double scale = c.unit_points * dpi / 72.0;  // device pixels a unit
        // The prolog puts the picture's top at the top margin below a paper of height `paper`
        // whose foot is the page's foot (792 points, 11 inches).
        const double left = c.left * scale,
                     top = (792 - c.paper * c.unit_points) * dpi / 72.0 + c.top * scale;
        const double across = c.width * scale / columns, down = c.height * scale / rows;
        int checked = 0, wrong = 0;
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x) {
                const double u = (x + 0.5 - left) / across, v = (y + 0.5 - top) / down;
                const double margin = 0.2;
                const bool outside = u < -margin || v < -margin || u > columns + margin || v > rows + margin;
                const bool inside = u - std::floor(u) > margin && std::ceil(u) - u > margin &&
                                    v - std::floor(v) > margin && std::ceil(v) - v > margin && u > 0 &&
                                    v > 0 && u < columns && v < rows;
                if (!inside && !outside) continue;
                const int expected = outside ? 255 : c.pixels(int(u), int(v)) * 255 / (c.colours - 1);
                ++checked;
                if (std::abs(page.at(x, y) - expected) > 3 && ++wrong <= 3)
                    ADD_FAILURE() << "device pixel " << x << "," << y << " is " << page.at(x, y)
                                  << ", expected " << expected;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(checked, page.width * page.height / 2);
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
