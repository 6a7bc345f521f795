// GIF pictures drawn by the reader through the row pipeline at 100 % into the VGA's
// 320 x 200 256-colour mode and read back from the screen as DAC colours; and the same
// pictures composed from giflib's decode, for comparison pixel by pixel.
#pragma once
#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "readers/gif_reader.h"
#include "screen_pixels.h"

// What a viewer shows after every image of the file has been drawn: giflib's images
// composed in order on the logical screen, with transparency and disposal methods 2
// (background index) and 3 (what was there before) for every image but the last, which
// stays on the screen. A 256-colour display holds one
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
        const bool last = i == gif->ImageCount - 1;
        if (!last && (control.DisposalMode == DISPOSE_BACKGROUND || control.DisposalMode == DISPOSE_PREVIOUS)) {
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

class GifScreenTest : public ScreenPixelsTest {
  protected:
    void SetUp() override {
        ScreenPixelsTest::SetUp();
        file_type = file_type_gif;
    }

    // Opens the file, reads the header and draws the whole file with its top-left corner at
    // (pan_x, pan_y) of the picture in the screen's top-left corner. `failed` as the reader
    // reports it; the file is closed again.
    uint16_t draw_file(const std::string& dos, uint16_t pan_x = 0, uint16_t pan_y = 0, uint8_t no_pause = 1) {
        return draw_at(
            dos, pan_x, pan_y,
            [](uint16_t& failed) {
                gif_read_header(0, failed);
                return true;
            },
            [&](uint16_t& failed) { gif_decode(no_pause, failed); });
    }

    // Draws the file piece by piece and counts the known pixels of `expected` that the
    // screen shows in another colour; the first few are described in `report`.
    size_t count_differences(const std::string& dos, const Picture& expected, std::string& report) {
        size_t differences = 0;
        for (int top = 0; top < expected.height; top += screen_height)
            for (int left = 0; left < expected.width; left += screen_width) {
                draw_file(dos, uint16_t(left), uint16_t(top));
                for_each_shown(left, top, expected.width, expected.height, [&](int x, int y) {
                    Colour want = expected.at(x, y);
                    if (want == unknown_colour) return;
                    Colour got = screen_colour(x - left, y - top);
                    if (got != want) note_difference(differences, report, x, y, got, want);
                });
            }
        return differences;
    }
};
