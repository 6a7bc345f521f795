// Pictures drawn through our DVESA driver: the built DVESA.VDR is loaded into the driver
// area, its 800 x 600 and 1024 x 768 modes (256 colours, and 15-bit direct colour) are
// entered, GIF, TIFF and PCX files are decoded through the row pipeline at 100 % and what
// the adapter shows is compared pixel by pixel with giflib's, libtiff's and ImageMagick's
// decodes. At 800 bytes (or 1600) a row, rows straddle the 64 KB window boundaries every
// few dozen rows; the scrolls move the whole screen across them.
#include <gif_lib.h>

#include <functional>

#include "gif_screen.h"
#include "gif_test_files.h"
#include "pc/display.h"
#include "pcx_screen.h"
#include "tiff_screen.h"
#include "video/drawing.h"
#include "video/video_driver.h"

namespace {

class DvesaScreenTest : public ReaderFilesTest {
  protected:
    void SetUp() override {
        ReaderFilesTest::SetUp();
        const std::filesystem::path driver = std::filesystem::path(LUMORA_BINARY_DIR) / "DVESA.VDR";
        ASSERT_TRUE(std::filesystem::exists(driver)) << driver << " is built with the program";
        std::filesystem::copy_file(driver, directory_ / "DVESA.VDR");
        const std::string name = dos_name("DVESA");
        std::snprintf(settings.video_driver_name, sizeof settings.video_driver_name, "%s", name.c_str());
        uint16_t error = 0;
        load_video_driver(error);
        ASSERT_EQ(error, 0) << screen_text();
        video_mode_setup(0, error);
        ASSERT_EQ(error, 0);
        mode_change_pending = 1;
    }

    // The driver's entry of width x height with `colours` (256, or 256 + 15); the screen
    // size the comparisons then use.
    uint16_t driver_entry(int width, int height, uint16_t colours) {
        mode_width = width;
        mode_height = height;
        for (uint16_t n = uint16_t(builtin_mode_count + 1); n < mode_count; ++n) {
            const VideoMode& m = video_mode_table[n];
            if (m.width == width && m.height == height && m.colours == colours) return n;
        }
        return 0;
    }
    int mode_width = 0, mode_height = 0;

    // Reads the header with `read_header(failed)` and draws the picture with its point
    // (pan_x, pan_y) in the screen's top-left corner in driver mode `entry`.
    void draw(const std::string& dos, uint16_t entry, uint16_t pan_x, uint16_t pan_y,
              const std::function<void(uint16_t&)>& read_header, const std::function<void(uint16_t&)>& decode) {
        open_input(dos.c_str(), at_eof, io_error, last_byte);
        ASSERT_EQ(io_error, 0) << dos;
        uint16_t failed = 0;
        read_header(failed);
        ASSERT_EQ(failed, 0);
        size_view(entry, 1);
        enter_view_at(pan_x, pan_y);
        key_queue[0] = 0;
        decode(failed);
        close_input();
        EXPECT_EQ(failed, 0);
    }

    // Counts the known pixels of `expected` (6-bit colours) that the screen, showing the
    // picture's point (pan_x, pan_y) in its top-left corner, shows otherwise: in the
    // 256-colour mode as the DAC holds them, in the direct-colour modes at 5 bits a
    // component (the 16-bit modes' sixth green bit and the 24-bit modes' low bits are not
    // known from the 6-bit reference).
    size_t differences(const Picture& expected, int pan_x, int pan_y, bool direct, std::string& report) {
        pc::Frame frame;
        pc::display_render(frame);
        EXPECT_EQ(frame.width, mode_width);
        EXPECT_EQ(frame.height, mode_height);
        size_t count = 0, compared = 0;
        for (int y = pan_y; y < expected.height && y - pan_y < mode_height; ++y)
            for (int x = pan_x; x < expected.width && x - pan_x < mode_width; ++x) {
                Colour want = expected.at(x, y);
                if (want == unknown_colour) continue;
                const uint32_t rgb = frame.pixels[size_t(y - pan_y) * size_t(frame.width) + size_t(x - pan_x)];
                const int shift = direct ? 3 : 2;
                Colour got = Colour(((rgb >> 16 & 255) >> shift) << 12 | ((rgb >> 8 & 255) >> shift) << 6 |
                                    ((rgb & 255) >> shift));
                if (direct) want = (want >> 13 & 31) << 12 | (want >> 7 & 31) << 6 | (want >> 1 & 31);
                ++compared;
                if (got != want && ++count <= 5)
                    report += "(" + std::to_string(x) + "," + std::to_string(y) + ") " + std::to_string(got) +
                              " want " + std::to_string(want) + "\n";
            }
        EXPECT_GT(compared, size_t(mode_width) * size_t(mode_height) / 2) << "the picture covers the screen";
        return count;
    }

