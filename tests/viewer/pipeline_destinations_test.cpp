// Where rows go besides the screen: the preload store and the printer, and the print
// progress bar drawn over the picture. The preload memory does not exist yet and no print job
// is started here: both refuse, and the pipeline reacts as it must to a refusal.
#include "pc/registers.h"
#include "viewer_fixture.h"

namespace {

using Row = std::vector<uint8_t>;

class PipelineDestinationsTest : public ViewerTest {};

TEST_F(PipelineDestinationsTest, FailedPreloadStoreStopsTheDecode) {
    describe_image(4, 4);
    show_in_mode(0x13);
    preload_pass = 1;
    deliver({1, 2, 3, 4});
    preload_pass = 0;
    EXPECT_EQ(stop_requested, 1);
    EXPECT_EQ(row_y, 1);
    EXPECT_EQ(screen_row(0, 0, 3), (Row{0, 0, 0, 0}));  // preloading draws nothing
}

TEST_F(PipelineDestinationsTest, PrintedRowsShowTheProgressBarAtTheTop) {
    describe_image(8, 10);
    show_in_mode(0x13);
    print_in_progress = 1;
    progress_cells_shown = 65535;
    deliver(Row(8, 5));
    print_in_progress = 0;
    // No job was started, so the printer refused the row: the decode stops, and nothing was drawn on the screen.
    EXPECT_EQ(stop_requested, 1);
    EXPECT_EQ(screen_row(0, 0, 7), Row(8, 0));
    // Row 1 of 10 fills one of ten cells: " Printing " then a full block, 8 x 8 cells,
    // centred: the 21 characters start at x = (320 - 168) / 2.
    EXPECT_EQ(progress_cells_shown, 1);
    const uint16_t full_block_x = 76 + 10 * 8;
    for (uint16_t y = 0; y < 8; ++y) EXPECT_EQ(screen_row(y, full_block_x, full_block_x + 7), Row(8, 1)) << y;
    Row shade = screen_row(0, full_block_x + 8, full_block_x + 15);
    EXPECT_NE(shade, Row(8, 1));  // the next cell is still a light shade
}

TEST_F(PipelineDestinationsTest, ProgressBarIsRedrawnOnlyWhenItGrows) {
    describe_image(8, 20);
    show_in_mode(0x13);
    print_in_progress = 1;
    progress_cells_shown = 65535;
    std::vector<uint16_t> shown;
    for (int y = 0; y < 20; ++y) {
        deliver(Row(8, 5));
        if (shown.empty() || shown.back() != progress_cells_shown) shown.push_back(progress_cells_shown);
    }
    print_in_progress = 0;
    EXPECT_EQ(shown, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

}  // namespace
