// GIF files made by the tests, drawn by the reader through the row pipeline into the
// 256-colour screen and checked pixel by pixel against the pictures they were made from
// (and, for the generated pictures, against giflib's decode of the same file).
#include <filesystem>

#include "common/lzw_cases.h"
#include "gif_screen.h"
#include "gif_test_files.h"
#include "pc/clock.h"
#include "pc/key_codes.h"
#include "pc/keyboard.h"

namespace {

// Every test writes its GIF as T.GIF in the scratch folder. Tests that loop over cases call
// SetUp() again before each case. ReaderFilesTest's part of SetUp() keeps the folder when
// directory_ is already set, so each case overwrites the same file. name_ keeps the DOS name, so a
// test can reopen the file after drawing it.
class GifReaderTest : public GifScreenTest {
  protected:
    // Writes the file, draws it at 100 % and returns `failed`.
    uint16_t draw(const GifWriter& gif, uint8_t no_pause = 1) {
        // make_file overwrites the host T.GIF each time, so expect_giflib_agrees, which opens
        // directory_ / "T.GIF", always reads the file that was drawn last.
        name_ = make_file("T.GIF", gif.bytes);
        // no_pause is passed straight through. UserInputAndDelaysWaitAndEscEndsTheDecode passes 0
        // here and then sees the file's key waits and delays take place.
        return draw_file(name_, 0, 0, no_pause);
    }

    // Pixels of the screen that differ from `pixels` drawn at (left, top) in `colours`.
    static size_t differences(int left, int top, int width, int height, const std::vector<uint8_t>& pixels,
                              const std::vector<Rgb>& colours, std::string& report) {
        // n counts every differing pixel, but only the first three add their coordinates to the
        // report. For example, a 3 x 3 picture with two wrong pixels at (2,1) and (0,2) returns 2
        // with the report "(2,1) (0,2) ".
        size_t n = 0;
        // Pixels beyond screen_width or screen_height are not compared, so a picture placed partly
        // off the screen is checked only where it shows.
        for (int y = 0; y < height && top + y < screen_height; ++y)
            for (int x = 0; x < width && left + x < screen_width; ++x) {
                // Palette indices are turned into Colours through colour_of, so they are compared
                // in the same terms as screen_colour. Every index in pixels must be below
                // colours.size().
                const Rgb& c = colours[pixels[size_t(y) * size_t(width) + size_t(x)]];
                Colour want = colour_of(c.r, c.g, c.b);
                Colour got = screen_colour(left + x, top + y);
                // The short-circuit means n is incremented only for pixels that differ.
                if (got != want && ++n <= 3)
                    report.append("(")
                        .append(std::to_string(x))
                        .append(",")
                        .append(std::to_string(y))
                        .append(") ");
            }
        return n;
    }

    // giflib reads the file's first image as `pixels`.
    void expect_giflib_agrees(const std::vector<uint8_t>& pixels) {
        // giflib decodes the host file independently of the reader. If the generated file and the
        // reader disagree, this check shows which of the two is at fault.
        int error = 0;
        std::string host = (directory_ / "T.GIF").string();
        GifFileType* gif = DGifOpenFileName(host.c_str(), &error);
        // These ASSERTs leave only this helper when they fail; the calling test goes on with its
        // remaining checks.
        ASSERT_NE(gif, nullptr);
        // DGifSlurp reads every image in the file; only the first saved image is compared.
        ASSERT_EQ(DGifSlurp(gif), GIF_OK);
        const SavedImage& image = gif->SavedImages[0];
        // Only the first pixels.size() bytes of the raster are compared, so the caller's vector
        // sets the length of the comparison.
        EXPECT_EQ(std::vector<uint8_t>(image.RasterBits, image.RasterBits + pixels.size()), pixels);
        DGifCloseFile(gif, &error);
    }