    // A GIF of 256 colours written with giflib.
    std::string make_gif(const std::string& name, int width, int height) {
        const std::string path = (directory_ / name).string();
        int error = 0;
        GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
        EXPECT_NE(gif, nullptr);
        std::vector<GifColorType> colours(256);
        for (int i = 0; i < 256; ++i)
            colours[size_t(i)] = {uint8_t(i * 37 + 11), uint8_t(255 - i), uint8_t(i * 101 + 3)};
        ColorMapObject* map = GifMakeMapObject(256, colours.data());
        EGifPutScreenDesc(gif, width, height, 8, 0, map);
        EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
        std::vector<uint8_t> pixels = test_pixels(width, height, 256);
        for (int y = 0; y < height; ++y) EGifPutLine(gif, &pixels[size_t(y) * size_t(width)], width);
        EGifCloseFile(gif, &error);
        GifFreeMapObject(map);
        return dos_name(name);
    }

    void draw_gif(const std::string& dos, uint16_t entry, uint16_t pan_x, uint16_t pan_y) {
        file_type = file_type_gif;
        draw(dos, entry, pan_x, pan_y, [](uint16_t& failed) { gif_read_header(0, failed); },
             [](uint16_t& failed) { gif_decode(1, failed); });
    }
};

// A picture larger than the screen, looked at from its top-left corner and panned to its
// bottom-right corner, in both driver modes.
TEST_F(DvesaScreenTest, GifPicturesMatchGiflib) {
    const std::string dos = make_gif("WIDE.GIF", 1100, 800);
    Picture expected;
    ASSERT_TRUE(compose_with_giflib((directory_ / "WIDE.GIF").string(), expected));
    for (auto [width, height] : {std::pair{800, 600}, std::pair{1024, 768}})
    for (uint16_t colours : {uint16_t(256), uint16_t(256 + 15), uint16_t(256 + 16), uint16_t(256 + 24)}) {
        if (width == 1024 && colours == 256 + 24) continue;  // needs more than the card's 2 MB
        const uint16_t entry = driver_entry(width, height, colours);
        ASSERT_NE(entry, 0) << width << "x" << height << " " << colours;
        for (auto [pan_x, pan_y] : {std::pair{0, 0}, std::pair{76, 32}}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + ", " + std::to_string(colours) +
                         " colours, pan " + std::to_string(pan_x) + "," + std::to_string(pan_y));
            draw_gif(dos, entry, uint16_t(pan_x), uint16_t(pan_y));
            std::string report;
            EXPECT_EQ(differences(expected, pan_x, pan_y, colours > 256, report), 0u) << report;
        }
    }
}

