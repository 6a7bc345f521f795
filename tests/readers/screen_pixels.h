// Pictures drawn by a reader through the row pipeline at 100 % into the VGA's 320 x 200
// 256-colour mode and read back from the screen as DAC colours. Pictures larger than the
// screen are looked at in screen-sized pieces by panning.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "buffered_test_files.h"
#include "common/pipeline_view.h"
#include "pc/ports.h"
#include "pc/video_bios.h"
#include "video/mode_selection.h"
#include "viewer/file_type.h"

// 6-bit red, green, blue packed as r << 12 | g << 6 | b; -1 where nothing is known.
using Colour = int32_t;
constexpr Colour unknown_colour = -1;

inline Colour colour_of(uint8_t r, uint8_t g, uint8_t b) {
    return Colour((r >> 2) << 12 | (g >> 2) << 6 | (b >> 2));
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;
    Colour at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

class ScreenPixelsTest : public ReaderFilesTest {
  protected:
    static constexpr int screen_width = 320;
    static constexpr int screen_height = 200;

    void SetUp() override {
        ReaderFilesTest::SetUp();
        uint16_t error = 0;
        video_mode_setup(0, error);
        ASSERT_EQ(error, 0);
        mode_entry_ = vga_256_colour_entry();
        ASSERT_NE(mode_entry_, 0) << "no 320 x 200 256-colour entry";
        mode_change_pending = 1;
    }

    // Opens the file and reads its header with `read_header(failed)`; unless that fails or
    // returns false, draws the picture with `decode(failed)`, its point (pan_x, pan_y) in
    // the screen's top-left corner. `failed` as the reader reports it; the file is closed
    // again.
    template <class ReadHeader, class Decode>
    uint16_t draw_at(const std::string& dos, uint16_t pan_x, uint16_t pan_y, ReadHeader read_header,
                     Decode decode) {
        open_input(dos.c_str(), at_eof, io_error, last_byte);
        EXPECT_EQ(io_error, 0) << dos;
        if (io_error) return 1;
        uint16_t failed = 0;
        if (read_header(failed) && !failed) {
            size_view(mode_entry_, 1);
            enter_view_at(pan_x, pan_y);
            key_queue[0] = 0;
            decode(failed);
        }
        close_input();
        return failed;
    }

    // The DAC colour of the screen pixel (x, y).
    static Colour screen_colour(int x, int y) {
        uint8_t index = pc::bios_read_pixel(0, uint16_t(x), uint16_t(y));
        pc::port_out(0x3C7, index);
        uint8_t r = pc::port_in(0x3C9) & 63;
        uint8_t g = pc::port_in(0x3C9) & 63;
        uint8_t b = pc::port_in(0x3C9) & 63;
        return Colour(r << 12 | g << 6 | b);
    }

    // visit(x, y) for each point of a width x height picture that the screen shows while
    // the picture's point (left, top) is in its top-left corner.
    template <class Visit>
    static void for_each_shown(int left, int top, int width, int height, Visit visit) {
        for (int y = top; y < height && y < top + screen_height; ++y)
            for (int x = left; x < width && x < left + screen_width; ++x) visit(x, y);
    }

    // Counts a pixel shown in the wrong colour; the first five are described in `report`.
    static void note_difference(size_t& differences, std::string& report, int x, int y, Colour got,
                                Colour want) {
        if (++differences <= 5)
            report += "(" + std::to_string(x) + "," + std::to_string(y) + ") " + std::to_string(got) +
                      " want " + std::to_string(want) + "\n";
    }

    uint16_t mode_entry_ = 0;
};