    std::string name_;
};

// The colour counts run through every power of two from 2 to 256. The small and odd heights make
// the interlace passes skip or end early. A 7 x 2 interlaced image has rows 0 and 1 only: pass one
// draws row 0, passes two (from row 4) and three (from row 2) draw nothing, and pass four draws
// row 1. With height 5, the rows come as 0, 4, 2, 1, 3.
TEST_F(GifReaderTest, EveryMinimumCodeSizeAndOddSizesInBothRowOrders) {
    struct Case {
        int width, height, colours;
        bool interlaced;
    };
    const Case cases[] = {
        {37, 23, 2, false},   {37, 23, 4, true},   {64, 40, 8, false},     {64, 40, 16, true},
        {120, 90, 32, false}, {120, 90, 64, true}, {200, 150, 128, false}, {300, 199, 256, true},
        {1, 50, 4, false},    {50, 1, 4, false},   {1, 1, 2, true},        {7, 2, 16, true},
        {5, 3, 16, true},     {9, 4, 16, true},    {11, 10, 16, true},     {1, 17, 2, true},
    };
    for (const Case& c : cases) {
        // SetUp() is called again for each case, so each picture starts on a freshly booted
        // machine.
        SetUp();
        std::vector<Rgb> colours = test_palette(c.colours);
        std::vector<uint8_t> pixels = test_pixels(c.width, c.height, c.colours, c.width);
        GifWriter gif;
        gif.header(c.width, c.height, colours);
        gif.image(0, 0, c.width, c.height, pixels, {}, c.interlaced, 0, colours.size());
        gif.trailer();
        ASSERT_EQ(draw(gif), 0);
        std::string report;
        EXPECT_EQ(differences(0, 0, c.width, c.height, pixels, colours, report), 0u)
            << c.width << "x" << c.height << " colours " << c.colours << (c.interlaced ? " interlaced " : " ")
            << report;
        // giflib is checked after the reader, on the same T.GIF that draw has just written.
        expect_giflib_agrees(pixels);
    }
}

// With 256 colours the code table reaches its 4096 entries early. From then on, 12-bit codes must
// be read without new entries being added, because no clear code ever comes.
TEST_F(GifReaderTest, TableThatFillsWithoutAClearCodeKeepsTwelveBitCodes) {
    // Noise fills the 4096 entries long before the end; the encoder never clears.
    const int w = 320, h = 200;
    std::vector<Rgb> colours = test_palette(256);
    std::vector<uint8_t> pixels(size_t(w) * h);
    // A fixed linear congruential seed makes the picture the same on every run.
    uint32_t s = 7;
    for (uint8_t& p : pixels) {
        s = s * 1103515245u + 12345u;
        // Roughly one pixel in seven takes a random byte. Otherwise p is still the vector's
        // initial 0, so the pixel becomes 1.
        p = uint8_t((s >> 16) % 7 == 0 ? (s >> 8) & 0xFF : p + 1);
    }
    GifWriter gif;
    gif.header(w, h, colours);
    gif.image(0, 0, w, h, pixels, {}, false, 8, 256, false);
    gif.trailer();
    ASSERT_EQ(draw(gif), 0);
    std::string report;
    EXPECT_EQ(differences(0, 0, w, h, pixels, colours, report), 0u) << report;
    expect_giflib_agrees(pixels);
}

// This builds the expected Picture from the palette rather than comparing the screen directly.
// count_differences then checks the whole 1200 x 400 picture, including the parts that do not fit
// on one screen.
TEST_F(GifReaderTest, LongPictureWithoutClearCodesOutlivesTheDecodeWindow) {
    // 1200 x 400 pixels: strings made near the top are still used at the bottom, long
    // after the decoder has dropped them from its window of recent output. Seen in pieces.
    const int w = 1200, h = 400;
    std::vector<Rgb> colours = test_palette(16);
    std::vector<uint8_t> pixels = test_pixels(w, h, 16, 3);
    GifWriter gif;
    gif.header(w, h, colours);
    gif.image(0, 0, w, h, pixels, {}, false, 4, 16, false);
    gif.trailer();
    name_ = make_file("T.GIF", gif.bytes);
    // giflib is checked first, so a later difference points at the reader and not at the written
    // file.
    expect_giflib_agrees(pixels);
    Picture expected{w, h, std::vector<Colour>(pixels.size())};
    for (size_t i = 0; i < pixels.size(); ++i) {
        const Rgb& c = colours[pixels[i]];
        expected.pixels[i] = colour_of(c.r, c.g, c.b);
    }
    std::string report;
    EXPECT_EQ(count_differences(name_, expected, report), 0u) << report;
}

// Codes written one by one (minimum code size 8: clear 256, end 257, first entry 258).
TEST_F(GifReaderTest, CodeSequences) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<int> codes;
        std::vector<uint8_t> rows;  // what the screen shows, row by row
        int left_out;               // a pixel value that must not show below those rows; -1 none
    };
    const Case cases[] = {
        {"code being defined: clear, 0, 258", 3, 1, {256, 0, 258, 257}, {0, 0, 0}, -1},
        {"string across the end of a row", 2, 2, {256, 1, 2, 258, 257}, {1, 2, 1, 2}, -1},
        {"end code in the middle of a row", 3, 2, {256, 5, 6, 7, 8, 257}, {5, 6, 7}, 8},
        {"no clear code at the start", 2, 2, {3, 4, 258, 257}, {3, 4, 3, 4}, -1},
        {"two clear codes in a row", 2, 1, {256, 256, 9, 9, 257}, {9, 9}, -1},
        {"more pixels than the image", 2, 1, {256, 1, 2, 3, 4, 5, 6, 257}, {1, 2}, 3},
    };
    std::vector<Rgb> colours = test_palette(256);
    for (const Case& c : cases) {
        SetUp();
        GifWriter gif;
        // The logical screen is always 4 rows tall, so rows exist below each image where stray
        // pixels could land and be caught.
        gif.header(c.width, 4, colours);
        gif.image_codes(0, 0, c.width, c.height, 8, c.codes);
        gif.trailer();
        ASSERT_EQ(draw(gif), 0) << c.what;
        // Integer division counts only the complete rows listed, so for the end code in the middle
        // of a row, 3 / 3 gives 1 row.
        const int rows = int(c.rows.size()) / c.width;
        std::string report;
        EXPECT_EQ(differences(0, 0, c.width, rows, c.rows, colours, report), 0u) << c.what << " " << report;
        if (c.left_out >= 0) {
            const Rgb& unwanted = colours[size_t(c.left_out)];
            // screen_colour(0, rows) is the first pixel under the last complete row, which is
            // where the left-out pixel would have appeared.
            EXPECT_NE(screen_colour(0, rows), colour_of(unwanted.r, unwanted.g, unwanted.b)) << c.what;
        }
    }
}

