// Dithering grey pictures on a two-colour screen (mode 11h, 640 x 480): error diffusion and
// the cell halftones with their bands.
#include "viewer_fixture.h"

namespace {

using Row = std::vector<uint8_t>;

class DitherTest : public ViewerTest {
  protected:
    // A flat picture of one grey: entry 2 of a three-colour palette (more than two colours,
    // so that the mapping dithers).
    static void flat_grey_picture(uint16_t w, uint16_t h, uint8_t component, uint16_t kind) {
        settings.display_dither = kind;
        describe_image(w, h, 3);
        image_info.palette[0] = {0, 0, 0};
        image_info.palette[1] = {255, 255, 255};
        image_info.palette[2] = {component, component, component};
        show_in_mode(0x11);
        ASSERT_EQ(dither_active, 1);
    }

    // Screen pixels as 0 (colour 0) or 1 (anything else).
    static Row lit(uint16_t y, uint16_t x1, uint16_t x2) {
        Row row = screen_row(y, x1, x2);
        for (uint8_t& p : row) p = p ? 1 : 0;
        return row;
    }
};

TEST_F(DitherTest, ErrorDiffusionOfGrey128Alternates) {
    // R = G = B = 129 is grey level 128: the first pixel turns on (128 > 127) and its error
    // of -127 turns the next one off.
    flat_grey_picture(8, 2, 129, 8);
    ASSERT_EQ(colour_map[2], 128);
    deliver(Row(8, 2));
    EXPECT_EQ(lit(0, 0, 7), (Row{1, 0, 1, 0, 1, 0, 1, 0}));
}

TEST_F(DitherTest, ErrorDiffusionKeepsTheAverage) {
    flat_grey_picture(64, 64, 64, 8);  // grey 64: a quarter of the pixels on
    deliver_flat(2);
    unsigned on = 0;
    for (uint16_t y = 0; y < 64; ++y)
        for (uint8_t p : lit(y, 0, 63)) on += p;
    EXPECT_NEAR(double(on) / (64 * 64), 64.0 / 255, 0.02);
}

TEST_F(DitherTest, FourByFourHalftoneOfGrey100) {
    // Thresholds below 100 in the 4x4 matrix: 15, 30, 45 (first column) and 60, 75, 90.
    flat_grey_picture(8, 4, 100, 5);
    deliver_flat(2);
    EXPECT_EQ(lit(0, 0, 7), (Row{1, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(lit(1, 0, 7), (Row{1, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(lit(2, 0, 7), (Row{1, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(lit(3, 0, 7), (Row{1, 1, 1, 0, 1, 1, 1, 0}));
}

TEST_F(DitherTest, BandIsDrawnOnlyWhenComplete) {
    flat_grey_picture(8, 6, 255, 5);
    deliver(Row(8, 2));
    deliver(Row(8, 2));
    deliver(Row(8, 2));
    EXPECT_EQ(lit(0, 0, 7), Row(8, 0));  // three rows of a four-row band: nothing yet
    deliver(Row(8, 2));
    for (uint16_t y = 0; y < 4; ++y) EXPECT_EQ(lit(y, 0, 7), Row(8, 1)) << y;
    deliver(Row(8, 2));
    deliver(Row(8, 2));
    // The image ends two rows into the next band: those rows stay undrawn.
    EXPECT_EQ(lit(4, 0, 7), Row(8, 0));
    EXPECT_EQ(lit(5, 0, 7), Row(8, 0));
}

TEST_F(DitherTest, PartialCellRepeatsTheRowsLastPixel) {
    // Six columns in 4-wide cells: the second cell is padded with the last pixel (white),
    // so its average is white although only two of its columns are in the picture.
    flat_grey_picture(6, 4, 0, 5);
    Row row{2, 2, 2, 2, 1, 1};
    for (int y = 0; y < 4; ++y) deliver(row);
    EXPECT_EQ(lit(3, 0, 5), (Row{0, 0, 0, 0, 1, 1}));
}

struct CellCase {
    uint16_t kind;
    uint8_t width;
    uint8_t height;
    uint8_t first_threshold;
};

class HalftoneKindTest : public DitherTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(HalftoneKindTest, CellSizeAndMatrix) {
    const CellCase& c = GetParam();
    select_dither(uint8_t(c.kind));
    EXPECT_EQ(cell_width, c.width);
    EXPECT_EQ(cell_height, c.height);
    EXPECT_EQ(threshold_matrix[0][0], c.first_threshold);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HalftoneKindTest,
                         ::testing::Values(CellCase{2, 2, 2, 204}, CellCase{3, 3, 3, 51},
                                           CellCase{4, 4, 2, 28}, CellCase{5, 4, 4, 15},
                                           CellCase{6, 6, 6, 27}, CellCase{7, 8, 4, 16}));

TEST_F(DitherTest, EveryHalftoneShowsGreyAsItsShareOfPixels) {
    // A cell lights the pixels whose threshold is below its grey: for grey 128 that is
    // about half of each matrix.
    for (uint16_t kind = 2; kind <= 7; ++kind) {
        flat_grey_picture(48, 24, 129, kind);
        deliver_flat(2);
        unsigned on = 0;
        for (uint16_t y = 0; y < 24; ++y)
            for (uint8_t p : lit(y, 0, 47)) on += p;
        EXPECT_NEAR(double(on) / (48 * 24), 0.5, 0.1) << "kind " << kind;
    }
}

TEST_F(DitherTest, NoMemoryForTheBuffersStopsTheDrawing) {
    release_dither_buffers();
    pc::MachineConfig config;
    config.adapter = pc::Adapter::vga;
    config.far_heap_bytes = 0;
    pc::boot(config);
    reset_settings();
    video_startup();
    uint16_t error = 0;
    video_mode_setup(0, error);
    flat_grey_picture(8, 4, 100, 5);
    deliver(Row(8, 2));
    EXPECT_EQ(image_done, 1);
    EXPECT_EQ(lit(0, 0, 7), Row(8, 0));
}

}  // namespace
