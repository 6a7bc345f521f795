// Cut-off and corrupted inputs end with their result codes, never with a crash, and the input is left as
// it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "deweave_test_support.h"

namespace {

using namespace deweave_test;

// A file with a global table, a comment, an interlaced image with a local table and a sequential image.
Bytes sample_file() {
    TestImage laced;
    laced.width = 20;
    laced.height = 13;
    laced.bits = 3;
    laced.local_table = true;
    laced.pixels = test_pixels(20 * 13, 3, 5);
    TestImage plain;
    plain.width = 6;
    plain.height = 4;
    plain.bits = 2;
    plain.interlaced = false;
    plain.pixels = test_pixels(6 * 4, 2, 6);
    return make_gif(2, {laced, plain});
}

// The result expected when the file is cut to `size` bytes, from where the cut falls.
int expected_for_cut(const Bytes& file, size_t size) {
    if (size < 6) return deweave::kConvertNotGif;
    size_t at = 13 + (3u << ((file[10] & 7) + 1));
    if (size < at) return deweave::kConvertCutShort;
    auto skip_sub_blocks = [&](size_t from) {
        while (file[from] != 0) from += file[from] + 1u;
        return from + 1;
    };
    for (;;) {
        if (size <= at) return deweave::kConvertCutShort;  // between blocks
        uint8_t block = file[at];
        if (block == 0x3B) return deweave::kConvertDone;
        size_t end;
        if (block == 0x21) {
            end = skip_sub_blocks(at + 2);
        } else {
            uint8_t packed = file[at + 9];
            size_t table = packed & 0x80 ? 3u << ((packed & 7) + 1) : 0;
            if (size >= at + 10 && size < at + 10 + table) return deweave::kConvertCutColours;
            end = skip_sub_blocks(at + 11 + table);
        }
        if (size < end) return deweave::kConvertBadImage;
        at = end;
    }
}

TEST(DamagedInput, EveryCutEndsWithItsResult) {
    ScratchDir dir;
    const Bytes file = sample_file();
    std::map<int, int> seen;
    for (size_t size = 0; size <= file.size(); ++size) {
        SCOPED_TRACE("cut to " + std::to_string(size) + " of " + std::to_string(file.size()));
        write_file(dir / "cut.gif", Bytes(file.begin(), file.begin() + long(size)));
        int expected = expected_for_cut(file, size);
        ++seen[expected];
        EXPECT_EQ(convert_in_process(dir / "cut.gif", dir / "out.gif"), expected);
        // What was written is the input's own bytes as far as the copy went.
        Bytes out = read_file(dir / "out.gif");
        EXPECT_TRUE(
            std::equal(out.begin(), out.begin() + long(std::min<size_t>(out.size(), 13)), file.begin()));
    }
    // Every kind of cut was met: done, not a GIF, cut short, bad image, cut colour table.
    EXPECT_EQ(seen.size(), 5u);
}

TEST(DamagedInput, CorruptedImageDataNeverCrash) {
    ScratchDir dir;
    const Bytes file = sample_file();
    std::vector<ImageBlocks> blocks;
    size_t trailer = 0;
    ASSERT_TRUE(walk_gif(file, blocks, &trailer));
    // From the interlaced image's code size byte on: its codes, its sub-block counts, the image after it.
    size_t at = 13 + 12;
    while (file[at] == 0x21) {
        at += 2;
        while (file[at] != 0) at += file[at] + 1u;
        ++at;
    }
    ASSERT_EQ(file[at], 0x2C);
    size_t data = at + 10 + (3u << ((file[at + 9] & 7) + 1));
    uint32_t state = 12345;
    auto next = [&] { return state = state * 1103515245u + 12345u, state >> 8; };
    for (int variant = 0; variant < 300; ++variant) {
        Bytes damaged = file;
        for (int flips = 1 + int(next() % 4); flips > 0; --flips)
            damaged[data + next() % (trailer - data)] = static_cast<uint8_t>(next());
        write_file(dir / "bad.gif", damaged);
        int result = convert_in_process(dir / "bad.gif", dir / "out.gif");
        EXPECT_TRUE(result == 0 || result == 2 || result == 11 || result == 12 || result == 13)
            << "variant " << variant << " result " << result;
    }
}

// The program itself on the third-party broken files, and on a cut-off copy of an interlaced picture.
TEST(DamagedInput, BrokenFilesThroughTheProgram) {
    std::string shared = shared_dir();
    if (shared.empty()) GTEST_SKIP() << "no third-party pictures here";
    const std::map<std::string, int> expected = {
        {"6d939393058de0579fca1bbf10ecff25.gif", 32},  // cut inside a local colour table
        {"adaf0da1764aafb7039440dbe098569b.gif", 22},  // no trailer
        {"d5a0175c07418852152ef33a886a5029.gif", 21},  // damaged signature
        {"e34116d68f49c7852b362ec72a636df5.gif", 22},  // cut inside the screen descriptor
        {"ee6d1133f9264dc6467990e53d0bf104.gif", 31},  // sub-blocks run past the end
        {"invalid.4.gif", 31},                         // cut inside the image data
    };
    ScratchDir dir;
    for (const auto& entry : std::filesystem::directory_iterator(shared + "/corpus/broken")) {
        if (entry.path().extension() != ".gif") continue;
        std::string name = entry.path().filename();
        SCOPED_TRACE(name);
        Bytes before = read_file(entry.path());
        std::filesystem::remove(dir / "out.gif");
        RunResult run = run_deweave(dir.path, {entry.path(), "out.gif"});
        ASSERT_TRUE(run.exited) << "killed by signal " << run.status;
        auto known = expected.find(name);
        if (known != expected.end()) {
            EXPECT_EQ(run.status, known->second);
        }
        EXPECT_EQ(read_file(entry.path()), before);
    }

    Bytes whole = read_file(shared + "/corpus/gif/interlaced.gif");
    ASSERT_GT(whole.size(), 10000u);
    Bytes cut(whole.begin(), whole.begin() + 10000);
    write_file(dir / "cut.gif", cut);
    std::filesystem::remove(dir / "out.gif");
    RunResult run = run_deweave(dir.path, {"cut.gif", "out.gif"});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 31);
    EXPECT_EQ(read_file(dir / "cut.gif"), cut);
    // A failed conversion keeps what was written; the temporary file is gone.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"cut.gif", "out.gif"}));
    Bytes out = read_file(dir / "out.gif");
    EXPECT_GT(out.size(), 13u);
}

}  // namespace