// The streams deweave decodes too (tests/deweave): the complete rows are drawn.
TEST_F(GifReaderTest, SharedLzwStreams) {
    for (const LzwCase& c : lzw_cases()) {
        SetUp();
        // The palette has 1 << bits entries, so every index that a shared stream can produce has a
        // colour.
        std::vector<Rgb> colours = test_palette(1 << c.bits);
        GifWriter gif;
        gif.header(c.width, c.height, colours);
        gif.image_codes(0, 0, c.width, c.height, c.min_code_size, c.codes);
        gif.trailer();
        ASSERT_EQ(draw(gif), 0) << c.what;
        std::string report;
        EXPECT_EQ(differences(0, 0, c.width, int(c.rows.size()) / c.width, c.rows, colours, report), 0u)
            << c.what << " " << report;
    }
}

// GIF has no 2-bit data codes for two colours: the minimum code size is 2, and the codes start 3
// bits wide.
TEST_F(GifReaderTest, TwoColourImageStartsWithThreeBitCodes) {
    // Minimum code size 2: clear 4, end 5. 0 1 1 0 / 1 0 0 1.
    std::vector<Rgb> colours = test_palette(2);
    GifWriter gif;
    gif.header(4, 2, colours);
    gif.image_codes(0, 0, 4, 2, 2, {4, 0, 1, 1, 0, 1, 0, 0, 1, 5});
    gif.trailer();
    ASSERT_EQ(draw(gif), 0);
    std::string report;
    EXPECT_EQ(differences(0, 0, 4, 2, {0, 1, 1, 0, 1, 0, 0, 1}, colours, report), 0u) << report;
    // Codes are packed least significant bit first. Clear (4 = 100) takes bits 0 to 2 and 0 takes
    // bits 3 to 5, so the byte is 0x04.
    EXPECT_EQ(pack_codes(2, {4, 0}), (std::vector<uint8_t>{0x04}));  // two 3-bit codes in one byte
}

TEST_F(GifReaderTest, SubBlocksEndingWithoutEndCodeEndTheImageAndTheNextIsRead) {
    std::vector<Rgb> colours = test_palette(4);
    GifWriter gif;
    gif.header(4, 2, colours);
    // Four pixels, 1 2 3 1, followed by the sub-block terminator and no end code. The reader must
    // take the terminator as the end of this image and go on to the second one.
    gif.image_codes(0, 0, 4, 1, 2, {4, 1, 2, 3, 1});  // terminator, no end code
    gif.image(0, 1, 4, 1, {3, 2, 1, 0}, {}, false, 0, 4);
    gif.trailer();
    ASSERT_EQ(draw(gif), 0);
    std::string report;
    EXPECT_EQ(differences(0, 0, 4, 2, {1, 2, 3, 1, 3, 2, 1, 0}, colours, report), 0u) << report;
    // Both images are counted, which shows that the block after the unterminated image was still
    // parsed.
    EXPECT_EQ(multi_block_file, 1);
    EXPECT_EQ(gif_image_number, 2);
}

TEST_F(GifReaderTest, DataCutOffByTheEndOfTheFileFails) {
    std::vector<Rgb> colours = test_palette(4);
    std::vector<uint8_t> pixels = test_pixels(40, 30, 4);
    GifWriter gif;
    gif.header(40, 30, colours);
    gif.image(0, 0, 40, 30, pixels, {}, false, 0, 4);
    // Cutting 20 bytes removes the end of the image data. The trailer was never written, so the
    // end of the file comes inside the data.
    gif.bytes.resize(gif.bytes.size() - 20);
    EXPECT_EQ(draw(gif), 1);
    EXPECT_EQ(gif_failed, 1);
}

// The screen holds one palette at a time. After the second image, which has no local table, the
// global colours apply to the whole screen, so only row 1 can be compared with the global table.
TEST_F(GifReaderTest, LocalColourTableThenTheGlobalOneAgain) {
    std::vector<Rgb> global = test_palette(4);
    std::vector<Rgb> local = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {90, 90, 90}};
    GifWriter gif;
    gif.header(8, 2, global);
    gif.image(0, 0, 8, 1, {0, 1, 2, 3, 3, 2, 1, 0}, local);
    gif.image(0, 1, 8, 1, {3, 2, 1, 0, 0, 1, 2, 3});
    gif.trailer();
    ASSERT_EQ(draw(gif), 0);
    // One palette on the screen: the second image's, the global table.
    std::string report;
    EXPECT_EQ(differences(0, 1, 8, 1, {3, 2, 1, 0, 0, 1, 2, 3}, global, report), 0u) << report;

    // The second file has only the image with the local table, so that table is the one left on
    // the screen.
    SetUp();
    GifWriter only_local;
    only_local.header(8, 1, global);
    only_local.image(0, 0, 8, 1, {0, 1, 2, 3, 3, 2, 1, 0}, local);
    only_local.trailer();
    ASSERT_EQ(draw(only_local), 0);
    EXPECT_EQ(differences(0, 0, 8, 1, {0, 1, 2, 3, 3, 2, 1, 0}, local, report), 0u) << report;
}

