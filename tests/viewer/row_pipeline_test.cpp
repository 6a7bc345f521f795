// The row pipeline on a 256-colour screen (mode 13h), where each screen byte is the
// pixel's display index: placement, point-sampled scaling, clipping, transparency, the
// decode-stopping keys and the GIF interlace order.
#include <algorithm>
#include <vector>

#include "pc/key_codes.h"
#include "pc/keyboard.h"
#include "settings/programmable_keys.h"
#include "support/key_codes.h"
#include "viewer/row_scaling.h"
#include "viewer_fixture.h"

namespace {

using Row = std::vector<uint8_t>;

class RowPipelineTest : public ViewerTest {};

TEST_F(RowPipelineTest, FullScaleRowLandsAtItsLeftOffset) {
    describe_image(4, 1, 256, 5, 0, 20, 1);
    show_in_mode(0x13);
    deliver({10, 11, 12, 13});
    EXPECT_EQ(screen_row(0, 3, 10), (Row{0, 0, 10, 11, 12, 13, 0, 0}));
    EXPECT_EQ(row_y, 1);
    EXPECT_EQ(row_x, 0);
}

struct ScaleCase {
    uint16_t scale;
    Row expected;  // screen row 0 from x = 0
};

class HorizontalScaleTest : public RowPipelineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(HorizontalScaleTest, PointSamplesTheRow) {
    const ScaleCase& c = GetParam();
    describe_image(4, 1);
    show_in_mode(0x13, c.scale, 100);
    deliver({10, 11, 12, 13});
    EXPECT_EQ(screen_row(0, 0, uint16_t(c.expected.size() - 1)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Scales, HorizontalScaleTest,
                         ::testing::Values(
                             // The step is truncated (21845 for 3x): output 3 still samples pixel 0, so the
                             // first pixel shows four times and the last one twice.
                             ScaleCase{300, {10, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 0}},
                             // 2.5 times with the truncated 16.16 step: three, three, two, two.
                             ScaleCase{250, {10, 10, 10, 11, 11, 11, 12, 12, 13, 13, 0}},
                             ScaleCase{200, {10, 10, 11, 11, 12, 12, 13, 13, 0}},
                             // Reducing keeps the first pixel of each pair.
                             ScaleCase{50, {10, 12, 0}}));

TEST_F(RowPipelineTest, EnlargedRowWithLeftOffsetStartsWithTheFirstPixel) {
    // At 300 % with a left offset of 2, first = 6 and the truncated step (21845) maps it to
    // buffer index 1, left of the image: that index holds a copy of the image's first pixel,
    // not the stale second pixel the move left there.
    describe_image(4, 1, 256, 2, 0, 6, 1);
    show_in_mode(0x13, 300, 100);
    deliver({10, 11, 12, 13});
    EXPECT_EQ(screen_row(0, 0, 18),
              (Row{0, 0, 0, 0, 0, 0, 10, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 0}));
}

TEST_F(RowPipelineTest, HalfScaleVerticallyShowsTheOddRows) {
    describe_image(2, 6);
    show_in_mode(0x13, 100, 50);
    for (uint8_t y = 0; y < 6; ++y) deliver({uint8_t(20 + y), uint8_t(20 + y)});
    EXPECT_EQ(screen_row(0, 0, 0), Row{21});
    EXPECT_EQ(screen_row(1, 0, 0), Row{23});
    EXPECT_EQ(screen_row(2, 0, 0), Row{25});
    EXPECT_EQ(screen_row(3, 0, 0), Row{0});
}

TEST_F(RowPipelineTest, TripleScaleVerticallyDrawsEachRowThreeTimes) {
    describe_image(1, 2);
    show_in_mode(0x13, 100, 300);
    deliver({30});
    deliver({31});
    for (uint16_t y = 0; y < 6; ++y) EXPECT_EQ(screen_row(y, 0, 0), Row{uint8_t(y < 3 ? 30 : 31)}) << y;
}

TEST_F(RowPipelineTest, PanAndWindowOffsetMoveTheRow) {
    describe_image(6, 3);
    settings.window_offset_x = 100;
    settings.window_offset_y = 50;
    show_in_mode(0x13);
    view.pan_x = 2;
    view.pan_y = 1;
    view.clip_min_x = 2;
    view.clip_min_y = 1;
    deliver({1, 2, 3, 4, 5, 6});  // row 0: above the clip rectangle
    deliver({7, 8, 9, 10, 11, 12});
    EXPECT_EQ(screen_row(50, 99, 104), (Row{0, 9, 10, 11, 12, 0}));
    EXPECT_EQ(screen_row(49, 99, 104), (Row{0, 0, 0, 0, 0, 0}));
}

TEST_F(RowPipelineTest, TransparentPixelsKeepTheScreen) {
    describe_image(5, 2);
    image_info.transparency_on = 1;
    image_info.transparent_index = 9;
    show_in_mode(0x13);
    clear_screen_row(0, 8, 7);
    clear_screen_row(1, 8, 7);
    deliver({5, 9, 9, 6, 9});
    deliver({9, 9, 9, 9, 9});
    EXPECT_EQ(screen_row(0, 0, 5), (Row{5, 7, 7, 6, 7, 7}));
    EXPECT_EQ(screen_row(1, 0, 5), (Row{7, 7, 7, 7, 7, 7}));
}

TEST_F(RowPipelineTest, RowsBelowTheWindowEndTheDecode) {
    describe_image(4, 300);
    show_in_mode(0x13);
    ASSERT_EQ(view.clip_max_y, 199);
    uint16_t rows = 0;
    while (!image_done && rows < 300) {
        deliver({1, 2, 3, 4});
        ++rows;
    }
    EXPECT_EQ(rows, 200);
}

TEST_F(RowPipelineTest, InterlacedImagesAreReadToTheEnd) {
    describe_image(4, 300);
    image_info.interlaced = 1;
    show_in_mode(0x13);
    for (uint16_t i = 0; i < 300; ++i) deliver({1, 2, 3, 4});
    EXPECT_EQ(image_done, 0);
    EXPECT_EQ(interlace_pass, 4);
}

TEST_F(RowPipelineTest, RowsPastTheBufferAreClippedNotWritten) {
    // A left offset that puts most of the row beyond the 7212-byte buffer: only the part
    // that fits (logical x 7000..7211) is placed and shown.
    describe_image(1000, 1, 256, 7000, 0, 8000, 1);
    show_in_mode(0x13, 4, 100);  // 8000 x 4 % = 320 columns
    Row row(1000, 3);
    deliver(row);
    EXPECT_EQ(screen_row(0, 278, 290), (Row{0, 0, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0}));
    EXPECT_EQ(row_y, 1);
}

struct InterlaceCase {
    uint16_t height;
    std::vector<uint16_t> order;
};

class InterlaceOrderTest : public RowPipelineTest, public ::testing::WithParamInterface<InterlaceCase> {};

TEST_P(InterlaceOrderTest, RowsArriveInGifOrder) {
    const InterlaceCase& c = GetParam();
    describe_image(1, c.height, 256, 0, 3, 1, uint16_t(c.height + 3));
    image_info.interlaced = 1;
    show_in_mode(0x13);
    std::vector<uint16_t> order;
    for (uint16_t i = 0; i < c.height; ++i) {
        order.push_back(uint16_t(row_y - 3));
        deliver({uint8_t(40 + row_y - 3)});
    }
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(row_y, c.height + 3);
    for (uint16_t y = 0; y < c.height; ++y)
        EXPECT_EQ(screen_row(uint16_t(y + 3), 0, 0), Row{uint8_t(40 + y)});
}

INSTANTIATE_TEST_SUITE_P(
    Heights, InterlaceOrderTest,
    ::testing::Values(InterlaceCase{1, {0}}, InterlaceCase{2, {0, 1}}, InterlaceCase{3, {0, 2, 1}},
                      InterlaceCase{4, {0, 2, 1, 3}}, InterlaceCase{10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}},
                      InterlaceCase{17, {0, 8, 16, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15}}));

struct KeyCase {
    const char* key;
    unsigned modifiers;
    bool stops;
    std::vector<uint8_t> queue;
};

class DecodeKeyTest : public RowPipelineTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DecodeKeyTest, KeysTypedDuringDecoding) {
    const KeyCase& c = GetParam();
    describe_image(2, 10);
    show_in_mode(0x13);
    const uint8_t earlier[] = {'x', 0};
    std::memcpy(key_queue, earlier, sizeof earlier);
    ASSERT_TRUE(pc::keyboard_push(pc::key_word(c.key, c.modifiers)));
    deliver({1, 2});
    EXPECT_EQ(stop_requested, c.stops ? 1 : 0);
    std::vector<uint8_t> queue;
    for (int i = 0; key_queue[i]; ++i) queue.push_back(key_queue[i]);
    EXPECT_EQ(queue, c.queue);
    EXPECT_EQ(row_y, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DecodeKeyTest,
    ::testing::Values(KeyCase{"PgDn", 0, true, {'x', key::pgdn}}, KeyCase{"Esc", 0, true, {}},
                      KeyCase{"+", 0, true, {'x', '+'}},
                      KeyCase{"Home", pc::key_modifier::ctrl, true, {'x', key::ctrl_home}},
                      KeyCase{"h", pc::key_modifier::alt, true, {'x', key::alt_a + 5}},
                      KeyCase{"b", 0, false, {'x', 'b'}}, KeyCase{"Right", 0, false, {'x', key::right}}));

TEST_F(RowPipelineTest, ProgrammedKeysTypedDuringDecoding) {
    describe_image(1, 10);
    show_in_mode(0x13);
    key_queue[0] = 0;
    ASSERT_STREQ(define_programmable_key("P106,5,INTRO"), "");  // j: a jump, acted on by the viewer
    ASSERT_STREQ(define_programmable_key("P107,4,27"), "");     // k: stands for Esc
    ASSERT_STREQ(define_programmable_key("P108,4,98"), "");     // l: stands for b, which does not stop
    ASSERT_TRUE(pc::keyboard_push(pc::key_word("j")));
    deliver({1});
    EXPECT_EQ(stop_requested, 0) << "the decode goes on; the key waits in the queue";
    ASSERT_TRUE(pc::keyboard_push(pc::key_word("l")));
    deliver({1});
    EXPECT_EQ(stop_requested, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(key_queue), "jl") << "queued as typed";
    ASSERT_TRUE(pc::keyboard_push(pc::key_word("k")));
    deliver({1});
    EXPECT_EQ(stop_requested, 1);
    EXPECT_EQ(key_queue[0], 0) << "as Esc: the queue is emptied";
}

TEST_F(RowPipelineTest, KeyQueueHoldsTenKeys) {
    describe_image(1, 20);
    show_in_mode(0x13);
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(pc::keyboard_push(pc::key_word("z")));
        deliver({1});
    }
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(key_queue)), 10u);
}

