// One picture on every display adapter and mode the program draws: a 320 x 200 GIF whose
// left half is dark navy and right half pale yellow, viewed with the mode forced or chosen
// automatically. Each snapshot must have the mode's size, only colours the adapter can show,
// and the picture where it belongs: dark on the left, bright on the right. The information
// screens and the information line are read from the same runs.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "browser_run_fixture.h"
#include "tmux_session.h"

namespace {

// What the adapter's palette allows in a snapshot.
enum class Colours {
    cga_four,      // at most 4 colours, each one of the 16 RGBI colours
    two,           // at most 2 colours
    rgbi_sixteen,  // at most 16 colours, every component 0, 55h, AAh or FFh (16 of the EGA's 64)
    dac_sixteen,   // at most 16 colours of the VGA's 262144
    dac_256,       // at most 256 colours
};

struct AdapterCase {
    const char* adapter;
    const char* mode_option;  // "-m0" is the automatic choice
    int width, height;        // the snapshot: the mode's frame
    Colours colours;
    bool exact;  // the DAC holds the picture's own colours (within its 6 bits)
};

std::ostream& operator<<(std::ostream& out, const AdapterCase& c) {
    return out << c.adapter << " " << c.mode_option;
}

const AdapterCase adapter_cases[] = {
    {"cga", "-m0", 320, 200, Colours::cga_four, false},      // 04h chosen for two colours
    {"cga", "-m1", 320, 200, Colours::cga_four, false},      // 04h
    {"cga", "-m2", 640, 200, Colours::two, false},           // 06h
    {"ega", "-m0", 320, 200, Colours::cga_four, false},      // 04h again
    {"ega", "-m4", 320, 200, Colours::rgbi_sixteen, false},  // 0Dh
    {"ega", "-m5", 640, 200, Colours::rgbi_sixteen, false},  // 0Eh
    {"ega", "-m7", 640, 350, Colours::rgbi_sixteen, false},  // 10h, 16 of 64
    {"ega-mono", "-m0", 640, 350, Colours::two, false},      // 0Fh, the one mode it shows
    {"ega-mono", "-m6", 640, 350, Colours::two, false},      // 0Fh
    {"mcga", "-m0", 320, 200, Colours::cga_four, false},     // 04h
    {"mcga", "-m8", 640, 480, Colours::two, false},          // 11h
    {"mcga", "-m10", 320, 200, Colours::dac_256, true},      // 13h
    {"vga", "-m0", 320, 200, Colours::cga_four, false},      // 04h
    {"vga", "-m4", 320, 200, Colours::rgbi_sixteen, false},  // 0Dh
    {"vga", "-m6", 640, 350, Colours::two, false},           // 0Fh
    {"vga", "-m7", 640, 350, Colours::rgbi_sixteen, false},  // 10h
    {"vga", "-m8", 640, 480, Colours::two, false},           // 11h
    {"vga", "-m9", 640, 480, Colours::dac_sixteen, true},    // 12h
    {"vga", "-m10", 320, 200, Colours::dac_256, true},       // 13h
    {"herc", "-m0", 720, 348, Colours::two, false},          // the graphics page
    {"herc", "-m3", 720, 348, Colours::two, false},
    {"att", "-m0", 320, 200, Colours::cga_four, false},       // 04h
    {"att", "-m11", 640, 400, Colours::two, false},           // 40h
    {"att", "-m12", 640, 400, Colours::rgbi_sixteen, false},  // 42h
};

const int dark[3] = {20, 20, 60}, bright[3] = {250, 230, 120};

// Runs on a directory holding SPLIT.GIF, with helpers that read snapshots back.
class SplitRun : public BrowserRun {
  protected:
    void SetUp() override {
        BrowserRun::SetUp();
        make_split_gif("SPLIT.GIF");
    }