TEST_F(GifReaderTest, TransparencyAndDisposalMethods) {
    std::vector<Rgb> colours = test_palette(8);
    // The fifth header argument makes index 5 the background. The disposal-2 case expects it to
    // fill the square.
    const std::vector<uint8_t> back = {1, 1, 1, 1, 1, 1, 1, 1, 1};  // 3 x 3 of colour 1
    const std::vector<uint8_t> over = {2, 7, 2, 7, 3, 7, 2, 7, 2};  // 7 is transparent below
    struct Case {
        const char* what;
        int disposal;
        int transparent;
        // A disposal method is carried out only when another image follows. The 1 x 1 image sits
        // at column 3, outside the compared 3 x 3 square.
        bool another_image_follows;  // a 1 x 1 image beside the 3 x 3 square
        std::vector<uint8_t> shown;
    };
    const std::vector<uint8_t> over_back = {2, 1, 2, 1, 3, 1, 2, 1, 2};
    const Case cases[] = {
        {"transparent pixels keep what is below", 1, 7, false, over_back},
        {"no transparency flag: index 7 is drawn", 1, -1, false, over},
        {"disposal 2 fills with the background index", 2, 7, true, {5, 5, 5, 5, 5, 5, 5, 5, 5}},
        {"disposal 3 puts back what was there", 3, 7, true, back},
        // As every other viewer, the file ends on its last picture, not on its disposal.
        {"disposal 2 of the last image keeps it", 2, 7, false, over_back},
        {"disposal 3 of the last image keeps it", 3, 7, false, over_back},
    };
    for (const Case& c : cases) {
        SetUp();
        GifWriter gif;
        gif.header(4, 3, colours, 5);
        gif.image(0, 0, 3, 3, back, {}, false, 0, 8);
        // The graphic control applies to the next image, the overlay, and not to the backdrop
        // drawn before it.
        gif.graphic_control(c.disposal, false, 0, c.transparent);
        gif.image(0, 0, 3, 3, over, {}, false, 0, 8);
        if (c.another_image_follows) gif.image(3, 0, 1, 1, {4}, {}, false, 0, 8);
        gif.trailer();
        ASSERT_EQ(draw(gif), 0) << c.what;
        std::string report;
        EXPECT_EQ(differences(0, 0, 3, 3, c.shown, colours, report), 0u) << c.what << " " << report;
        // After every case, whatever the disposal, the save-under flag must be back to 0.
        EXPECT_EQ(save_under_on, 0);
    }
}

// A key that arrives while the background fill is running must not leave rows unfilled. The 6 rows
// are all checked for colour 5 after an Esc pushed once row 0 has turned to the background.
TEST_F(GifReaderTest, DisposalToBackgroundFillsEveryRowWhenAKeyComesDuringIt) {
    std::vector<Rgb> colours = test_palette(8);
    const int w = 3, h = 6;
    GifWriter gif;
    gif.header(w + 1, h, colours, 5);
    gif.graphic_control(2, false, 0);
    gif.image(0, 0, w, h, std::vector<uint8_t>(size_t(w * h), 2), {}, false, 0, 8);
    // The second image makes disposal 2 of the first one actually run.
    gif.image(w, 0, 1, 1, {3}, {}, false, 0, 8);
    gif.trailer();
    const Colour background = colour_of(colours[5].r, colours[5].g, colours[5].b);
    // Esc as soon as the fill has painted its first row.
    bool pressed = false;
    // The pump is called by the emulated PC while it runs. Here it watches pixel (0,0) and pushes
    // Esc only once.
    pc::set_input_pump([&](bool) {
        if (!pressed && screen_colour(0, 0) == background) {
            pressed = true;
            pc::keyboard_push(pc::key_word("Esc"));
        }
    });
    draw(gif);
    pc::set_input_pump(nullptr);
    ASSERT_TRUE(pressed);
    std::string report;
    EXPECT_EQ(differences(0, 0, w, h, std::vector<uint8_t>(size_t(w * h), 5), colours, report), 0u) << report;
}

