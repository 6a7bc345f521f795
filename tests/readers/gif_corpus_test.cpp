// The third-party GIF files drawn by the reader and compared pixel by pixel with giflib.
#include <cstdio>
#include <filesystem>
#include <fstream>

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

// Files a sweep over real files found shown wrongly: without a global colour table (the
// automatic choice must give the 256-colour mode) and animations whose last image has
// disposal 2 (the file must end on that image, not on the background). The one without a
// trailer is given one for giflib, which otherwise refuses the file.
TEST_F(GifCorpusTest, NoGlobalTableAndLastImageDisposal) {
    struct Case {
        std::filesystem::path file;
        bool add_trailer;
    };
    const Case cases[] = {
        {corpus / "gif" / "iss634.gif", false},
        {corpus / "gif" / "high-color.gif", false},
        {corpus / "gif" / "welcome2.gif", false},
        {corpus / "broken" / "adaf0da1764aafb7039440dbe098569b.gif", true},
    };
    for (const Case& c : cases) {
        if (!std::filesystem::exists(c.file)) GTEST_SKIP() << "no shared corpus";
        SetUp();
        const std::string dos = copy_file(c.file, "PIC.GIF");
        const std::filesystem::path host = directory_ / "PIC.GIF";
        if (c.add_trailer) std::ofstream(host, std::ios::binary | std::ios::app).put(0x3B);
        Picture expected;
        ASSERT_TRUE(compose_with_giflib(host.string(), expected)) << c.file;
        std::string report;
        EXPECT_EQ(count_differences(dos, expected, report), 0u) << c.file.filename() << "\n" << report;

        open_input(dos.c_str(), at_eof, io_error, last_byte);
        uint16_t failed = 1;
        gif_read_header(0, failed);
        close_input();
        ASSERT_EQ(failed, 0);
        settings.video_mode = 0;
        choose_mode_automatically(image_info.screen_width, image_info.screen_height, image_info.colour_count);
        const VideoMode& chosen = video_mode_table[settings.video_mode];
        EXPECT_TRUE(chosen.mode_number == 0x13 && chosen.colours == 256)
            << c.file.filename() << " with " << image_info.colour_count << " colours: entry " << settings.video_mode;
    }
}

// The first image as ImageMagick reads it (P6, 8 bits).
bool picture_from_imagemagick(const std::filesystem::path& file, Picture& picture) {
    std::string command = "convert '" + file.string() + "[0]' -alpha off -depth 8 +set comment ppm:- 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return false;
    int width = 0, height = 0, maximum = 0;
    bool ok = std::fscanf(pipe, "P6 %d %d %d", &width, &height, &maximum) == 3 && maximum == 255;
    std::fgetc(pipe);
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    ok = ok && std::fread(rgb.data(), 1, rgb.size(), pipe) == rgb.size();
    pclose(pipe);
    if (!ok) return false;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = colour_of(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    return true;
}

// giflib refuses this one (a comment extension without data sub-blocks); ImageMagick and
// netpbm agree on it.
TEST_F(GifCorpusTest, CommentWithoutSubBlocksBeforeAnInterlacedImage) {
    const std::filesystem::path file = corpus / "gif" / "hopper_zero_comment_subblocks.gif";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no shared corpus";
    Picture expected;
    ASSERT_TRUE(picture_from_imagemagick(file, expected));
    std::string report;
    EXPECT_EQ(count_differences(copy_file(file, "PIC.GIF"), expected, report), 0u) << report;
}

}  // namespace