    // Two colours, index 0 dark on the left half and index 1 bright on the right, in a
    // colour table of `table` entries (the rest black); 320 x 200 unless told.
    // With `checker`, the two colours alternate pixel by pixel instead.
    void make_split_gif(const std::string& name, int width = 320, int height = 200, int table = 2,
                        bool checker = false) {
        std::string path = (dir_ / name).string();
        int error = 0;
        GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
        ASSERT_NE(gif, nullptr);
        std::vector<GifColorType> colours(size_t(table), rgb(0, 0, 0));
        colours[0] = rgb(dark[0], dark[1], dark[2]);
        colours[1] = rgb(bright[0], bright[1], bright[2]);
        ColorMapObject* map = GifMakeMapObject(table, colours.data());
        EGifPutScreenDesc(gif, width, height, 1, 0, map);
        EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
        std::vector<GifPixelType> row(size_t(width), 0);
        for (int x = width / 2; x < width; ++x) row[size_t(x)] = 1;
        for (int y = 0; y < height; ++y) {
            if (checker)
                for (int x = 0; x < width; ++x) row[size_t(x)] = GifPixelType((x + y) % 2);
            EGifPutLine(gif, row.data(), width);
        }
        EGifCloseFile(gif, &error);
        GifFreeMapObject(map);
    }

    struct Frame {
        int width = 0, height = 0;
        std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top down
        const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
    };

    // A snapshot's pixels, read back through ImageMagick.
    Frame frame(const std::string& snap) {
        Frame f;
        std::string png = read_file(dir_ / (snap + ".png"));
        if (png.size() < 24) return f;
        auto be32 = [&](size_t at) {
            return int(uint8_t(png[at])) << 24 | int(uint8_t(png[at + 1])) << 16 |
                   int(uint8_t(png[at + 2])) << 8 | int(uint8_t(png[at + 3]));
        };
        f.width = be32(16);
        f.height = be32(20);
        std::string command =
            "/usr/bin/convert " + quoted((dir_ / (snap + ".png")).string()) + " -depth 8 rgb:-";
        if (FILE* p = popen(command.c_str(), "r")) {
            f.rgb.resize(size_t(f.width) * size_t(f.height) * 3);
            size_t got = fread(f.rgb.data(), 1, f.rgb.size(), p);
            pclose(p);
            f.rgb.resize(got);
        }
        return f;
    }

    static double luminance(const uint8_t* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; }

    // Mean luminance of a rectangle of the frame.
    static double mean(const Frame& f, int x0, int y0, int w, int h) {
        double sum = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) sum += luminance(f.at(x, y));
        return sum / (double(w) * h);
    }
};

class AdapterRun : public SplitRun, public testing::WithParamInterface<AdapterCase> {};

bool rgbi_component(uint8_t v) { return v == 0 || v == 0x55 || v == 0xAA || v == 0xFF; }

