// The third-party TIFF files: every image libtiff decodes and this viewer reads by the same
// rules is drawn by the reader and compared pixel by pixel with libtiff; the others (and
// the damaged files) must end with the reader's message, never with a crash or overrun.
#include <filesystem>
#include <set>

#include "tiff_screen.h"

namespace {

const std::filesystem::path corpus = std::filesystem::path(LUMORA_SHARED_DIR) / "corpus";

class TiffCorpusTest : public TiffScreenTest {
  protected:
    static int directories(const std::string& path) {
        TIFFSetWarningHandler(nullptr);
        TIFFSetErrorHandler(nullptr);
        TIFF* t = TIFFOpen(path.c_str(), "r");
        if (t == nullptr) return 0;
        int n = TIFFNumberOfDirectories(t);
        TIFFClose(t);
        return n;
    }
};

// Files this reader shows otherwise by its own rules.
struct Exception {
    const char* file;
    const char* why;
};
const Exception exceptions[] = {
    // The strip holds one row less than the image: libtiff stops at the strip's byte count
    // and leaves the last row white, this reader (which reads no byte counts) decodes the
    // text that follows the strip as that row.
    {"g3aoe.tif", "last row beyond the strip's bytes"},
};

TEST_F(TiffCorpusTest, EveryImageLibtiffDecodesLooksTheSame) {
    if (!std::filesystem::exists(corpus / "tiff")) GTEST_SKIP() << "no shared corpus";
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus / "tiff")) {
        const std::string host = entry.path().string();
        const int pages = directories(host);
        for (int page = 0; page < pages && page < 5; ++page) {
            SetUp();
            Picture expected;
            std::string why;
            const std::string dos = copy_file(entry.path(), "C.TIF");
            if (!reference_with_libtiff(host, page, expected, why)) {
                // Not comparable by rule: the reader still comes back.
                report_errors = 0;
                draw_tiff(dos, uint16_t(page + 1));
                continue;
            }
            bool excepted = false;
            for (const Exception& e : exceptions) excepted = excepted || entry.path().filename() == e.file;
            std::string report;
            const size_t differences = tiff_differences(dos, uint16_t(page + 1), expected, report);
            if (excepted) {
                EXPECT_NE(differences, 0u) << entry.path().filename() << " now matches libtiff";
                continue;
            }
            EXPECT_EQ(differences, 0u) << entry.path().filename() << " image " << page + 1 << "\n" << report;
            EXPECT_EQ(image_count_, pages) << entry.path().filename();
            ++compared;
        }
    }
    EXPECT_GE(compared, 25);
}

// Files a sweep over real files found refused or drawn as noise: an XMP tag of type
// UNDEFINED, RGB with an alpha sample, and RGB in separate planes, which is refused with
// its message.
TEST_F(TiffCorpusTest, MetadataTagsAlphaSamplesAndPlanes) {
    if (!std::filesystem::exists(corpus / "tiff")) GTEST_SKIP() << "no shared corpus";
    for (const char* file : {"fax4.tiff", "32bpp-None.tiff", "no_compress.tiff"}) {
        SetUp();
        Picture expected;
        std::string why;
        const std::string host = (corpus / "tiff" / file).string();
        ASSERT_TRUE(reference_with_libtiff(host, 0, expected, why)) << file << why;
        std::string report;
        EXPECT_EQ(tiff_differences(copy_file(corpus / "tiff" / file, "C.TIF"), 1, expected, report), 0u)
            << file << "\n" << report;
        EXPECT_GT(compared_, 0u) << file;
        EXPECT_EQ(screen_text().find("Unknown data type"), std::string::npos) << file;
    }
    SetUp();
    EXPECT_EQ(draw_tiff(copy_file(corpus / "tiff" / "flower-rgb-planar-08.tif", "C.TIF")), 1);
    EXPECT_NE(screen_text().find("Cannot handle planar config"), std::string::npos) << screen_text();
}

// Group 3 rows without any EOL code. libtiff (and with it netpbm and ImageMagick) finds
// no row in them and gives a blank page, so there is no reference decode: the page (a
// letterhead: a logo, a chequered bar, a paragraph of text, rules) must come out whole,
// without a message, white where the data code all-white rows and with its text where
// the paragraph is, never as bands.
TEST_F(TiffCorpusTest, Group3RowsWithoutEolCodes) {
    const std::filesystem::path file = corpus / "tiff" / "testfax3_bug54_1dnoEOL.tif";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no shared corpus";
    const std::string dos = copy_file(file, "C.TIF");
    auto black_in_piece = [&](uint16_t left, uint16_t top) {
        EXPECT_EQ(draw_tiff(dos, 1, left, top), 0);
        int black = 0;
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x) black += screen_colour(x, y) == 0;
        return black;
    };
    EXPECT_EQ(black_in_piece(0, 0), 0);  // strips 1 to 3 code white rows only (and the logo's edge beyond)
    const int text = black_in_piece(100, 700);
    EXPECT_GT(text, 2000);  // lines of text on white
    EXPECT_LT(text, 20000);
    EXPECT_EQ(screen_text().find("Unexpected end"), std::string::npos) << screen_text();
    // Below the paragraph: white but for a vertical rule at x ~ 1340.
    EXPECT_LT(black_in_piece(100, 1500), 100);
}

TEST_F(TiffCorpusTest, DamagedFilesEndWithTheirMessage) {
    const std::filesystem::path broken = corpus / "broken";
    if (!std::filesystem::exists(broken)) GTEST_SKIP() << "no shared corpus";
    struct Case {
        const char* file;
        uint16_t failed;
        const char* message;  // on the text screen
    };
    const Case cases[] = {
        {"0x0.tiff", 1, "Not valid TIFF file"},
        {"seek_too_large.tif", 1, "Unknown data type"},  // a BigTIFF header read as TIFF
        {"slow-unit-3d9cbd81749f40ea2f306d7bd43a26acbc29a2ba.tiff", 1, "Unknown data type"},
        {"oom-225817ca0f8c663be7ab4b9e717b02c661e66834.tif", 1, "Unknown data type"},
        {"colormap-shl-overflow.tiff", 1, nullptr},
        {"libtiff_segfault.tif", 1, "Image too wide"},
        {"invalid-palette-ref.tiff", 1, "Cannot handle this type of compression"},
        {"bug784903-overflow-dimensions.tiff", 1, nullptr},
    };
    for (const Case& c : cases) {
        SetUp();
        const std::string dos = copy_file(broken / c.file, "B.TIF");
        EXPECT_EQ(draw_tiff(dos), c.failed) << c.file;
        if (c.message) {
            EXPECT_NE(screen_text().find(c.message), std::string::npos) << c.file << "\n" << screen_text();
        }
    }
    // Every damaged TIFF ends, whatever it holds; loops in the directory chain end too.
    for (const auto& entry : std::filesystem::directory_iterator(broken)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".tif" && ext != ".tiff") continue;
        SetUp();
        report_errors = 0;
        draw_tiff(copy_file(entry.path(), "B.TIF"));
    }
    SetUp();
    draw_tiff(copy_file(broken / "test_ifd_loop_to_first.tif", "B.TIF"));
    EXPECT_EQ(image_count_, 2);
    SetUp();
    draw_tiff(copy_file(broken / "test_ifd_loop_to_self.tif", "B.TIF"));
    EXPECT_EQ(image_count_, 1);
}

}  // namespace
