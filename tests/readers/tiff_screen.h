// TIFF pictures drawn by the reader through the row pipeline at 100 % into the VGA's
// 320 x 200 256-colour mode and read back from the screen as DAC colours, compared with
// libtiff's decode of the same file. Large pictures are looked at in screen-sized pieces.
#pragma once
#include <algorithm>

#include "readers/tiff_reader.h"
#include "screen_pixels.h"
#include "tiff_test_files.h"

class TiffScreenTest : public ScreenPixelsTest {
  protected:
    void SetUp() override {
        ScreenPixelsTest::SetUp();
        file_type = file_type_tiff;
        report_errors = 1;
        compared_ = 0;
    }

    // Opens the file, reads the header for image `image` and, unless it fails, draws it with
    // its point (pan_x, pan_y) in the screen's top-left corner. `failed` as the reader says.
    uint16_t draw_tiff(const std::string& dos, uint16_t image = 1, uint16_t pan_x = 0, uint16_t pan_y = 0) {
        return draw_at(
            dos, pan_x, pan_y,
            [&](uint16_t& failed) {
                image_count_ = 0;
                tiff_read_header(0, image, image_count_, failed);
                return image_count_ >= image;
            },
            [](uint16_t& failed) { tiff_decode(failed); });
    }

    // Draws the picture piece by piece and counts the known pixels of `expected` that the
    // screen shows in another colour. Big pictures: the pieces of the top-left 1280 x 800
    // and the bottom-right piece.
    size_t tiff_differences(const std::string& dos, uint16_t image, const Picture& expected,
                            std::string& report) {
        size_t differences = 0;
        auto piece = [&](int left, int top) {
            draw_tiff(dos, image, uint16_t(left), uint16_t(top));
            for_each_shown(left, top, expected.width, expected.height, [&](int x, int y) {
                Colour want = expected.at(x, y);
                if (want == unknown_colour) return;
                ++compared_;
                Colour got = screen_colour(x - left, y - top);
                if (got != want) note_difference(differences, report, x, y, got, want);
            });
        };
        for (int top = 0; top < expected.height && top < 800; top += screen_height)
            for (int left = 0; left < expected.width && left < 1280; left += screen_width) piece(left, top);
        if (expected.width > 1280 || expected.height > 800)
            piece(std::max(0, expected.width - screen_width), std::max(0, expected.height - screen_height));
        return differences;
    }

    uint16_t image_count_ = 0;
    size_t compared_ = 0;  // pixels compared by tiff_differences since SetUp
};
