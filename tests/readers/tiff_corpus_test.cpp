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
    // Field types beyond 1..5 (here UNDEFINED, 7, of an XMP packet) end the header.
    {"fax4.tiff", "tag 700 has field type 7: \"Unknown data type \""},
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