// Without a global table, the colour count comes from the first image's local table, even when
// extensions come first. With no table at all the count defaults to 256.
TEST_F(GifReaderTest, WithoutAGlobalTableTheFirstLocalTableCountsTheColours) {
    struct Case {
        const char* what;
        int local_colours;  // of the first image; 0 for none
        bool extensions_first;
        uint16_t colour_count;
    };
    const Case cases[] = {
        {"256-entry local table", 256, false, 256},
        {"after a comment and a graphic control", 256, true, 256},
        {"4-entry local table", 4, false, 4},
        {"no table at all: not known before decoding", 0, false, 256},
    };
    for (const Case& c : cases) {
        SetUp();
        const int w = 320, h = 200;
        std::vector<Rgb> local = c.local_colours ? test_palette(c.local_colours) : std::vector<Rgb>{};
        std::vector<uint8_t> pixels = test_pixels(w, h, c.local_colours ? c.local_colours : 2);
        GifWriter gif;
        gif.header(w, h, {});
        if (c.extensions_first) {
            gif.comment("no global table");
            gif.graphic_control(0, false, 0);
        }
        gif.image(0, 0, w, h, pixels, local, false, 0, 2);
        gif.trailer();
        name_ = make_file("T.GIF", gif.bytes);
        open_input(name_.c_str(), at_eof, io_error, last_byte);
        uint16_t failed = 1;
        gif_read_header(0, failed);
        uint32_t position = 0;
        uint16_t status = 0;
        // tell_input shows where the header read left the file. It must be first_block_pos, so any
        // look-ahead for the local table has been undone.
        tell_input(position, status);
        close_input();
        ASSERT_EQ(failed, 0) << c.what;
        EXPECT_EQ(image_info.colour_count, c.colour_count) << c.what;
        EXPECT_EQ(position, first_block_pos) << c.what << ": left where the blocks begin";
        // Only the 256-colour cases go on to check the automatic mode choice.
        if (c.colour_count != 256) continue;
        // The automatic choice then gives the 256-colour mode, and the picture is drawn.
        settings.video_mode = 0;
        choose_mode_automatically(image_info.screen_width, image_info.screen_height, image_info.colour_count);
        const VideoMode& chosen = video_mode_table[settings.video_mode];
        EXPECT_TRUE(chosen.mode_number == 0x13 && chosen.colours == 256) << c.what << ": entry " << settings.video_mode;
        // The case with no table at all has no colours to draw with, so it is not drawn.
        if (!c.local_colours) continue;
        ASSERT_EQ(draw_file(name_), 0) << c.what;
        std::string report;
        EXPECT_EQ(differences(0, 0, w, h, pixels, local, report), 0u) << c.what << " " << report;
    }
}

// The signature is accepted at offset 0 or after a 128-byte prefix. Widths up to 7211 are
// accepted.
TEST_F(GifReaderTest, HeaderPrefixSignatureAndScreenWidth) {
    struct Case {
        const char* what;
        size_t prefix;
        const char* signature;
        int width;
        uint16_t failed;
        const char* message;
    };
    const Case cases[] = {
        {"GIF87a", 0, "GIF87a", 4, 0, nullptr},
        {"128 bytes in front", 128, "GIF89a", 4, 0, nullptr},
        {"signature at neither offset", 0, "GIF90a", 4, 1, "Not valid GIF file"},
        {"60 bytes in front", 60, "GIF89a", 4, 1, "Not valid GIF file"},
        {"width 7211", 0, "GIF89a", 7211, 0, nullptr},
        {"width 7212", 0, "GIF89a", 7212, 1, "Image too wide"},
        {"width 0", 0, "GIF89a", 0, 1, "Not valid GIF file"},
    };
    for (const Case& c : cases) {
        SetUp();
        GifWriter gif;
        // The 0x55 prefix is written first and the header is appended after it. The signature is
        // then overwritten in place at the prefix offset.
        gif.bytes.assign(c.prefix, 0x55);
        gif.header(c.width, 1, test_palette(2));
        std::copy(c.signature, c.signature + 6, gif.bytes.begin() + ptrdiff_t(c.prefix));
        gif.trailer();
        name_ = make_file("T.GIF", gif.bytes);
        open_input(name_.c_str(), at_eof, io_error, last_byte);
        // failed starts at 9, so a header read that never sets it cannot pass as either 0 or 1.
        uint16_t failed = 9;
        gif_read_header(0, failed);
        close_input();
        EXPECT_EQ(failed, c.failed) << c.what;
        if (c.message) {
            EXPECT_NE(screen_text().find(c.message), std::string::npos) << c.what << "\n" << screen_text();
        }
        if (!c.failed) {
            EXPECT_EQ(image_info.screen_width, c.width) << c.what;
            // The 6-byte signature and 7-byte screen descriptor make 13 bytes, and the 2-colour
            // global table adds 2 x 3. With the 128-byte prefix that gives 128 + 13 + 6 = 147.
            uint32_t after_table = uint32_t(c.prefix) + 13 + 6;
            EXPECT_EQ(first_block_pos, after_table) << c.what;
        }
    }
}