TEST_F(DvesaScreenTest, TiffPicturesMatchLibtiff) {
    struct Case {
        const char* name;
        int samples, bits, photometric;
    };
    const Case cases[] = {
        {"PAL8.TIF", 1, 8, PHOTOMETRIC_PALETTE},
        {"GREY4.TIF", 1, 4, PHOTOMETRIC_MINISBLACK},
        {"RGB.TIF", 3, 8, PHOTOMETRIC_RGB},  // 3-3-2 colours on the 256-colour screen
    };
    for (const Case& k : cases) {
        TiffPicture p;
        p.width = 1040;
        p.height = 780;
        p.bits = k.bits;
        p.samples = k.samples;
        p.photometric = k.photometric;
        p.compression = COMPRESSION_PACKBITS;
        p.rows_per_strip = 64;
        p.pixels = tiff_test_samples(p.width, p.height, p.samples, p.bits);
        if (k.photometric == PHOTOMETRIC_PALETTE)
            for (int i = 0; i < 3 * 256; ++i) p.colour_map.push_back(uint16_t((i * 4099 + 77) & 0xFFFF));
        const std::string path = (directory_ / k.name).string();
        ASSERT_TRUE(write_tiff(path, p));
        Picture expected;
        std::string why;
        ASSERT_TRUE(reference_with_libtiff(path, 0, expected, why)) << why;
        const std::vector<uint16_t> modes =
            k.samples == 3 ? std::vector<uint16_t>{256} : std::vector<uint16_t>{256, 256 + 15, 256 + 24};
        for (uint16_t colours : modes) {
            SCOPED_TRACE(std::string(k.name) + ", " + std::to_string(colours) + " colours");
            file_type = file_type_tiff;
            draw(dos_name(k.name), driver_entry(800, 600, colours), 16, 12,
                 [](uint16_t& failed) {
                     uint16_t count = 0;
                     tiff_read_header(0, 1, count, failed);
                 },
                 [](uint16_t& failed) { tiff_decode(failed); });
            std::string report;
            EXPECT_EQ(differences(expected, 16, 12, colours > 256, report), 0u) << report;
        }
    }
}

// True colour on a direct-colour screen: every pixel its own colour, as libtiff reads the
// samples (no 3-3-2 table between).
TEST_F(DvesaScreenTest, TrueColourTiffOnTheDirectColourScreens) {
    TiffPicture p;
    p.width = 900;
    p.height = 640;
    p.bits = 8;
    p.samples = 3;
    p.photometric = PHOTOMETRIC_RGB;
    p.compression = COMPRESSION_NONE;
    p.pixels = tiff_test_samples(p.width, p.height, p.samples, p.bits);
    const std::string path = (directory_ / "TRUE.TIF").string();
    ASSERT_TRUE(write_tiff(path, p));
    Picture expected{p.width, p.height, {}};
    TIFF* t = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(t, nullptr);
    std::vector<uint8_t> line(size_t(TIFFScanlineSize(t)));
    for (int y = 0; y < p.height; ++y) {
        ASSERT_EQ(TIFFReadScanline(t, line.data(), uint32_t(y), 0), 1);
        for (int x = 0; x < p.width; ++x)
            expected.pixels.push_back(colour_of(line[size_t(3 * x)], line[size_t(3 * x + 1)], line[size_t(3 * x + 2)]));
    }
    TIFFClose(t);
    for (uint16_t colours : {uint16_t(256 + 15), uint16_t(256 + 16), uint16_t(256 + 24)}) {
        SCOPED_TRACE(std::to_string(colours - 256) + " bits");
        file_type = file_type_tiff;
        draw(dos_name("TRUE.TIF"), driver_entry(800, 600, colours), 50, 20,
             [](uint16_t& failed) {
                 uint16_t count = 0;
                 tiff_read_header(0, 1, count, failed);
             },
             [](uint16_t& failed) { tiff_decode(failed); });
        std::string report;
        EXPECT_EQ(differences(expected, 50, 20, true, report), 0u) << report;
    }
}

