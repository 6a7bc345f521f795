// The third-party GIF files drawn by the reader and compared pixel by pixel with giflib.
#include <filesystem>

#include "gif_screen.h"

namespace {

const std::filesystem::path corpus = std::filesystem::path(LUMORA_SHARED_DIR) / "corpus";

using GifCorpusTest = GifScreenTest;

TEST_F(GifCorpusTest, EveryFileGiflibReadsLooksTheSame) {
    if (!std::filesystem::exists(corpus / "gif")) GTEST_SKIP() << "no shared corpus";
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus / "gif")) {
        Picture expected;
        // giflib refuses a few files (no colour table, background beyond the table);
        // max-width.gif is wider than the row buffer and refused here (below).
        if (!compose_with_giflib(entry.path().string(), expected) || expected.width > 7211) continue;
        SetUp();
        std::string name = copy_file(entry.path(), "PIC.GIF");
        std::string report;
        EXPECT_EQ(count_differences(name, expected, report), 0u) << entry.path().filename() << "\n" << report;
        ++compared;
    }
    EXPECT_GE(compared, 30);
}

}  // namespace
