// TIFF pictures drawn by the reader through the row pipeline at 100 % into the VGA's
// 320 x 200 256-colour mode and read back from the screen as DAC colours, compared with
// libtiff's decode of the same file. Large pictures are looked at in screen-sized pieces.
#pragma once
#include "gif_screen.h"
#include "readers/tiff_reader.h"
#include "settings/settings.h"
#include "video/video_mode.h"
#include "viewer/file_type.h"
#include "viewer/image_mode.h"
#include "viewer/row_interface.h"
#include "viewer/view_geometry.h"
#include "tiff_test_files.h"

class TiffScreenTest : public GifScreenTest {
  protected:
    void SetUp() override {
        GifScreenTest::SetUp();
        file_type = file_type_tiff;
        report_errors = 1;
        compared_ = 0;
    }

    // Opens the file, reads the header for image `image` and, unless it fails, draws it with
    // its point (pan_x, pan_y) in the screen's top-left corner. `failed` as the reader says.
    uint16_t draw_tiff(const std::string& dos, uint16_t image = 1, uint16_t pan_x = 0, uint16_t pan_y = 0) {
        open_input(dos.c_str(), at_eof, io_error, last_byte);
        EXPECT_EQ(io_error, 0) << dos;
        if (io_error) return 1;
        uint16_t failed = 0;
        image_count_ = 0;
        tiff_read_header(0, image, image_count_, failed);
        if (!failed && image_count_ >= image) {
            settings.video_mode = mode_entry_;
            settings.prescale_mode = 1;
            compute_view_size();
            ::view.pan_x = pan_x;
            ::view.pan_y = pan_y;
            ::view.view_last_x = uint16_t(pan_x + ::view.view_width - 1);
            ::view.view_last_y = uint16_t(pan_y + ::view.view_height - 1);
            enter_image_mode();
            key_queue[0] = 0;
            ::view.clip_min_x = view.pan_x;
            ::view.clip_min_y = view.pan_y;
            ::view.clip_max_x = view.view_last_x;
            ::view.clip_max_y = view.view_last_y;
            compute_scale(::view.view_width, ::view.view_height);
            tiff_decode(failed);
        }
        close_input();
        return failed;
    }

    // Draws the picture piece by piece and counts the known pixels of `expected` that the
    // screen shows in another colour. Big pictures: the pieces of the top-left 1280 x 800
    // and the bottom-right piece.
    size_t tiff_differences(const std::string& dos, uint16_t image, const Picture& expected,
                            std::string& report) {
        size_t differences = 0;
        auto piece = [&](int left, int top) {
            draw_tiff(dos, image, uint16_t(left), uint16_t(top));
            for (int y = top; y < expected.height && y < top + screen_height; ++y)
                for (int x = left; x < expected.width && x < left + screen_width; ++x) {
                    Colour want = expected.at(x, y);
                    if (want == unknown_colour) continue;
                    ++compared_;
                    Colour got = screen_colour(x - left, y - top);
                    if (got == want) continue;
                    if (++differences <= 5)
                        report += "(" + std::to_string(x) + "," + std::to_string(y) + ") " +
                                  std::to_string(got) + " want " + std::to_string(want) + "\n";
                }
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