TEST_F(RowPipelineTest, DirectColourPixelsComeFromTheAdjustedPalette) {
    display_palette[3][0] = 0xFF;
    display_palette[3][1] = 0x08;
    display_palette[3][2] = 0x17;
    display_palette[4][0] = 0x00;
    display_palette[4][1] = 0xF8;
    display_palette[4][2] = 0x00;
    struct Case {
        uint8_t bits;
        Row pixels;
    };
    const Case cases[] = {
        // 5-5-5 little-endian: red 11111, green 00001, blue 00010; then green 11111.
        {15, {0x22, 0x7C, 0xE0, 0x03}},
        // 5-6-5: red 11111, green 000010, blue 00010; then green 111110.
        {16, {0x42, 0xF8, 0xC0, 0x07}},
        // Blue, green, red bytes.
        {24, {0x17, 0x08, 0xFF, 0x00, 0xF8, 0x00}},
    };
    for (const Case& k : cases) {
        display_pixel_bits = k.bits;
        row_buffer[0] = 3;
        row_buffer[1] = 4;
        expand_indices_to_direct(2);
        EXPECT_EQ(Row(row_buffer, row_buffer + k.pixels.size()), k.pixels) << int(k.bits) << " bits";
    }
    display_pixel_bits = 8;
}

TEST_F(RowPipelineTest, TrueColourRowsUseTheFixedPaletteOnIndexedScreens) {
    describe_image(2, 1);
    image_info.bits_per_output_pixel = 24;
    settings.fixed_palette_256 = 1;
    show_in_mode(0x13);
    deliver({0xFF, 0x00, 0x00, 0x24, 0x48, 0xC0});
    // (R AND E0h) + (G AND E0h) >> 3 + B >> 6
    EXPECT_EQ(screen_row(0, 0, 1), (Row{0xE0, 0x20 + 0x08 + 0x03}));
}

