/*
 * Checks that deweave rewrites interlaced GIF images in row order without changing a pixel, and
 * otherwise copies the input byte for byte up to its trailer. Files built in memory by make_gif
 * are written to a scratch folder and run through convert_in_process. Each output is then checked
 * three ways: by decoding both files with giflib, by walking the output's block structure, and by
 * reading its LZW codes. Third-party corpus files get the same checks when the shared folder is
 * present, both with and without interlace conversion.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "deweave_test_support.h"

namespace {

using namespace deweave_test;

// Same pictures as giflib sees them, and no image left interlaced.
void expect_same_pixels(const std::string& input, const std::string& output) {
    std::vector<DecodedImage> before;
    std::vector<DecodedImage> after;
    ASSERT_TRUE(giflib_decode(input, before)) << input;
    ASSERT_TRUE(giflib_decode(output, after)) << output;
    // The count must match before the loop, since the loop indexes both vectors by the same i.
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE("image " + std::to_string(i));
        EXPECT_EQ(after[i].left, before[i].left);
        EXPECT_EQ(after[i].top, before[i].top);
        EXPECT_EQ(after[i].width, before[i].width);
        EXPECT_EQ(after[i].height, before[i].height);
        // Only the output's flag is checked; the input's images may be interlaced or not.
        EXPECT_FALSE(after[i].interlaced);
        // Pixels are compared after giflib_decode masks each one to its colour table's bit count.
        EXPECT_TRUE(after[i].pixels == before[i].pixels);
    }
}

// The output is the input cut after its trailer.
void expect_copy_up_to_trailer(const std::string& input, const std::string& output) {
    Bytes in = read_file(input);
    Bytes out = read_file(output);
    ASSERT_FALSE(out.empty());
    // The output must be no longer than the input, so std::equal never reads past the input's end.
    ASSERT_LE(out.size(), in.size());
    EXPECT_TRUE(std::equal(out.begin(), out.end(), in.begin())) << "not a prefix of " << input;
    // 0x3B is the GIF trailer byte.
    EXPECT_EQ(out.back(), 0x3B);
    size_t trailer = 0;
    std::vector<ImageBlocks> blocks;
    ASSERT_TRUE(walk_gif(in, blocks, &trailer));
    // The output length is the first trailer's offset plus one, so anything after it is dropped,
    // including a later 0x3B in trailing junk.
    EXPECT_EQ(out.size(), trailer + 1);
}

// Every image's data come in 255-byte sub-blocks but the last.
void expect_full_sub_blocks(const std::string& output) {
    std::vector<ImageBlocks> images;
    ASSERT_TRUE(walk_gif(read_file(output), images));
    for (const ImageBlocks& image : images) {
        ASSERT_FALSE(image.sub_block_sizes.empty());
        // Stops before the last entry, so every sub-block but the final one must be full; walk_gif
        // never records the zero-length terminator.
        for (size_t i = 0; i + 1 < image.sub_block_sizes.size(); ++i)
            ASSERT_EQ(image.sub_block_sizes[i], 255);
        EXPECT_LE(image.sub_block_sizes.back(), 255);
    }
}

// screen_bits sizes the global colour table; name only labels the trace.
struct GeneratedCase {
    const char* name;
    int screen_bits;
    std::vector<TestImage> images;
};

// By default the image is interlaced and uses the global table. With runs set to 1, each pixel
// draws a fresh value.
TestImage image(int width, int height, int bits, bool interlaced = true, bool local = false, int runs = 1,
                uint32_t seed = 1) {
    TestImage t;
    t.width = width;
    t.height = height;
    t.bits = bits;
    t.interlaced = interlaced;
    t.local_table = local;
    // Multiplied as size_t so large sizes never overflow int.
    t.pixels = test_pixels(size_t(width) * size_t(height), bits, seed, runs);
    return t;
}

std::vector<GeneratedCase> generated_cases() {
    std::vector<GeneratedCase> cases;
    for (int bits = 1; bits <= 8; ++bits)
        cases.push_back({"bits", bits, {image(37, 29, bits, true, false, 1, uint32_t(bits))}});
    // Small heights leave interlace passes empty. For example, height 4 writes rows 0, then
    // nothing, then 2, then 1 and 3.
    for (int height : {1, 2, 3, 4, 10})
        cases.push_back({"height", 4, {image(13, height, 4, true, false, 1, uint32_t(height))}});
    // A 3-bit local table and runs of 2, placed at (20,5), so make_gif grows the screen to 33 by
    // 21.
    TestImage second = image(9, 7, 3, true, true, 2, 9);
    second.left = 20;
    second.top = 5;
    cases.push_back({"two interlaced images", 8, {image(33, 21, 8), second}});
    // A sequential image followed by an interlaced one in the same file.
    cases.push_back({"interlaced and sequential images", 2, {image(8, 8, 2, false), image(8, 11, 2)}});
    cases.push_back(
        {"local tables of other sizes", 8, {image(16, 16, 1, true, true), image(16, 16, 5, true, true)}});
    // 60000 random 8-bit pixels make enough new strings to use up all 4096 codes.
    cases.push_back({"fills the string table", 8, {image(300, 200, 8)}});
    // Runs of 40 equal pixels give long repeated strings.
    cases.push_back({"long strings", 8, {image(640, 480, 8, true, false, 40)}});
    return cases;
}

TEST(Conversion, GeneratedInterlacedFilesKeepTheirPixels) {
    ScratchDir dir;
    int n = 0;
    for (const GeneratedCase& c : generated_cases()) {
        // The trace name uses n before the increment, while the file names below use it after.
        std::string name = std::string(c.name) + " " + std::to_string(n++);
        SCOPED_TRACE(name);
        std::string input = dir / ("in" + std::to_string(n) + ".gif");
        std::string output = dir / ("out" + std::to_string(n) + ".gif");
        write_file(input, make_gif(c.screen_bits, c.images));
        ASSERT_EQ(convert_in_process(input, output), deweave::kConvertDone);
        expect_same_pixels(input, output);
        expect_full_sub_blocks(output);

        std::vector<ImageBlocks> blocks;
        ASSERT_TRUE(walk_gif(read_file(output), blocks));
        ASSERT_EQ(blocks.size(), c.images.size());
        for (size_t i = 0; i < blocks.size(); ++i) {
            // The minimum code size follows the table the image uses, raised to 2, so a 1-bit
            // image expects 2.
            int bits = c.images[i].local_table ? c.images[i].bits : c.screen_bits;
            EXPECT_EQ(blocks[i].min_code_size, bits < 2 ? 2 : bits);
        }
    }
}

TEST(Conversion, FullTableIsClearedWithATwelveBitClearCode) {
    ScratchDir dir;
    write_file(dir / "in.gif", make_gif(8, {image(300, 200, 8)}));
    ASSERT_EQ(convert_in_process(dir / "in.gif", dir / "out.gif"), deweave::kConvertDone);
    std::vector<ImageBlocks> blocks;
    ASSERT_TRUE(walk_gif(read_file(dir / "out.gif"), blocks));
    ASSERT_EQ(blocks.size(), 1u);
    CodeStream stream = read_codes(blocks[0]);
    ASSERT_FALSE(stream.table_size_at_clear.empty()) << "no clear code inside the data";
    // Each clear comes right after code 4095 was given out (next code 4096), written 12 bits wide.
    for (unsigned size : stream.table_size_at_clear) EXPECT_EQ(size, 4096u);
    // Starts at 1 so a clear code at the very start, written at the initial width, is not checked.
    for (size_t i = 1; i < stream.codes.size(); ++i)
        if (stream.codes[i] == 256) {
            EXPECT_EQ(stream.widths[i], 12u);
        }
    // With an 8-bit minimum code size the end code is 257.
    EXPECT_EQ(stream.codes.back(), 257u);
}

TEST(Conversion, SequentialFilesAndOptionNAreCopiedUpToTheTrailer) {
    ScratchDir dir;
    // The second image has a local table. The junk appended after the trailer holds another 0x3B.
    Bytes plain = make_gif(4, {image(20, 10, 4, false), image(5, 5, 4, false, true)});
    Bytes junk = {0x1A, 0x1A, 0x3B, 0x00};
    plain.insert(plain.end(), junk.begin(), junk.end());
    write_file(dir / "plain.gif", plain);
    ASSERT_EQ(convert_in_process(dir / "plain.gif", dir / "plain-out.gif"), deweave::kConvertDone);
    expect_copy_up_to_trailer(dir / "plain.gif", dir / "plain-out.gif");

    write_file(dir / "laced.gif", make_gif(8, {image(30, 17, 8), image(3, 3, 8)}));
    // false turns interlace conversion off, so even an interlaced file must come out as a plain
    // copy.
    ASSERT_EQ(convert_in_process(dir / "laced.gif", dir / "laced-out.gif", false), deweave::kConvertDone);
    expect_copy_up_to_trailer(dir / "laced.gif", dir / "laced-out.gif");
}

// The third-party GIFs: every file converts; interlaced ones keep their pixels, the others and every file
// under -n come out as copies up to the trailer.
TEST(Conversion, CorpusFiles) {
    std::string shared = shared_dir();
    if (shared.empty()) GTEST_SKIP() << "no third-party pictures here";
    ScratchDir dir;
    int interlaced_files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shared + "/corpus/gif")) {
        std::string input = entry.path();
        SCOPED_TRACE(input);
        std::vector<ImageBlocks> blocks;
        // Every corpus file must walk cleanly to a trailer before it is used.
        ASSERT_TRUE(walk_gif(read_file(input), blocks));
        bool interlaced = false;
        for (const ImageBlocks& b : blocks) interlaced = interlaced || b.interlaced;

        ASSERT_EQ(convert_in_process(input, dir / "out.gif"), deweave::kConvertDone);
        std::vector<DecodedImage> ignored;
        if (interlaced) {
            ++interlaced_files;
            // Pixels are compared only when giflib can decode the input at all.
            if (giflib_decode(input, ignored)) expect_same_pixels(input, dir / "out.gif");
        } else {
            expect_copy_up_to_trailer(input, dir / "out.gif");
        }
        ASSERT_EQ(convert_in_process(input, dir / "copy.gif", false), deweave::kConvertDone);
        expect_copy_up_to_trailer(input, dir / "copy.gif");
    }
    // Guards against a corpus that would never exercise the conversion.
    EXPECT_GE(interlaced_files, 5);
}

}  // namespace