// The logical screen is valid here; only the image descriptor (or the screen height) is bad, so
// the refusal must come from the reader's checks after the header.
TEST_F(GifReaderTest, ImageWiderThanTheRowBufferOrEmptyIsRefused) {
    struct Case {
        int screen_width, screen_height, image_width;
        const char* message;
    };
    const Case cases[] = {
        {100, 1, 7212, "Image too wide"},
        {100, 1, 0, "Not valid GIF file"},
        {100, 0, 100, "Not valid GIF file"},  // the logical screen has no rows
    };
    for (const Case& c : cases) {
        SetUp();
        GifWriter gif;
        gif.header(c.screen_width, c.screen_height, test_palette(2));
        gif.descriptor(0, 0, c.image_width, 1, {}, false);
        gif.byte(2);
        // Clear 4, pixel 0, end 5, at minimum code size 2: the data is otherwise well formed.
        gif.sub_blocks(pack_codes(2, {4, 0, 5}));
        gif.trailer();
        EXPECT_EQ(draw(gif), 1) << c.image_width;
        EXPECT_NE(screen_text().find(c.message), std::string::npos) << c.image_width << "\n" << screen_text();
    }
}

TEST_F(GifReaderTest, InformationScreens) {
    struct Case {
        int resolution_field;
        const char* resolution;
    };
    // The screen shows the colour-resolution field plus one: 7 shows 8, 1 shows 2.
    const Case cases[] = {{7, "Resolution = 8"}, {1, "Resolution = 2"}};
    for (const Case& c : cases) {
        SetUp();
        GifWriter gif;
        // The fourth argument, 3, is checked as "Background = 3" below.
        gif.header(4, 2, test_palette(4), 3, c.resolution_field);
        gif.trailer();
        name_ = make_file("T.GIF", gif.bytes);
        open_input(name_.c_str(), at_eof, io_error, last_byte);
        uint16_t failed = 0;
        // The first argument 1 asks for the information screen, whose text is read back from the
        // console.
        gif_read_header(1, failed);
        close_input();
        std::string text = screen_text();
        EXPECT_NE(text.find(c.resolution), std::string::npos) << text;
        EXPECT_NE(text.find("Raster Size = 4   x 2"), std::string::npos) << text;
        EXPECT_NE(text.find("Global Colormap = Present"), std::string::npos) << text;
        EXPECT_NE(text.find("No. of Colors = 4"), std::string::npos) << text;
        EXPECT_NE(text.find("Background = 3"), std::string::npos) << text;
    }
}

// This calls the decode steps one by one instead of through draw. gif_decode is called with 0, and
// the test expects a screen waiting for Enter before each image.
TEST_F(GifReaderTest, ImageInformationNumbersTheImages) {
    GifWriter gif;
    gif.header(4, 2, test_palette(4));
    gif.image(0, 0, 4, 1, {0, 1, 2, 3}, {}, false, 0, 4);
    gif.image(0, 1, 4, 1, {3, 2, 1, 0}, {}, true, 0, 4);
    gif.trailer();
    name_ = make_file("T.GIF", gif.bytes);
    open_input(name_.c_str(), at_eof, io_error, last_byte);
    uint16_t failed = 0;
    gif_read_header(1, failed);
    settings.video_mode = mode_entry_;
    compute_view_size();
    enter_image_mode();
    // Each image's screen waits for Enter.
    int enters = 0;
    // Enter is pushed only when the PC is about to block, and at most twice. enters counts every
    // blocking wait, so a count of 2 means one wait per image.
    pc::set_input_pump([&](bool will_block) {
        if (will_block && ++enters <= 2) pc::keyboard_push(pc::key_word("Enter"));
    });
    gif_decode(0, failed);
    pc::set_input_pump(nullptr);
    close_input();
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(gif_image_number, 2);
    EXPECT_EQ(multi_block_file, 1);
}

// The plain-text grid is 8 x 2 cells of 8 x 8 pixels. Whatever text is given, only the first 511
// characters may matter, and control bytes must draw as blanks.
TEST_F(GifReaderTest, PlainTextKeepsAtMost511CharactersAndBlanksControlCodes) {
    // The same grid drawn from different texts must look the same.
    auto grid = [&](const std::string& text) {
        SetUp();
        GifWriter gif;
        gif.header(64, 16, test_palette(4));
        gif.plain_text(0, 0, 64, 16, 8, 8, 1, 2, text);
        gif.image(0, 15, 2, 1, {3, 3}, {}, false, 0, 4);  // the blocks after the text are read
        gif.trailer();
        EXPECT_EQ(draw(gif), 0);
        std::vector<Colour> shown;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x) shown.push_back(screen_colour(x, y));
        return shown;
    };
    std::string long_text(600, 'A');
    // Characters from index 511 on are W. If any of them were drawn, the grid would differ from
    // 511 A's.
    for (size_t i = 511; i < 600; ++i) long_text[i] = 'W';
    EXPECT_EQ(grid(long_text), grid(std::string(511, 'A')));
    // The literal is split so that "\xFA" is not followed directly by "C". A hex escape takes
    // every hex digit that follows it, so "\xFAC" would be read as one escape.
    EXPECT_EQ(grid("A\x07"
                   "B\xFA"
                   "C"),
              grid("A B C"));
    // This check guards against the comparisons above passing because nothing was drawn at all.
    EXPECT_NE(grid("A B C"), grid("A-B-C"));
    Rgb c = test_palette(4)[3];
    // This reads the pixel after the last grid call. The 2 x 1 image after the text must have been
    // drawn in colour 3.
    EXPECT_EQ(screen_colour(1, 15), colour_of(c.r, c.g, c.b));
}