TEST_F(RowPipelineTest, PackedBilevelRowShowsWhatItsUnpackedRowShows) {
    // Row 0 is handed packed, row 1 the same pixels a byte each: a reduced view must draw
    // them alike, in both bit orders, whatever the width, offset and scale.
    struct Case {
        uint16_t width, left, scale_x;
        bool taken;  // picked from the bits, not refused
    };
    const Case cases[] = {{301, 0, 50, true}, {1728, 0, 18, true},  {1000, 37, 33, true},
                          {2000, 5, 1, true}, {9, 300, 99, true},   {7211, 0, 4, true},
                          {7000, 3, 0, true}, {301, 0, 100, false}, {100, 0, 250, false}};
    uint32_t seed = 12345;
    for (const Case& c : cases)
        for (bool msb_first : {true, false}) {
            describe_image(c.width, 2, 2, c.left);
            show_in_mode(0x13, c.scale_x, 100);
            clear_screen_row(0, 320, 0x55);
            clear_screen_row(1, 320, 0x55);
            std::vector<uint8_t> bits((c.width + 7) / 8);
            for (uint8_t& b : bits) b = uint8_t((seed = seed * 1103515245 + 12345) >> 16);
            Row pixels(c.width);
            for (uint16_t x = 0; x < c.width; ++x)
                pixels[x] = (bits[x / 8] >> (msb_first ? 7 - x % 8 : x % 8)) & 1;
            const bool taken = put_packed_row(bits.data(), msb_first);
            EXPECT_EQ(taken, c.taken) << c.width << " at " << c.scale_x << " %";
            if (!taken) deliver(pixels);
            deliver(pixels);
            const Row shown = screen_row(0, 0, 319);
            EXPECT_NE(std::count(shown.begin(), shown.end(), 0x55), 320)
                << "nothing drawn: " << c.width << " at " << c.scale_x;
            EXPECT_EQ(shown, screen_row(1, 0, 319))
                << c.width << " from " << c.left << " at " << c.scale_x << " %, msb first " << msb_first;
            EXPECT_EQ(row_y, 2);
        }
}

}  // namespace

