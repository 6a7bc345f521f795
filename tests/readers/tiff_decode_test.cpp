// TIFF pictures written by libtiff (and its tools) in every coding the reader decodes,
// drawn by the reader through the row pipeline and compared pixel by pixel with libtiff's
// decode of the same file; and the strip rules that decide which rows are read.
#include <filesystem>

#include "readers/ccitt_bits.h"
#include "readers/packbits_row.h"
#include "readers/tiff_samples.h"
#include "tiff_screen.h"

namespace {

// Draws TIFF files with the reader and compares them with libtiff's decode of the same host file;
// a case counts as passing only when zero pixels differ.
class TiffDecodeTest : public TiffScreenTest {
  protected:
    // Writes the picture with libtiff as T.TIF, checks that the reader shows what libtiff
    // decodes, and returns the number of differing pixels.
    size_t compare_written(const TiffPicture& p, std::string& report) {
        // Each call writes to the same T.TIF in the test directory, so a case's file replaces the
        // one before it; the reader opens it under its DOS name.
        const std::string host = (directory_ / "T.TIF").string();
        EXPECT_TRUE(write_tiff(host, p));
        return compare_file(host, "T.TIF", 1, report);
    }
    // `image` is 1-based as the reader counts images, while libtiff's directories are 0-based,
    // hence `image - 1` for the reference.
    size_t compare_file(const std::string& host, const std::string& name, uint16_t image,
                        std::string& report) {
        Picture expected;
        std::string why;
        EXPECT_TRUE(reference_with_libtiff(host, image - 1, expected, why)) << why;
        // If libtiff gave no reference, 1 is returned, so the case fails instead of passing
        // against an empty picture.
        if (expected.pixels.empty()) return 1;
        size_t differences = tiff_differences(dos_name(name), image, expected, report);
        // `compared_` must be non-zero after the draw, so a draw that checked nothing is not taken
        // for a match.
        EXPECT_GT(compared_, 0u) << name;
        return differences;
    }
};

// Builds a colour map in TIFF's layout: all n reds, then all n greens, then all n blues, 3 << bits
// entries in all. Values wrap modulo 65536 through the uint16_t casts; for i = 1 they are red
// 10230, green 61436 and blue 40503 ^ 0x8000 = 7735, so neighbouring indices get unrelated
// colours.
std::vector<uint16_t> test_colour_map(int bits) {
    const size_t n = size_t(1) << bits;
    std::vector<uint16_t> map(3 * n);
    for (size_t i = 0; i < n; ++i) {
        map[i] = uint16_t(i * 9973 + 257);
        map[n + i] = uint16_t(65535 - i * 4099);
        map[2 * n + i] = uint16_t((i * 40503) ^ 0x8000);
    }
    return map;
}

// Five codings, two fill orders and two byte orders give 20 files, each with its own SetUp so that
// no reader state carries over between them.
TEST_F(TiffDecodeTest, BilevelCodingsInBothFillOrdersAndByteOrdersMatchLibtiff) {
    const int compressions[] = {COMPRESSION_NONE, COMPRESSION_CCITTRLE, COMPRESSION_CCITTFAX3,
                                COMPRESSION_CCITTFAX4, COMPRESSION_PACKBITS};
    for (int compression : compressions)
        for (int fill = 1; fill <= 2; ++fill)
            for (int big = 0; big <= 1; ++big) {
                SetUp();
                TiffPicture p;
                // 301 columns (not a multiple of 8); 97 rows in strips of 13 (the last one short).
                p.width = 301;
                p.height = 97;
                p.compression = compression;
                p.fill_order = fill;
                p.big_endian = big;
                p.rows_per_strip = 13;
                // With MinIsWhite a 1-bit sample of 1 is black.
                p.photometric = PHOTOMETRIC_MINISWHITE;
                p.pixels = tiff_test_samples(p.width, p.height, 1, 1, uint32_t(compression * 7 + fill + big));
                std::string report;
                EXPECT_EQ(compare_written(p, report), 0u)
                    << "compression " << compression << " fill " << fill << " big " << big << "\n"
                    << report;
            }
}

// Rows 7000 wide leave room for runs longer than the 2560 make-up code.
TEST_F(TiffDecodeTest, LongRunsUseTheExtendedMakeUpCodes) {
    // Runs of up to ~3000 pixels in rows 6000 wide: every make-up code, the extended ones
    // (1792-2560) included, in both colours; black is zero as well as white is zero.
    const int compressions[] = {COMPRESSION_CCITTRLE, COMPRESSION_CCITTFAX3, COMPRESSION_CCITTFAX4};
    for (int compression : compressions)
        for (int photometric = 0; photometric <= 1; ++photometric) {
            SetUp();
            TiffPicture p;
            p.width = 7000;
            p.height = 40;
            p.compression = compression;
            // photometric 0 is WhiteIsZero and 1 is BlackIsZero, so each coding is checked with
            // both meanings of a 0 bit.
            p.photometric = photometric;
            p.rows_per_strip = 16;
            p.pixels = tiff_test_samples(p.width, p.height, 1, 1, uint32_t(compression));
            // Every run length 1..2600 once, white and black in turn, in the first rows.
            size_t at = 0;
            // Odd runs are 1 and even runs 0, so the colours alternate. The `at` bound stops both
            // loops once all 7000 x 40 = 280,000 samples are set.
            for (int run = 1; run <= 2600 && at < p.pixels.size(); ++run)
                for (int k = 0; k < run && at < p.pixels.size(); ++k) p.pixels[at++] = uint8_t(run & 1);
            std::string report;
            EXPECT_EQ(compare_written(p, report), 0u) << "compression " << compression << "\n" << report;
        }
}

// 24 cases of 1, 2, 4 and 8 bits (two codings, three photometrics), 4 odd bit depths, 2 in fill
// order 2, 2 of plain RGB and 3 with extra samples make 35 cases. Each runs in both byte orders,
// 70 files in all.
TEST_F(TiffDecodeTest, GreyPaletteAndRgbSamplesMatchLibtiff) {
    struct Case {
        int bits, samples, photometric, compression, fill;
    };
    std::vector<Case> cases;
    for (int bits : {1, 2, 4, 8})
        for (int compression : {COMPRESSION_NONE, COMPRESSION_PACKBITS}) {
            cases.push_back({bits, 1, PHOTOMETRIC_MINISBLACK, compression, 1});
            cases.push_back({bits, 1, PHOTOMETRIC_MINISWHITE, compression, 1});
            cases.push_back({bits, 1, PHOTOMETRIC_PALETTE, compression, 1});
        }
    for (int bits : {3, 5, 6, 7}) cases.push_back({bits, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, 1});
    cases.push_back({1, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, 2});
    cases.push_back({1, 1, PHOTOMETRIC_PALETTE, COMPRESSION_PACKBITS, 2});
    cases.push_back({8, 3, PHOTOMETRIC_RGB, COMPRESSION_NONE, 1});
    cases.push_back({8, 3, PHOTOMETRIC_RGB, COMPRESSION_PACKBITS, 1});
    // RGB with alpha (and a second extra sample): the colour samples are drawn.
    cases.push_back({8, 4, PHOTOMETRIC_RGB, COMPRESSION_NONE, 1});
    cases.push_back({8, 4, PHOTOMETRIC_RGB, COMPRESSION_PACKBITS, 1});
    cases.push_back({8, 5, PHOTOMETRIC_RGB, COMPRESSION_NONE, 1});
    for (const Case& c : cases)
        for (int big = 0; big <= 1; ++big) {
            SetUp();
            TiffPicture p;
            p.width = 333;
            p.height = 211;
            p.bits = c.bits;
            p.samples = c.samples;
            p.photometric = c.photometric;
            p.compression = c.compression;
            p.fill_order = c.fill;
            p.big_endian = big;
            p.rows_per_strip = 20;
            // Four samples give one extra sample and five give two; the reader must skip these and
            // draw only the first three.
            if (c.photometric == PHOTOMETRIC_RGB) p.extra_samples = c.samples - 3;
            p.pixels = tiff_test_samples(p.width, p.height, c.samples, c.bits, uint32_t(c.bits * 3 + big));
            // Only palette pictures get a map, sized 3 << bits to match the sample depth.
            if (c.photometric == PHOTOMETRIC_PALETTE) p.colour_map = test_colour_map(c.bits);
            std::string report;
            EXPECT_EQ(compare_written(p, report), 0u)
                << "bits " << c.bits << " samples " << c.samples << " photometric " << c.photometric
                << " compression " << c.compression << " fill " << c.fill << " big " << big << "\n"
                << report;
        }
}

// With PLANARCONFIG_SEPARATE each colour sits in its own plane. The reader must end with failed =
// 1 and its message instead of reading the bytes as interleaved RGB.
TEST_F(TiffDecodeTest, RgbInSeparatePlanesIsRefusedNotDrawnAsNoise) {
    TiffPicture p;
    p.width = 40;
    p.height = 30;
    p.bits = 8;
    p.samples = 3;
    p.photometric = PHOTOMETRIC_RGB;
    p.planar = PLANARCONFIG_SEPARATE;
    p.pixels = tiff_test_samples(p.width, p.height, 3, 8);
    const std::string host = (directory_ / "T.TIF").string();
    ASSERT_TRUE(write_tiff(host, p));
    EXPECT_EQ(draw_tiff(dos_name("T.TIF")), 1);
    EXPECT_NE(screen_text().find("Cannot handle planar config"), std::string::npos) << screen_text();
}

TEST_F(TiffDecodeTest, FilesMadeWithLibtiffToolsAndImageMagick) {
    // Skipped instead of failing on hosts without the libtiff tools and ImageMagick.
    if (!run_tool("command -v tiffcp && command -v convert")) GTEST_SKIP() << "no tiffcp or convert";
    const std::filesystem::path d = directory_;
    const std::string src = (d / "SRC.TIF").string();
    // One 457 x 300 bilevel, uncompressed source, which every tiffcp case recodes.
    ASSERT_TRUE(run_tool(
        "convert -size 457x300 plasma:fractal -seed 7 -colorspace gray -threshold 50% -depth 1 -type bilevel "
        "-compress none " +
        src));
    struct Case {
        const char* options;
    };
    // Each option set varies the coding (g4, 1-D g3 with or without byte-aligned EOLs, packbits,
    // none), the fill order (-f lsb2msb), the rows per strip (-r) and, with -B, big-endian byte
    // order.
    const Case cases[] = {
        {"-c g4 -r 37"},
        {"-c g4 -f lsb2msb -r 300"},
        {"-c g3:1d -r 50"},
        {"-c g3:1d:fill -r 11"},
        {"-c g3:1d:fill -f lsb2msb"},
        {"-c packbits -r 64"},
        {"-c none -f lsb2msb -r 7"},
        {"-B -c g4 -r 100"},
        {"-B -c g3:1d:fill -r 13"},
    };
    for (const Case& c : cases) {
        SetUp();
        const std::string out = (d / "T.TIF").string();
        ASSERT_TRUE(run_tool(std::string("tiffcp ") + c.options + " " + src + " " + out)) << c.options;
        std::string report;
        EXPECT_EQ(compare_file(out, "T.TIF", 1, report), 0u) << c.options << "\n" << report;
    }
    // ImageMagick's own writer: 4-bit grey, palette and RGB.
    const char* conversions[] = {
        "-colorspace gray -depth 4 -compress none",
        "-colors 16 -type palette -compress none",
        "-type truecolor -depth 8 -compress none",
    };
    for (const char* conversion : conversions) {
        SetUp();
        const std::string out = (d / "T.TIF").string();
        ASSERT_TRUE(
            run_tool(std::string("convert -size 401x250 plasma:fractal -seed 3 ") + conversion + " " + out));
        std::string report;
        EXPECT_EQ(compare_file(out, "T.TIF", 1, report), 0u) << conversion << "\n" << report;
    }
    // tiffcrop cuts a piece out of the fax page.
    SetUp();
    const std::string cropped = (d / "T.TIF").string();
    // -z cuts out a region, so the cropped page has its own width and height, coded as G4.
    ASSERT_TRUE(run_tool("tiffcrop -c g4 -U px -z 10,20,300,250 " + src + " " + cropped));
    std::string report;
    EXPECT_EQ(compare_file(cropped, "T.TIF", 1, report), 0u) << report;
}

TEST_F(TiffDecodeTest, MultiPageFileIsSteppedThroughImageByImage) {
    const std::filesystem::path d = directory_;
    std::vector<std::string> pages;
    // The three pages differ in size, depth and coding, so reading the wrong directory shows as a
    // size or pixel mismatch.
    for (int i = 0; i < 3; ++i) {
        TiffPicture p;
        p.width = 100 + 37 * i;
        p.height = 80 + 11 * i;
        p.bits = i == 2 ? 8 : 1;
        p.photometric = i == 2 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_MINISWHITE;
        p.compression = i == 0 ? COMPRESSION_CCITTFAX4 : i == 1 ? COMPRESSION_CCITTRLE : COMPRESSION_NONE;
        p.rows_per_strip = 9;
        p.pixels = tiff_test_samples(p.width, p.height, 1, p.bits, uint32_t(i + 40));
        pages.push_back((d / ("P" + std::to_string(i) + ".TIF")).string());
        ASSERT_TRUE(write_tiff(pages.back(), p));
    }
    const std::string multi = (d / "M.TIF").string();
    // tiffcp given several inputs writes them as successive directories of one file.
    ASSERT_TRUE(run_tool("tiffcp " + pages[0] + " " + pages[1] + " " + pages[2] + " " + multi));
    for (uint16_t image = 1; image <= 3; ++image) {
        SetUp();
        std::string report;
        EXPECT_EQ(compare_file(multi, "M.TIF", image, report), 0u) << "image " << image << "\n" << report;
        // Whichever image is drawn, the reader counts all three, and tiff_image_index holds the
        // image asked for.
        EXPECT_EQ(image_count_, 3);
        EXPECT_EQ(tiff_image_index, image);
    }
    // Asking for a fourth image counts the three and prepares nothing.
    SetUp();
    open(dos_name("M.TIF"));
    // `failed` starts at 7 so that the check sees the reader write 0. tiff_image_index is cleared
    // so that the check sees it left unchanged.
    uint16_t count = 0, failed = 7;
    tiff_image_index = 0;
    tiff_read_header(0, 4, count, failed);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(tiff_image_index, 0);
}

// Row values of the decoders for small inputs given byte by byte.
class TiffRowTest : public TiffScreenTest {
  protected:
    // Closing any earlier input first makes each case read its own bytes from their start.
    void open_bytes(const std::vector<uint8_t>& bytes) {
        if (input_file.is_open) close_input();
        open(make_file("R.BIN", bytes));
    }
    // Copies the first n bytes of the global row_buffer, which the decoders fill.
    static std::vector<uint8_t> row(size_t n) { return std::vector<uint8_t>(row_buffer, row_buffer + n); }
};

TEST_F(TiffRowTest, UnpackedSamples) {
    struct Case {
        const char* what;
        uint16_t fill_order, bits, count;
        std::vector<uint8_t> input;
        std::vector<uint8_t> samples;
    };
    // In fill order 2 the bits are taken from each byte's low end, and a sample's first bit is its
    // lowest. For 0b10101100 0b00000001 the stream 0,0,1 | 1,0,1 | 0,1,1 gives 4, 5 and 6. In fill
    // order 1, 101 011 001 gives 5, 3 and 1.
    const Case cases[] = {
        {"1-bit, msb first", 1, 1, 10, {0x81, 0x40}, {1, 0, 0, 0, 0, 0, 0, 1, 0, 1}},
        {"1-bit, fill order 2", 2, 1, 8, {0x01}, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"4-bit, fill order 1", 1, 4, 2, {0xA5}, {10, 5}},
        {"4-bit, fill order 2", 2, 4, 2, {0xA5}, {5, 10}},
        {"3-bit across bytes, msb first", 1, 3, 3, {0b10101100, 0b11000000}, {5, 3, 1}},
        {"3-bit across bytes, lsb first", 2, 3, 3, {0b10101100, 0b00000001}, {4, 5, 6}},
        {"8-bit", 1, 8, 3, {7, 200, 255}, {7, 200, 255}},
        {"missing data read as 0", 1, 8, 3, {9}, {9, 0, 0}},
    };
    for (const Case& c : cases) {
        open_bytes(c.input);
        unpack_samples(c.fill_order, c.bits, c.count);
        EXPECT_EQ(row(c.count), c.samples) << c.what;
    }
}

// Checks the unpacked pixels and also where the input stops, so a row that reads too many or too
// few bytes shows up.
TEST_F(TiffRowTest, PackBitsRows) {
    struct Case {
        const char* what;
        uint16_t width;
        std::vector<uint8_t> input;
        std::vector<uint8_t> pixels;
        size_t bytes_left;  // unread after the row
    };
    const std::vector<uint8_t> white24(24, 1);
    // 0xFE (-2) repeats the next byte three times: 24 set bits, shown as 24 ones. 0x80 is skipped,
    // then 0x00 copies the single byte 0xF0. 0x01 copies two bytes, whose 16 bits are cut to the
    // 10-pixel width. Each case leaves its last byte unread.
    const Case cases[] = {
        {"0xFE 0xFF: three bytes of white", 24, {0xFE, 0xFF, 0x55}, white24, 1},
        {"0x80 is skipped", 8, {0x80, 0x00, 0xF0, 0x77}, {1, 1, 1, 1, 0, 0, 0, 0}, 1},
        {"literal, cut at the width", 10, {0x01, 0xAA, 0xC0, 0x99}, {1, 0, 1, 0, 1, 0, 1, 0, 1, 1}, 1},
    };
    for (const Case& c : cases) {
        open_bytes(c.input);
        packbits_row(c.width);
        EXPECT_EQ(row(c.width), c.pixels) << c.what;
        uint32_t position = 0;
        uint16_t status = 0;
        // The position after the row must equal the input size less `bytes_left`, so the decoder
        // consumed exactly the row's code bytes.
        tell_input(position, status);
        EXPECT_EQ(c.input.size() - position, c.bytes_left) << c.what;
    }
}

}  // namespace
