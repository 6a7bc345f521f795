/*
 * Checks the snapshot writers. A frame written by write_png is read back through the common PNG
 * reader and compared pixel for pixel. An empty frame becomes one black pixel, an unwritable path
 * gives false with a message, and text_screen_utf8 turns character cells into UTF-8 lines.
 */
#include "host/snapshot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "common/png_snapshot.h"

namespace host {
namespace {

// Reads an RGB PNG back with libpng.
bool read_png(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels) {
    PngPicture picture;
    // The leading :: reaches the global reader; unqualified, the name would find this wrapper
    // first.
    if (!::read_png(path, picture)) return false;
    width = picture.width;
    height = picture.height;
    pixels = std::move(picture.pixels);
    return true;
}

std::string temp_path(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("lumora_host_") + name)).string();
}

TEST(Snapshot, PngHoldsTheFramePixels) {
    pc::Frame frame;
    frame.width = 7;
    frame.height = 3;
    // Multiplying by 0x0A0B0C gives each channel its own step with no carry between channels for i
    // below 21. For example, i = 3 gives 0x1E2124.
    for (int i = 0; i < 21; ++i) frame.pixels.push_back(uint32_t(i * 0x0A0B0C) & 0xFFFFFF);
    // Pure red first and pure blue last pin the channel order at both ends of the buffer.
    frame.pixels[0] = 0xFF0000;
    frame.pixels[20] = 0x0000FF;
    std::string path = temp_path("frame.png"), error;
    ASSERT_TRUE(write_png(path, frame, error)) << error;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(read_png(path, width, height, pixels));
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(pixels, frame.pixels);
    std::remove(path.c_str());
}

TEST(Snapshot, EmptyFrameIsOneBlackPixel) {
    std::string path = temp_path("empty.png"), error;
    ASSERT_TRUE(write_png(path, pc::Frame{}, error)) << error;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(read_png(path, width, height, pixels));
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(pixels, std::vector<uint32_t>{0});
    std::remove(path.c_str());
}

TEST(Snapshot, UnwritablePathIsReported) {
    std::string error;
    EXPECT_FALSE(write_png("/nonexistent-dir/x.png", pc::Frame{}, error));
    EXPECT_EQ(error, "cannot write /nonexistent-dir/x.png");
}

TEST(Snapshot, TextKeepsEveryColumnAndShowsCp437) {
    pc::TextScreen screen;
    screen.columns = 4;
    screen.rows = 2;
    // The high bytes (0x07, 0x1F) do not show in the text. Code 0 shows as a space, 0xC9 and 0xCD
    // become box-drawing characters, and each row keeps its trailing spaces.
    screen.cells = {0x0748, 0x1F69, 0x07C9, 0x0700, 0x07CD, 0x0720, 0x0720, 0x0720};
    EXPECT_EQ(text_screen_utf8(screen), "Hi\u2554 \n\u2550   \n");
}

}  // namespace
}  // namespace host