TEST_F(GifReaderTest, CommentsAndApplicationIdentifiers) {
    GifWriter gif;
    gif.header(2, 1, test_palette(2));
    // Ten comments and one application block are written. The test expects comment_count to stop
    // at 10.
    gif.comment("first note\r\n");
    gif.application("NETSCAPE2.0", {1, 0, 0});
    for (int i = 0; i < 9; ++i) gif.comment("more");
    gif.image(0, 0, 2, 1, {0, 1});
    gif.trailer();
    ASSERT_EQ(draw(gif), 0);
    EXPECT_EQ(comment_count, 10);  // the eleventh is passed over
    name_ = make_file("T.GIF", gif.bytes);
    open_input(name_.c_str(), at_eof, io_error, last_byte);
    // Enter is queued before the listing so that its closing prompt does not block.
    ASSERT_TRUE(pc::keyboard_push(pc::key_word("Enter")));
    gif_show_comments();
    close_input();
    std::string text = screen_text();
    EXPECT_NE(text.find("GIF89a Comment:"), std::string::npos) << text;
    EXPECT_NE(text.find("first note"), std::string::npos) << text;
    EXPECT_NE(text.find("GIF89a Application Identifier:"), std::string::npos) << text;
    EXPECT_NE(text.find("NETSCAPE"), std::string::npos) << text;
    // The application block's 11 bytes are an 8-byte identifier and a 3-byte authentication code.
    // Only the identifier is shown, so "NETSCAPE2" must not appear.
    EXPECT_EQ(text.find("NETSCAPE2"), std::string::npos) << text;

    SetUp();
    settings.show_gif_comments = 0;
    // The file is drawn again with comments switched off, so that gif_show_comments finds nothing
    // to show.
    draw(gif);
    open_input(name_.c_str(), at_eof, io_error, last_byte);
    gif_show_comments();
    close_input();
    EXPECT_EQ(screen_text().find("GIF89a Comment:"), std::string::npos);
}

TEST_F(GifReaderTest, LongCommentsStopForAKeyEvery22Lines) {
    std::string lines;
    for (int i = 0; i < 23; ++i) lines += "line " + std::to_string(i) + "\r\n";
    GifWriter gif;
    gif.header(2, 1, test_palette(2));
    // These three stray bytes sit between the global table and the comment block. The reader must
    // skip them and still find the comment.
    gif.bytes.insert(gif.bytes.end(), {0x00, 0x55, 0x13});  // bytes between blocks are passed over
    gif.comment(lines);
    gif.image(0, 0, 2, 1, {0, 1});
    gif.trailer();
    ASSERT_EQ(draw(gif), 0);
    EXPECT_EQ(comment_count, 1);
    // name_ was set by draw above, so this reopens the same file.
    open_input(name_.c_str(), at_eof, io_error, last_byte);
    int waits = 0;
    pc::set_input_pump([&](bool will_block) {
        if (will_block) {
            ++waits;
            pc::keyboard_push(pc::key_word("Enter"));
        }
    });
    gif_show_comments();
    pc::set_input_pump(nullptr);
    close_input();
    EXPECT_EQ(waits, 2);  // after line 22, and the closing press-Enter
    EXPECT_NE(screen_text().find("line 22"), std::string::npos) << screen_text();
}

TEST_F(GifReaderTest, UserInputAndDelaysWaitAndEscEndsTheDecode) {
    std::vector<Rgb> colours = test_palette(4);
    auto file = [&](bool user_input, int delay) {
        GifWriter gif;
        gif.header(2, 2, colours);
        gif.graphic_control(0, user_input, delay);
        gif.image(0, 0, 2, 1, {1, 2}, {}, false, 0, 4);
        gif.image(0, 1, 2, 1, {3, 3}, {}, false, 0, 4);
        gif.trailer();
        return gif;
    };
    // User input without delay: a key is waited for before the second image.
    int waits = 0;
    pc::set_input_pump([&](bool will_block) {
        // The pump answers only the first blocking wait. If a second wait came, it would get no
        // key.
        if (will_block && ++waits == 1) pc::keyboard_push(pc::key_word("x"));
    });
    ASSERT_EQ(draw(file(true, 0), 0), 0);
    EXPECT_EQ(waits, 1);
    // An empty queue shows the "x" was taken by the wait and not left behind.
    EXPECT_TRUE(pc::keyboard_empty());
    pc::set_input_pump(nullptr);

    // A delay of 2.5 s waits 2 s on the DOS clock when no key comes.
    SetUp();
    uint32_t before = pc::clock_read();
    ASSERT_EQ(draw(file(false, 250), 0), 0);
    // The clock is read before and after the whole draw, so the bounds include the drawing time as
    // well as the delay.
    uint32_t waited = pc::clock_read() - before;
    EXPECT_GE(waited, 190u);
    EXPECT_LT(waited, 400u);
    EXPECT_EQ(stop_requested, 0);

    // Esc half a second into the delay ends the decode: the second image is not drawn.
    SetUp();
    uint64_t start = pc::clock_elapsed();
    bool pressed = false;
    pc::set_input_pump([&](bool) {
        // start + 50 is half a second into the run, as the case's comment says. Esc is pushed
        // once, while the 250 delay before the second image is running.
        if (!pressed && pc::clock_elapsed() >= start + 50) {
            pressed = true;
            pc::keyboard_push(pc::key_word("Esc"));
        }
    });
    draw(file(false, 250), 0);
    pc::set_input_pump(nullptr);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(stop_requested, 1);
    Rgb third = colours[3];
    // The second image's colour 3 must not reach row 1.
    EXPECT_NE(screen_colour(0, 1), colour_of(third.r, third.g, third.b));
}