TEST_F(DvesaScreenTest, PcxPicturesMatchImageMagick) {
    PcxLayout layout;
    layout.width = 1030;
    layout.height = 790;
    std::vector<uint8_t> palette(768);
    for (int i = 0; i < 768; ++i) palette[size_t(i)] = uint8_t(i * 13 + 5);
    const std::string dos = make_file("PIC.PCX", pcx_file(layout, test_pixels(1030, 790, 256, 3), palette));
    ToolPicture tool;
    if (!decode_with_imagemagick((directory_ / "PIC.PCX").string(), tool)) GTEST_SKIP() << "no ImageMagick";
    Picture expected{tool.width, tool.height, {}};
    for (int y = 0; y < tool.height; ++y)
        for (int x = 0; x < tool.width; ++x) {
            const uint32_t c = tool.at(x, y);
            expected.pixels.push_back(colour_of(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)));
        }
    for (uint16_t colours : {uint16_t(256), uint16_t(256 + 16)}) {
        SCOPED_TRACE(std::to_string(colours) + " colours");
        file_type = file_type_pcx;
        draw(dos, driver_entry(1024, 768, colours), 6, 22, [](uint16_t& failed) { pcx_read_header(0, failed); },
             [](uint16_t& failed) { pcx_decode(failed); });
        std::string report;
        EXPECT_EQ(differences(expected, 6, 22, colours > 256, report), 0u) << report;
    }
}

// The driver's scrolls move the whole screen by rows or pixels across the window
// boundaries; the strip that becomes free keeps its old contents. Compared with the frame
// before the scroll, moved in C++.
TEST_F(DvesaScreenTest, ScrollsMoveTheScreenAcrossWindowBoundaries) {
    const std::string dos = make_gif("WIDE.GIF", 1100, 800);
    for (uint16_t colours : {uint16_t(256), uint16_t(256 + 15), uint16_t(256 + 24)}) {
        draw_gif(dos, driver_entry(800, 600, colours), 0, 0);
        struct Scroll {
            const char* name;
            uint16_t (*op)(uint16_t);
            int n, dx, dy;
        };
        const Scroll scrolls[] = {
            {"up 37", scroll_up, 37, 0, -37},     {"down 85", scroll_down, 85, 0, 85},
            {"left 13", scroll_left, 13, -13, 0}, {"right 300", scroll_right, 300, 300, 0},
            {"up 599", scroll_up, 599, 0, -599},
        };
        for (const Scroll& s : scrolls) {
            SCOPED_TRACE(std::string(s.name) + ", " + std::to_string(colours) + " colours");
            pc::Frame before, after;
            pc::display_render(before);
            ASSERT_EQ(s.op(uint16_t(s.n)), 0) << "done";
            pc::display_render(after);
            size_t wrong = 0;
            for (int y = 0; y < mode_height; ++y)
                for (int x = 0; x < mode_width; ++x) {
                    const int sx = x - s.dx, sy = y - s.dy;
                    const bool moved = sx >= 0 && sx < mode_width && sy >= 0 && sy < mode_height;
                    const uint32_t want = moved ? before.pixels[size_t(sy) * mode_width + size_t(sx)]
                                                : before.pixels[size_t(y) * mode_width + size_t(x)];
                    wrong += after.pixels[size_t(y) * mode_width + size_t(x)] != want;
                }
            EXPECT_EQ(wrong, 0u);
        }
        EXPECT_NE(scroll_up(0), 0) << "no rows: not done";
        EXPECT_NE(scroll_left(mode_width), 0) << "the whole width: not done";
    }
}

// Rows written and read back through the driver, whole and in part, where the 64 KB window
// boundary falls inside them (800 x 600: row 81 holds bytes 64800 to 65599).
TEST_F(DvesaScreenTest, RowsReadBackAcrossAWindowBoundary) {
    draw_gif(make_gif("WIDE.GIF", 1100, 800), driver_entry(800, 600, 256), 0, 0);
    std::vector<uint8_t> written(800), read(800);
    for (int x = 0; x < 800; ++x) written[size_t(x)] = uint8_t(x * 7);
    for (uint16_t y : {uint16_t(0), uint16_t(81), uint16_t(163), uint16_t(599)}) {
        put_row(y, 0, 799, written.data());
        EXPECT_EQ(get_row(y, 0, 799, read.data()), 0);
        EXPECT_EQ(read, written) << "row " << y;
    }
    std::vector<uint8_t> part(100, 0x5A), back(100, 0);
    put_row(81, 700, 799, part.data());
    get_row(81, 700, 799, back.data());
    EXPECT_EQ(back, part);
}

}  // namespace