TEST_P(AdapterRun, ThePictureFillsTheModeInColoursTheAdapterShows) {
    const AdapterCase& c = GetParam();
    if (access("/usr/bin/convert", X_OK) != 0) GTEST_SKIP() << "ImageMagick is not installed";
    ASSERT_EQ(run("{wait 30}{snap s}{Esc}",
                  {std::string("--adapter=") + c.adapter, c.mode_option, "-rn", "SPLIT.GIF"}),
              0)
        << err_;
    Frame f = frame("s");
    ASSERT_EQ(f.width, c.width);
    ASSERT_EQ(f.height, c.height);
    ASSERT_EQ(f.rgb.size(), size_t(c.width) * size_t(c.height) * 3);
    EXPECT_FALSE(has_text_snap("s")) << "a graphics mode, not the text screen";

    std::set<uint32_t> seen;
    for (size_t i = 0; i < f.rgb.size(); i += 3) {
        seen.insert(uint32_t(f.rgb[i]) << 16 | uint32_t(f.rgb[i + 1]) << 8 | f.rgb[i + 2]);
    }
    size_t limit = c.colours == Colours::cga_four  ? 4
                   : c.colours == Colours::two     ? 2
                   : c.colours == Colours::dac_256 ? 256
                                                   : 16;
    EXPECT_LE(seen.size(), limit);
    if (c.colours == Colours::cga_four || c.colours == Colours::rgbi_sixteen) {
        for (uint32_t colour : seen) {
            EXPECT_TRUE(rgbi_component(uint8_t(colour >> 16)) && rgbi_component(uint8_t(colour >> 8)) &&
                        rgbi_component(uint8_t(colour)))
                << std::hex << colour << " is none of the EGA's 64 colours";
        }
    }

    // Centred when the mode is larger than the picture: the offset is half of the size less
    // the last column (row) number, rounded up.
    const int left = c.width > 320 ? (c.width - 319 + 1) / 2 : 0,
              top = c.height > 200 ? (c.height - 199 + 1) / 2 : 0;
    // Halves of the picture, kept a few pixels away from the split and the edges.
    const double dark_half = mean(f, left + 8, top + 8, 144, 184);
    const double bright_half = mean(f, left + 168, top + 8, 144, 184);
    EXPECT_GT(bright_half - dark_half, 100) << "dark " << dark_half << ", bright " << bright_half;
    // The bright half is one colour throughout: nothing drawn over it, nothing missing.
    const uint8_t* first = f.at(left + 160, top);
    for (int y = top; y < top + 200; ++y)
        for (int x = left + 160; x < left + 320; ++x)
            ASSERT_EQ(0, std::memcmp(f.at(x, y), first, 3)) << "at " << x << "," << y;
    // And nothing right of the picture in the wider modes.
    if (c.width > 320) {
        for (int y = 0; y < c.height; ++y)
            for (int x = left + 320; x < c.width; ++x)
                ASSERT_LT(luminance(f.at(x, y)), luminance(first)) << "at " << x << "," << y;
    }
    if (c.exact) {
        // The DAC's 6 bits give each component within 4 of the picture's.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(f.at(left + 80, top + 100)[k], dark[k], 4);
            EXPECT_NEAR(f.at(left + 240, top + 100)[k], bright[k], 4);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryAdapter, AdapterRun, testing::ValuesIn(adapter_cases),
                         [](const testing::TestParamInfo<AdapterCase>& info) {
                             std::string name =
                                 std::string(info.param.adapter) + "_" + (info.param.mode_option + 1);
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

// The automatic choice on displays whose BIOS refuses some modes of their families: the
// picture must reach a graphics screen, not leave the text screen waiting.
struct ChoiceCase {
    const char* adapter;
    int width, height, table;  // the picture
    int mode_width, mode_height;
};

class AutomaticChoice : public SplitRun, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(AutomaticChoice, ThePictureReachesTheScreen) {
    const ChoiceCase& c = GetParam();
    make_split_gif("WIDE.GIF", c.width, c.height, c.table);
    ASSERT_EQ(run("{wait 30}{snap s}{Esc}", {std::string("--adapter=") + c.adapter, "-rn", "WIDE.GIF"}), 0)
        << err_;
    EXPECT_FALSE(has_text_snap("s")) << "still on the text screen";
    Frame f = frame("s");
    ASSERT_EQ(f.width, c.mode_width);
    ASSERT_EQ(f.height, c.mode_height);
    // The split is at the middle of the picture or of the screen, whichever is narrower.
    const int shown = std::min(c.width, c.mode_width),
              left = c.mode_width > c.width ? (c.mode_width - c.width + 2) / 2 : 0;
    const int rows = std::min(c.height, c.mode_height) - 16;
    const int top = c.mode_height > c.height ? (c.mode_height - c.height + 2) / 2 : 0;
    const double dark_part = mean(f, left + 8, top + 8, shown / 2 - 16, rows);
    const double bright_part =
        c.width <= c.mode_width ? mean(f, left + shown / 2 + 8, top + 8, shown / 2 - 16, rows) : 0;
    if (c.width <= c.mode_width)
        EXPECT_GT(bright_part - dark_part, 100);
    else
        EXPECT_LT(dark_part, 100) << "the left part of a wider picture is its dark half";
}

INSTANTIATE_TEST_SUITE_P(RefusedModes, AutomaticChoice,
                         testing::Values(ChoiceCase{"ega", 640, 350, 2, 640, 350},        // not 0Fh: 10h
                                         ChoiceCase{"ega-mono", 640, 350, 16, 640, 350},  // only 0Fh
                                         ChoiceCase{"mcga", 640, 480, 16, 320, 200},      // no EGA modes: 13h
                                         ChoiceCase{"mcga", 640, 480, 2, 640, 480}),      // 11h
                         [](const testing::TestParamInfo<ChoiceCase>& info) {
                             std::string name = std::string(info.param.adapter) + "_" +
                                                std::to_string(info.param.width) + "x" +
                                                std::to_string(info.param.height) + "x" +
                                                std::to_string(info.param.table);
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

// A forced mode the adapter's BIOS does not set: each picture of the list is skipped with a
// message on the text screen, and the run ends by itself. The modes these adapters do set
// are drawn in AdapterRun above.
struct RefusedCase {
    const char* adapter;
    const char* mode_option;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c) {
    return out << c.adapter << " " << c.mode_option;
}

class RefusedModeRun : public SplitRun, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedModeRun, EachPictureIsSkippedWithAMessage) {
    const RefusedCase& c = GetParam();
    make_split_gif("SECOND.GIF");
    // Each message stays two seconds; no key is typed after the second one.
    ASSERT_EQ(run("{wait 10}{snap first}{wait 20}{snap second}",
                  {std::string("--adapter=") + c.adapter, c.mode_option, "-rn", "SPLIT.GIF", "SECOND.GIF"}),
              0)
        << err_;
    const std::string entry = c.mode_option + 2;
    ASSERT_TRUE(has_text_snap("first")) << "not the text screen";
    ASSERT_TRUE(has_text_snap("second")) << "not the text screen";
    EXPECT_EQ(snap_lines("first")[0], "Display mode " + entry + " not available for SPLIT.GIF");
    EXPECT_EQ(snap_lines("second")[0], "Display mode " + entry + " not available for SECOND.GIF");
}

INSTANTIATE_TEST_SUITE_P(ForcedModes, RefusedModeRun,
                         testing::Values(RefusedCase{"ega", "-m6"},       // 0Fh
                                         RefusedCase{"ega", "-m9"},       // 12h
                                         RefusedCase{"ega-mono", "-m4"},  // 0Dh
                                         RefusedCase{"cga", "-m10"},      // 13h
                                         RefusedCase{"mcga", "-m7"}),     // 10h
                         [](const testing::TestParamInfo<RefusedCase>& info) {
                             std::string name =
                                 std::string(info.param.adapter) + "_" + (info.param.mode_option + 1);
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

class InformationRun : public SplitRun {};

TEST_F(InformationRun, DetailedInformationScreensThenTheInformationLine) {
    // -idy: the file's screen before the mode is entered, the image's screen during the
    // decode; Ins then writes the name and size over the bottom of the picture.
    ASSERT_EQ(run("{snap header}{Enter}{wait 5}{snap image}{Enter}{wait 20}{snap before}{Ins}{wait 20}"
                  "{snap line}{Esc}",
                  {"--adapter=vga", "-idy", "-m10", "-rn", "SPLIT.GIF"}),
              0)
        << err_;
    auto shows = [](const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    std::vector<std::string> header = snap_lines("header");
    ASSERT_EQ(header.size(), 25u);
    EXPECT_TRUE(shows(header, "File: SPLIT.GIF"));
    EXPECT_TRUE(shows(header, " Raster Size = 320 x 200   Global Colormap = Present    Resolution = 1"));
    EXPECT_TRUE(shows(header, "  Bits/Pixel = 1             No. of Colors = 2          Background = 0"));
    EXPECT_TRUE(shows(header, "Display Mode : MCGA 320x200x256"));
    EXPECT_TRUE(shows(header, "Press Enter to Continue"));
    std::vector<std::string> image = snap_lines("image");
    ASSERT_EQ(image.size(), 25u);
    EXPECT_TRUE(shows(image, "Image Number: 1"));
    EXPECT_TRUE(shows(image, "Picture Size = 320 x 200       Left Margin = 0          Top Margin = 0"));
    EXPECT_TRUE(shows(image, "   Non-interlaced"));

    // The line is drawn in the font at the bottom centre in display colour 1 (the bright
    // one); before Ins the bottom rows show only the dark and bright halves.
    Frame before = frame("before"), line = frame("line");
    ASSERT_EQ(line.width, 320);
    ASSERT_EQ(line.height, 200);
    int changed_left = 320, changed_right = -1, changed_top = 200;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (std::memcmp(before.at(x, y), line.at(x, y), 3) != 0) {
                changed_left = std::min(changed_left, x);
                changed_right = std::max(changed_right, x);
                changed_top = std::min(changed_top, y);
            }
    ASSERT_GE(changed_right, 0) << "Ins drew nothing";
    EXPECT_GE(changed_top, 184) << "the line sits on the bottom rows";
    // "SPLIT.GIF 320x200x2" is 19 characters of 8 pixels, centred.
    EXPECT_NEAR((changed_left + changed_right) / 2.0, 160, 8);
    EXPECT_LE(changed_right - changed_left + 1, 19 * 8);
}

}  // namespace

namespace {

// The window front end under a virtual X server: the split picture in mode 13h fills the
// window, dark on the left and bright on the right, and closing the window ends the run
// with status 0; the window is centred on the screen, named after the file, and shows the
// pixels sharp.
class WindowRun : public SplitRun {
  protected:
    struct Shown {
        int status = -1;
        int x = -1, y = -1;  // the window's place on the screen
        Frame shot;          // what the window shows
    };

    // Runs lumora with `arguments` in a window on a virtual screen of `screen` ("1280x1024")
    // until the window named `title` shows the picture (no black, at least two and at most
    // `colours` colours, waiting at most 20 seconds), then closes it.
    Shown show(const std::string& arguments, const std::string& title, const std::string& screen,
               int colours = 4) {
        // The X and D-Bus libraries behind SDL keep some memory to the end of the process; a
        // sanitizer build would report that as the viewer's leak, so leak checks are off here.
        const std::string inner =
            "L=" + quoted(binary_dir() + "/lumora") +
            "\n"
            "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
            "LUMORA_HOME=home \"$L\" --display=window --adapter=vga '--keys={wait 6000}' " +
            arguments +
            " 2>window_err.txt &\n"
            "pid=$!\n"
            "rm -f shot.png geo.txt\n"
            "for i in $(seq 40); do\n"
            "  sleep 0.5\n"
            "  geo=$(xwininfo -name " +
            quoted(title) +
            " 2>/dev/null | awk '/Absolute upper-left X/{x=$NF}"
            "/Absolute upper-left Y/{y=$NF}/Width:/{w=$NF}/Height:/{h=$NF}END{if (w) print "
            "w\"x\"h\"+\"x\"+\"y}')\n"
            "  [ -n \"$geo\" ] || continue\n"
            "  echo \"$geo\" >geo.txt\n"
            "  import -window root -crop \"$geo\" +repage shot.png 2>/dev/null || continue\n"
            "  n=$(/usr/bin/convert shot.png -format %k info:)\n"
            "  black=$(/usr/bin/convert shot.png -format %c histogram:info: | grep -c '#000000 ')\n"
            "  [ \"$n\" -le " +
            std::to_string(colours) +
            " ] && [ \"$n\" -ge 2 ] && [ \"$black\" = 0 ] && break\n"
            "done\n"
            "kill $pid\n"
            "wait $pid\n"
            "echo $? >status.txt\n";
        {
            std::ofstream out(dir_ / "inner.sh");
            out << inner;
        }
        std::filesystem::remove(dir_ / "status.txt");
        std::string command = "cd " + quoted(dir_.string()) + " && timeout 120 xvfb-run -a -s '-screen 0 " +
                              screen + "x24' sh inner.sh >/dev/null 2>&1";
        Shown shown;
        if (std::system(command.c_str()) != 0) return shown;
        std::string status = read_file(dir_ / "status.txt");
        if (!status.empty()) shown.status = std::atoi(status.c_str());
        int w = 0, h = 0;
        std::sscanf(read_file(dir_ / "geo.txt").c_str(), "%dx%d+%d+%d", &w, &h, &shown.x, &shown.y);
        shown.shot = frame("shot");
        return shown;
    }
};

bool have(const char* program) { return access(program, X_OK) == 0; }

bool have_x_tools() {
    return have("/usr/bin/xvfb-run") && have("/usr/bin/import") && have("/usr/bin/xwininfo") &&
           have("/usr/bin/convert");
}

TEST_F(WindowRun, ThePictureFillsTheWindow) {
    if (!have_x_tools())
        GTEST_SKIP() << "xvfb-run, ImageMagick's import and convert, and xwininfo are needed";
    Shown shown = show("-m10 -rn SPLIT.GIF", "SPLIT.GIF - Lumora", "1280x1024");
    EXPECT_EQ(shown.status, 0) << read_file(dir_ / "window_err.txt");
    const Frame& f = shown.shot;
    ASSERT_GT(f.width, 0) << "no shot of the window";
    // 320 x 200 shown 4:3 at the largest whole scale that fits 90% of the screen.
    EXPECT_EQ(f.width, 960);
    EXPECT_EQ(f.height, 720);
    auto near = [](const uint8_t* p, const int* colour) {
        return std::abs(p[0] - colour[0]) <= 8 && std::abs(p[1] - colour[1]) <= 8 &&
               std::abs(p[2] - colour[2]) <= 8;
    };
    size_t left_dark = 0, right_bright = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            if (x < f.width / 2 - 4 && near(f.at(x, y), dark)) ++left_dark;
            if (x >= f.width / 2 + 4 && near(f.at(x, y), bright)) ++right_bright;
        }
    const size_t half = size_t(f.width / 2 - 4) * size_t(f.height);
    EXPECT_EQ(left_dark, half) << "the left half is the dark colour";
    EXPECT_EQ(right_bright, half) << "the right half is the bright colour";
}

TEST_F(WindowRun, CentredOnTheScreenAndSharp) {
    if (!have_x_tools())
        GTEST_SKIP() << "xvfb-run, ImageMagick's import and convert, and xwininfo are needed";
    make_split_gif("CHECKER.GIF", 320, 200, 2, true);
    // The DAC keeps 6 bits a component: the picture's colours within a few steps.
    auto near = [](const uint8_t* p, const int* colour) {
        return std::abs(p[0] - colour[0]) <= 4 && std::abs(p[1] - colour[1]) <= 4 &&
               std::abs(p[2] - colour[2]) <= 4;
    };
    // The share of the shot's pixels in one of the two colours, not a blend.
    auto pure_share = [&](const Frame& f) {
        size_t pure = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if (near(f.at(x, y), dark) || near(f.at(x, y), bright)) ++pure;
        return double(pure) / (double(f.width) * f.height);
    };

    // Scale 3 with square pixels: each pixel a sharp 3 x 3 block, the checkerboard kept.
    Shown whole = show("--square-pixels --scale=3 -m10 -rn CHECKER.GIF", "CHECKER.GIF - Lumora", "1280x1024");
    EXPECT_EQ(whole.status, 0) << read_file(dir_ / "window_err.txt");
    ASSERT_EQ(whole.shot.width, 960);
    ASSERT_EQ(whole.shot.height, 600);
    EXPECT_EQ((whole.x + 480) * 2, 1280) << "centred across";
    EXPECT_EQ((whole.y + 300) * 2, 1024) << "centred down";
    size_t wrong = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 960; ++x) {
            if (!near(whole.shot.at(x, y), (x / 3 + y / 3) % 2 ? bright : dark)) ++wrong;
        }
    EXPECT_EQ(wrong, 0u) << "a one-pixel checkerboard stays one at scale 3";

    // 4:3 on a 1600 x 1200 screen: scale 4, the window wholly on the screen and centred;
    // the stretch from 800 to 960 rows softens at most one row in five.
    Shown stretched = show("-m10 -rn CHECKER.GIF", "CHECKER.GIF - Lumora", "1600x1200", 64);
    EXPECT_EQ(stretched.status, 0) << read_file(dir_ / "window_err.txt");
    ASSERT_EQ(stretched.shot.width, 1280);
    ASSERT_EQ(stretched.shot.height, 960);
    EXPECT_EQ(stretched.x, 160);
    EXPECT_EQ(stretched.y, 120);
    EXPECT_GE(pure_share(stretched.shot), 0.75) << "sharp, not a linear blur";
}

}  // namespace

namespace {

// The terminal front end inside tmux: the split picture drawn in half blocks, dark cells on
// the left and bright on the right; Esc ends the run and the shell gets its screen back.
class TerminalRun : public SplitRun {
  protected:
    TmuxSession tmux_;
};

TEST_F(TerminalRun, HalfBlocksThenACleanShell) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    const std::string shell = "cd " + quoted(dir_.string()) + " && LUMORA_HOME=home TERM=xterm-256color " +
                              quoted(binary_dir() + "/lumora") +
                              " --display=terminal -m10 -rn SPLIT.GIF; echo EXIT=$?; sleep 60";
    tmux_.start(shell, 80, 25);
    const std::string half_block = "\xe2\x96\x80";  // U+2580
    std::string pane = tmux_.wait_for(half_block);
    ASSERT_NE(pane.find(half_block), std::string::npos) << pane;
    EXPECT_TRUE(tmux_.alternate_screen());

    // 320 x 200 shown 4:3 in 80 x 25 cells of two pixels each: 66 columns of 25 rows. The
    // first half blocks can reach the pane before the middle row is painted, so poll for it.
    auto blocks = [&](const std::string& row) {
        size_t count = 0;
        for (size_t at = row.find(half_block); at != std::string::npos; at = row.find(half_block, at + 3))
            ++count;
        return count;
    };
    std::vector<std::string> rows;
    for (int i = 0; i < 50; ++i) {
        rows.clear();
        std::stringstream in(pane);
        for (std::string line; std::getline(in, line);) rows.push_back(line);
        if (rows.size() >= 25 && blocks(rows[12]) >= 64) break;
        usleep(100000);
        pane = tmux_.pane();
    }
    ASSERT_GE(rows.size(), 25u);
    EXPECT_NEAR(double(blocks(rows[12])), 66, 2);
    // The first and last colours of a row; they differ on the bottom row once the picture
    // is drawn (Esc before that would only stop the drawing).
    auto ends_differ = [](const std::string& row) {
        const size_t first = row.find("\x1b["), last = row.rfind("\x1b[");
        if (first == std::string::npos) return false;
        return row.substr(first, row.find('m', first) - first) !=
               row.substr(last, row.find('m', last) - last);
    };
    bool drawn = false;
    for (int i = 0; i < 100 && !drawn; ++i) {
        std::vector<std::string> coloured;
        std::stringstream coloured_in(tmux_.pane(true));
        for (std::string line; std::getline(coloured_in, line);) coloured.push_back(line);
        drawn = coloured.size() >= 25 && ends_differ(coloured[12]) && ends_differ(coloured[24]);
        if (!drawn) usleep(100000);
    }
    EXPECT_TRUE(drawn) << "dark and bright cells on the middle and bottom rows";

    // An Esc while the last rows are still decoded would only stop the drawing.
    usleep(500000);
    tmux_.send_keys("Escape");
    pane = tmux_.wait_for("EXIT=");
    EXPECT_NE(pane.find("EXIT=0"), std::string::npos) << pane;
    EXPECT_EQ(pane.find(half_block), std::string::npos) << "the picture is gone with the alternate screen";
    EXPECT_FALSE(tmux_.alternate_screen());
}

TEST_F(TerminalRun, AMessageIsShownDuringThePauseAfterIt) {
    // The pause watches only the clock; the screen must still reach the terminal then.
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    make_text("NOTES.LST", "not a picture\r\n");
    const std::string shell = "cd " + quoted(dir_.string()) + " && LUMORA_HOME=home TERM=xterm-256color " +
                              quoted(binary_dir() + "/lumora") +
                              " --display=terminal -rn NOTES.LST; echo EXIT=$?; sleep 60";
    tmux_.start(shell, 100, 25);
    const std::string message = "NOTES.LST - name must end in  .GIF, .TIF, .PCX or .TXT if Type=Auto";
    std::string pane;
    bool seen = false;
    for (int i = 0; i < 100 && pane.find("EXIT=") == std::string::npos; ++i) {
        pane = tmux_.pane();
        seen = seen || pane.find(message) != std::string::npos;
        usleep(100000);
    }
    EXPECT_TRUE(seen) << "the message never reached the terminal";
    EXPECT_NE(pane.find("EXIT=0"), std::string::npos) << pane;
}

}  // namespace