TEST_F(GifReaderTest, RandomlyDamagedFilesEnd) {
    // A file with most kinds of block, then the same file with bytes changed, cut short or
    // both. Every one must come back (the sanitizer build also checks every access).
    GifWriter gif;
    // The fifth header argument is 2, the background index. The file holds a comment, graphic
    // controls with disposals 3 and 2, an interlaced image, plain text and an image with a local
    // table.
    gif.header(40, 30, test_palette(16), 2);
    gif.comment("note");
    gif.graphic_control(3, false, 0, 5);
    gif.image(0, 0, 40, 30, test_pixels(40, 30, 16), {}, true, 0, 16);
    gif.plain_text(0, 0, 40, 16, 8, 8, 1, 0, "Hi there");
    gif.graphic_control(2, false, 0);
    gif.image(5, 5, 20, 10, test_pixels(20, 10, 4, 9), test_palette(4));
    gif.trailer();
    uint32_t s = 12345;
    // A fixed seed gives the same 200 damaged files on every run. random(n) returns a value from 0
    // to n - 1.
    auto random = [&s](uint32_t n) {
        s = s * 1103515245u + 12345u;
        return (s >> 8) % n;
    };
    for (int round = 0; round < 200; ++round) {
        SetUp();
        GifWriter damaged = gif;
        int changes = 1 + int(random(4));
        for (int i = 0; i < changes; ++i) {
            // The first 13 bytes (signature and screen descriptor) are never changed, so each file
            // gets past the start of the header and the damage falls in later blocks.
            size_t at = 13 + random(uint32_t(damaged.bytes.size() - 13));
            // About a quarter of the changed bytes become 0xFF; the rest take any value.
            damaged.bytes[at] = uint8_t(random(4) == 0 ? 0xFF : random(256));
        }
        // About one round in three also cuts the file to a random length of at least 13 bytes.
        if (random(3) == 0) damaged.bytes.resize(13 + random(uint32_t(damaged.bytes.size() - 13)));
        // report_errors is cleared before each draw.
        report_errors = 0;
        // The result is not checked. The test only requires that draw returns and that the
        // save-under flag is back to 0.
        draw(damaged);
        EXPECT_EQ(save_under_on, 0) << round;
    }
}

TEST_F(GifReaderTest, DamagedFilesEndWithTheirMessage) {
    const std::filesystem::path broken = std::filesystem::path(LUMORA_SHARED_DIR) / "corpus" / "broken";
    if (!std::filesystem::exists(broken)) GTEST_SKIP() << "no shared corpus";
    struct Case {
        const char* file;
        uint16_t failed;
        const char* message;  // on the text screen, when the reader shows one there
    };
    // The cases with failed 0 still decode a picture despite their damage. The one marked "said"
    // shows its message before the picture's mode.
    const Case cases[] = {
        {"zero-size.gif", 1, "Not valid GIF file"},
        {"max-size.gif", 1, "Image too wide"},
        {"overflow-codes.gif", 1, "Not valid GIF file"},
        {"d5a0175c07418852152ef33a886a5029.gif", 1, "Not valid GIF file"},
        {"e34116d68f49c7852b362ec72a636df5.gif", 0, nullptr},  // said, then the picture's mode
        {"6d939393058de0579fca1bbf10ecff25.gif", 1, nullptr},
        {"invalid-code.gif", 0, nullptr},
        {"adaf0da1764aafb7039440dbe098569b.gif", 0, nullptr},
    };
    for (const Case& c : cases) {
        SetUp();
        std::string dos = copy_file(broken / c.file, "B.GIF");
        // copy_file puts each file under the one 8.3 name, B.GIF.
        EXPECT_EQ(draw_file(dos), c.failed) << c.file;
        if (c.message) {
            EXPECT_NE(screen_text().find(c.message), std::string::npos) << c.file << "\n" << screen_text();
        }
    }
    // Every damaged GIF ends, whatever it holds.
    for (const auto& entry : std::filesystem::directory_iterator(broken)) {
        // Only .gif files are drawn from the broken folder. Their results are not checked; each
        // must simply return.
        if (entry.path().extension() != ".gif") continue;
        SetUp();
        draw_file(copy_file(entry.path(), "B.GIF"));
    }
}

}  // namespace
