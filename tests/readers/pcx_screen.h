// PCX pictures drawn by the reader through the row pipeline at 100 % into the VGA's
// 320 x 200 256-colour mode, read back as DAC colours piece by piece, and compared with a
// tool's decode of the same file.
#pragma once
#include <map>
#include <string>

#include "pcx_test_files.h"
#include "readers/image_info.h"
#include "readers/pcx_reader.h"
#include "screen_pixels.h"

// How a picture the reader drew must agree with a tool's decode.
enum class PcxMatch {
    colours,       // the same colour everywhere (6 bits a component, as the DAC holds it)
    true_colour,   // the tool's colours reduced to the fixed 3-3-2 table
    same_regions,  // one of our colours for each of the tool's, and back: only the table differs
    coarser,       // one of our colours for each of the tool's (ours may merge some)
    indices,       // the tool's colours are known header entries: ours is the reader's entry
};

class PcxScreenTest : public ScreenPixelsTest {
  protected:
    void SetUp() override {
        ScreenPixelsTest::SetUp();
        file_type = file_type_pcx;
    }

    // Opens the file, reads the header and draws it with the picture's point (pan_x,
    // pan_y) in the screen's top-left corner; `failed` as the reader reports it.
    uint16_t draw_pcx(const std::string& dos, uint16_t pan_x = 0, uint16_t pan_y = 0) {
        return draw_at(
            dos, pan_x, pan_y,
            [](uint16_t& failed) {
                pcx_read_header(0, failed);
                return true;
            },
            [](uint16_t& failed) { pcx_decode(failed); });
    }

    // The whole logical screen as the reader draws it, piece by piece; empty when the
    // header is refused.
    Picture shown(const std::string& dos) {
        Picture picture;
        open_input(dos.c_str(), at_eof, io_error, last_byte);
        uint16_t failed = 0;
        pcx_read_header(0, failed);
        close_input();
        if (failed) return picture;
        picture.width = image_info.screen_width;
        picture.height = image_info.screen_height;
        picture.pixels.assign(size_t(picture.width) * size_t(picture.height), unknown_colour);
        for (int top = 0; top < picture.height; top += screen_height)
            for (int left = 0; left < picture.width; left += screen_width) {
                draw_pcx(dos, uint16_t(left), uint16_t(top));
                for_each_shown(left, top, picture.width, picture.height, [&](int x, int y) {
                    picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)] =
                        screen_colour(x - left, y - top);
                });
            }
        return picture;
    }

    // Pixels where the picture the reader drew (its image at image_left, image_top)
    // disagrees with the tool's decode; the first few go to `report`.
    static size_t disagreements(const Picture& ours, const ToolPicture& tool, PcxMatch match,
                                std::string& report, const std::map<uint32_t, int>* index_of = nullptr) {
        const int left = image_info.image_left, top = image_info.image_top;
        if (ours.width - left != tool.width || ours.height - top != tool.height) {
            report = "size " + std::to_string(ours.width - left) + " x " + std::to_string(ours.height - top) +
                     " against " + std::to_string(tool.width) + " x " + std::to_string(tool.height);
            return 1;
        }
        std::map<uint32_t, Colour> forward;
        std::map<Colour, uint32_t> backward;
        size_t n = 0;
        for (int y = 0; y < tool.height; ++y)
            for (int x = 0; x < tool.width; ++x) {
                const uint32_t t = tool.at(x, y);
                const uint8_t r = uint8_t(t >> 16), g = uint8_t(t >> 8), b = uint8_t(t);
                const Colour got = ours.at(left + x, top + y);
                bool ok = true;
                switch (match) {
                    case PcxMatch::colours:
                        ok = got == colour_of(r, g, b);
                        break;
                    case PcxMatch::true_colour:
                        ok = got == colour_of(r & 0xE0, g & 0xE0, b & 0xC0);
                        break;
                    case PcxMatch::indices: {
                        auto found = index_of->find(t);
                        const PaletteEntry& e =
                            image_info.palette[found == index_of->end() ? 0 : size_t(found->second)];
                        ok = found != index_of->end() && got == colour_of(e.red, e.green, e.blue);
                        break;
                    }
                    case PcxMatch::same_regions:
                    case PcxMatch::coarser: {
                        auto f = forward.emplace(t, got).first;
                        auto b2 = backward.emplace(got, t).first;
                        ok = f->second == got && (match == PcxMatch::coarser || b2->second == t);
                        break;
                    }
                }
                if (!ok && ++n <= 5)
                    report += "(" + std::to_string(x) + "," + std::to_string(y) + ") " + std::to_string(got) +
                              " tool " + std::to_string(t) + "\n";
            }
        return n;
    }
};
