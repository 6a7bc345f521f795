// GIF pictures drawn by the reader through the row pipeline at 100 % into the VGA's
// 320 x 200 256-colour mode, and read back from the screen as DAC colours; and the same
// pictures composed from giflib's decode, for comparison pixel by pixel. Pictures larger
// than the screen are looked at in screen-sized pieces by panning.
#pragma once
#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "buffered_test_files.h"
#include "pc/ports.h"
#include "pc/video_bios.h"
#include "readers/gif_reader.h"
#include "video/mode_selection.h"
#include "video/video_mode.h"
#include "viewer/file_type.h"
#include "viewer/image_mode.h"
#include "viewer/row_interface.h"
#include "viewer/view_geometry.h"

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

// What a viewer shows after every image of the file has been drawn: giflib's images
// composed in order on the logical screen, with transparency and disposal methods 2
// (background index) and 3 (what was there before). A 256-colour display holds one
// palette, that of the last image drawn; pixels drawn from another colour table, pixels no
// image covers and pixels whose index lies beyond their table are unknown.
inline bool compose_with_giflib(const std::string& path, Picture& picture) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) return false;
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount == 0) {
        DGifCloseFile(gif, &error);
        return false;
    }
    struct Drawn {
        const ColorMapObject* map = nullptr;
        int index = -1;
    };
    std::vector<Drawn> screen(size_t(gif->SWidth) * size_t(gif->SHeight));
    const ColorMapObject* last_map = nullptr;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& d = image.ImageDesc;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        last_map = map;
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif, i, &control);
        std::vector<Drawn> before = screen;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                int sx = d.Left + x, sy = d.Top + y;
                if (sx >= gif->SWidth || sy >= gif->SHeight) continue;
                int index = image.RasterBits[size_t(y) * size_t(d.Width) + size_t(x)];
                if (index == control.TransparentColor) continue;
                screen[size_t(sy) * size_t(gif->SWidth) + size_t(sx)] = {map, index};
            }
        if (control.DisposalMode == DISPOSE_BACKGROUND || control.DisposalMode == DISPOSE_PREVIOUS) {
            for (int y = d.Top; y < d.Top + d.Height && y < gif->SHeight; ++y)
                for (int x = d.Left; x < d.Left + d.Width && x < gif->SWidth; ++x) {
                    size_t k = size_t(y) * size_t(gif->SWidth) + size_t(x);
                    screen[k] = control.DisposalMode == DISPOSE_PREVIOUS ? before[k]
                                                                         : Drawn{map, gif->SBackGroundColor};
                }
        }
    }
    auto same_colours = [](const ColorMapObject* a, const ColorMapObject* b) {
        if (a == b) return true;
        if (a == nullptr || b == nullptr || a->ColorCount != b->ColorCount) return false;
        return std::memcmp(a->Colors, b->Colors, sizeof(GifColorType) * size_t(a->ColorCount)) == 0;
    };
    picture.width = gif->SWidth;
    picture.height = gif->SHeight;
    picture.pixels.assign(screen.size(), unknown_colour);
    for (size_t k = 0; k < screen.size(); ++k) {
        const Drawn& p = screen[k];
        if (p.map == nullptr || p.index < 0 || p.index >= p.map->ColorCount || !same_colours(p.map, last_map))
            continue;
        const GifColorType& c = p.map->Colors[p.index];
        picture.pixels[k] = colour_of(c.Red, c.Green, c.Blue);
    }
    DGifCloseFile(gif, &error);
    return true;
}

class GifScreenTest : public ReaderFilesTest {
  protected:
    static constexpr int screen_width = 320;
    static constexpr int screen_height = 200;

    void SetUp() override {
        ReaderFilesTest::SetUp();
        uint16_t error = 0;
        video_mode_setup(0, error);
        ASSERT_EQ(error, 0);
        mode_entry_ = 0;
        for (uint16_t n = 1; n <= video_mode_entries; ++n) {
            const VideoMode& m = video_mode_table[n];
            if (m.mode_number == 0x13 && m.width == screen_width && m.colours == 256) mode_entry_ = n;
        }
        ASSERT_NE(mode_entry_, 0) << "no 320 x 200 256-colour entry";
        file_type = file_type_gif;
        mode_change_pending = 1;
    }

    // Opens the file, reads the header and draws the whole file with its top-left corner at
    // (pan_x, pan_y) of the picture in the screen's top-left corner. `failed` as the reader
    // reports it; the file is closed again.
    uint16_t draw_file(const std::string& dos, uint16_t pan_x = 0, uint16_t pan_y = 0, uint8_t no_pause = 1) {
        open_input(dos.c_str(), at_eof, io_error, last_byte);
        EXPECT_EQ(io_error, 0) << dos;
        if (io_error) return 1;
        uint16_t failed = 0;
        gif_read_header(0, failed);
        if (!failed) {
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
            gif_decode(no_pause, failed);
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

    // Draws the file piece by piece and counts the known pixels of `expected` that the
    // screen shows in another colour; the first few are described in `report`.
    size_t count_differences(const std::string& dos, const Picture& expected, std::string& report) {
        size_t differences = 0;
        for (int top = 0; top < expected.height; top += screen_height)
            for (int left = 0; left < expected.width; left += screen_width) {
                draw_file(dos, uint16_t(left), uint16_t(top));
                for (int y = top; y < expected.height && y < top + screen_height; ++y)
                    for (int x = left; x < expected.width && x < left + screen_width; ++x) {
                        Colour want = expected.at(x, y);
                        if (want == unknown_colour) continue;
                        Colour got = screen_colour(x - left, y - top);
                        if (got == want) continue;
                        if (++differences <= 5)
                            report.append("(")
                                .append(std::to_string(x))
                                .append(",")
                                .append(std::to_string(y))
                                .append(") ")
                                .append(std::to_string(got))
                                .append(" want ")
                                .append(std::to_string(want))
                                .append("\n");
                    }
            }
        return differences;
    }

    uint16_t mode_entry_ = 0;
};
