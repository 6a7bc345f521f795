// A fuzz target runs many inputs in one process, each after the program's power-on reset:
// whatever an input leaves behind (open files, stored rows, a mode, settings, a panned
// view) must not change how the next one runs. Each reader input is run alone and again
// after inputs of every other kind; the screen and video memory it leaves must be the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "deweave_test_support.h"
#include "entries/fuzz_entries.h"
#include "pc/display.h"
#include "pc/video_state.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A 256-colour PCX of `width` x `height` whose pixels stay below C0h (no runs).
Bytes make_pcx(uint16_t width, uint16_t height, uint8_t seed) {
    Bytes file(128, 0);
    file[0] = 0x0A;
    file[1] = 5;
    file[2] = 1;
    file[3] = 8;
    file[8] = uint8_t(width - 1);
    file[9] = uint8_t((width - 1) >> 8);
    file[10] = uint8_t(height - 1);
    file[11] = uint8_t((height - 1) >> 8);
    file[65] = 1;
    const uint16_t line = uint16_t(width + width % 2);
    file[66] = uint8_t(line);
    file[67] = uint8_t(line >> 8);
    file[68] = 1;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < line; ++x) file.push_back(uint8_t((x * 7 + y * 13 + seed) % 0xC0));
    file.push_back(0x0C);
    for (int i = 0; i < 768; ++i) file.push_back(uint8_t(i * 5 + seed));
    return file;
}

// A GIF with a comment, padded after its trailer to a size of `remainder` modulo 8.
Bytes make_gif(int width, int height, bool interlaced, uint32_t seed, size_t remainder) {
    deweave_test::TestImage image;
    image.width = width;
    image.height = height;
    image.interlaced = interlaced;
    image.pixels = deweave_test::test_pixels(size_t(width) * size_t(height), 8, seed);
    Bytes file = deweave_test::make_gif(8, {image});
    while (file.size() % 8 != remainder) file.push_back(0);
    return file;
}

Bytes text_of(const char* text) { return Bytes(text, text + std::strlen(text)); }

Bytes regression(const char* entry, const char* name) {
    std::ifstream in(std::filesystem::path(LUMORA_SOURCE_DIR) / "fuzz" / "regressions" / entry / name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void (*entry_named(const std::string& name))(const uint8_t*, size_t) {
    for (const FuzzEntry* e = fuzz_entries; e->name != nullptr; ++e)
        if (name == e->name) return e->run;
    return nullptr;
}

struct Input {
    const char* entry;
    Bytes bytes;
};

// What the run left: the rendered screen and the four planes of video memory.
struct Leftover {
    std::vector<uint32_t> frame;
    int width = 0, height = 0;
    Bytes planes;
    bool operator==(const Leftover&) const = default;
};

Leftover run(const Input& input) {
    entry_named(input.entry)(input.bytes.data(), input.bytes.size());
    Leftover left;
    pc::Frame frame;
    pc::display_render(frame);
    left.frame = frame.pixels;
    left.width = frame.width;
    left.height = frame.height;
    const auto& planes = pc::video::card().planes;
    left.planes.assign(&planes[0][0], &planes[0][0] + sizeof planes);
    return left;
}

TEST(FuzzSequence, AReaderInputRunsAsIfAlone) {
    // Sizes chosen so that both drawing modes (size % 4 == 3: 16 colours, panned), both
    // preload memories (odd sizes: extended), the GIF comment screen (size % 8 == 1), the
    // information screen with pauses (5) and the half-size view (6) occur.
    const std::vector<Input> inputs = {
        {"gif", make_gif(48, 40, true, 1, 1)},
        {"gif", make_gif(700, 30, false, 2, 7)},
        {"gif", make_gif(33, 21, true, 3, 2)},
        {"gif", make_gif(50, 30, false, 8, 5)},
        {"gif", make_gif(90, 41, true, 9, 6)},
        {"pcx", make_pcx(30, 20, 4)},
        {"pcx", make_pcx(651, 9, 5)},
        {"pcx", make_pcx(17, 5, 6)},
        {"text", text_of("first line\r\nsecond\tline\n\n\x1a after the end")},
        {"text", text_of("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nn\no\np\nq\nr\ns\nt\nu\nv\nw\nx\ny\nz\n")},
        {"tiff", regression("tiff", "mh-zeros-then-one.tif")},
    };
    const std::vector<Input> others = {
        {"option_line", text_of("-b120 -fd5 -z150 -p25 -ix -iy -v2\n")},
        {"config_file", text_of("-b120\r\n-pdLPT2:\r\n-vdvesa\r\n")},
        {"slideshow", regression("slideshow", "empty-list-loop.ss")},
        {"driver", regression("driver", "exits-through-dos.vdr")},
        {"cpu", regression("cpu", "rep-movsb-past-1mb.bin")},
    };
    std::vector<Leftover> alone;
    for (const Input& input : inputs) alone.push_back(run(input));
    // Each input after every other one, in order, then after the non-reader inputs.
    for (size_t k = 0; k < inputs.size(); ++k) {
        for (size_t before = 0; before < inputs.size(); ++before) {
            if (before == k) continue;
            run(inputs[before]);
            EXPECT_TRUE(run(inputs[k]) == alone[k])
                << inputs[k].entry << " input " << k << " after " << inputs[before].entry << " input " << before;
        }
        for (const Input& other : others) {
            run(other);
            EXPECT_TRUE(run(inputs[k]) == alone[k]) << inputs[k].entry << " input " << k << " after " << other.entry;
        }
    }
}

}  // namespace