namespace {

// Geometry at the limits, for every output format: whatever the numbers, the pipeline
// stays inside row_buffer (run under the sanitizers to see it).
TEST_F(RowPipelineTest, ExtremeGeometryStaysInsideTheBuffer) {
    struct Geometry {
        uint16_t left, width, screen_width, scale_x, scale_y;
    };
    const Geometry cases[] = {{0, 7211, 7211, 999, 999},    {7211, 7211, 65535, 100, 100},
                              {0, 7211, 7211, 1, 1},        {3000, 7211, 10000, 333, 50},
                              {7000, 2404, 9404, 999, 100}, {1, 7210, 7211, 101, 99}};
    for (const Geometry& g : cases) {
        for (uint16_t bits : {8, 24}) {
            for (uint8_t pixel_bits : {8, 15, 16}) {
                for (uint8_t printing : {0, 1}) {
                    describe_image(g.width, 2, 256, g.left, 0, g.screen_width, 2);
                    image_info.bits_per_output_pixel = bits;
                    image_info.transparency_on = 1;
                    show_in_mode(0x13, g.scale_x, g.scale_y);
                    display_pixel_bits = pixel_bits;
                    print_in_progress = printing;
                    view.clip_max_x = 65535;
                    view.clip_max_y = 65535;
                    for (int y = 0; y < 2; ++y) {
                        std::memset(row_buffer, 7, row_buffer_size);
                        put_image_row();
                    }
                    print_in_progress = 0;
                    EXPECT_EQ(row_y, 2);
                }
            }
        }
    }
    // Dithered rows are padded to whole cells: the widest row still fits.
    for (uint16_t kind : {3, 5, 7, 8}) {
        settings.display_dither = kind;
        describe_image(7211, 8, 256, 0, 0, 7211, 8);
        show_in_mode(0x11, 999, 100);
        ASSERT_EQ(dither_active, 1);
        view.clip_max_x = 65535;
        for (int y = 0; y < 8; ++y) {
            std::memset(row_buffer, 200, row_buffer_size);
            put_image_row();
        }
        EXPECT_EQ(row_y, 8);
    }
}

}  // namespace

namespace {

TEST_F(RowPipelineTest, PrintedRowsFillTheLogicalScreenWithTheBackground) {
    describe_image(3, 1, 256, 2, 0, 8, 1);
    image_info.background_index = 9;
    print_in_progress = 1;
    const uint8_t row[] = {4, 5, 6};
    std::memcpy(row_buffer, row, sizeof row);
    place_row(1);
    print_in_progress = 0;
    EXPECT_EQ(Row(row_buffer, row_buffer + 8), (Row{9, 9, 4, 5, 6, 9, 9, 9}));
}

}  // namespace
