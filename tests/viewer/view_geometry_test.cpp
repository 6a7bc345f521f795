// The view window's size and the scales of the eight prescale modes.
#include "viewer_fixture.h"

namespace {

class ViewGeometryTest : public ViewerTest {
  protected:
    // Resets the view state after booting, so every case starts from a default ViewState.
    void SetUp() override {
        ViewerTest::SetUp();
        view = ViewState{};
    }
};

// A prescale mode, the picture's logical screen size, and the scale percentages compute_scale
// should write into the settings for a 640 x 480 window.
struct PrescaleCase {
    uint16_t mode;
    uint16_t picture_width, picture_height;
    uint16_t scale_x, scale_y;
};

class PrescaleTest : public ViewGeometryTest, public ::testing::WithParamInterface<PrescaleCase> {};

TEST_P(PrescaleTest, ScalesForA640x480Window) {
    const PrescaleCase& c = GetParam();
    settings.prescale_mode = c.mode;
    settings.scale_x_percent = 37;  // what manual scaling keeps
    settings.scale_y_percent = 55;
    image_info.screen_width = c.picture_width;
    image_info.screen_height = c.picture_height;
    compute_scale(640, 480);
    EXPECT_EQ(settings.scale_x_percent, c.scale_x);
    EXPECT_EQ(settings.scale_y_percent, c.scale_y);
}

// Full screen scales each axis on its own: 800 x 300 gives 640 * 100 / 800 = 80 and 480 * 100 /
// 300 = 160. Equal scales take the smaller: 1024 x 768 gives 62.5 and 62.5, kept as 62. Vertical
// uses 480 / 300 for both, giving 160. A 65000-wide picture would give 0.98 %, which is held at 1.
INSTANTIATE_TEST_SUITE_P(
    EveryMode, PrescaleTest,
    ::testing::Values(PrescaleCase{1, 1024, 768, 100, 100},  // do not scale
                      PrescaleCase{2, 1024, 768, 37, 55},    // manual
                      PrescaleCase{3, 800, 300, 80, 160}, PrescaleCase{3, 320, 200, 200, 240},  // full screen
                      PrescaleCase{4, 1024, 768, 62, 62}, PrescaleCase{4, 800, 300, 80, 80},  // equal scales
                      PrescaleCase{5, 320, 200, 100, 100},
                      PrescaleCase{5, 800, 300, 80, 160},  // only if larger
                      PrescaleCase{6, 320, 200, 100, 100},
                      PrescaleCase{6, 1024, 768, 62, 62},  // equal, if larger
                      PrescaleCase{6, 800, 300, 80, 80}, PrescaleCase{7, 800, 300, 80, 80},  // horizontal
                      PrescaleCase{8, 800, 300, 160, 160},                                   // vertical
                      PrescaleCase{3, 65000, 100, 1, 480}));  // never below 1 %

// A 320-wide picture at 50 % is 160 wide, last column 159; 100 rows at 200 % are 200, last row
// 199. The view and clip limits, set to the whole 640 x 480 screen, shrink to the scaled picture.
TEST_F(ViewGeometryTest, ScaledSizeLimitsTheWindowAndClip) {
    settings.prescale_mode = 2;
    settings.scale_x_percent = 50;
    settings.scale_y_percent = 200;
    image_info.screen_width = 320;
    image_info.screen_height = 100;
    view.view_last_x = view.clip_max_x = 639;
    view.view_last_y = view.clip_max_y = 479;
    compute_scale(640, 480);
    EXPECT_EQ(view.scaled_last_x, 159);
    EXPECT_EQ(view.view_last_x, 159);
    EXPECT_EQ(view.clip_max_x, 159);
    EXPECT_EQ(view.scaled_last_y, 199);
    EXPECT_EQ(view.view_last_y, 199);
}

struct ViewSizeCase {
    uint16_t window_width, window_height, offset_x, offset_y;
    uint16_t view_width, view_height;
};

class ViewSizeTest : public ViewGeometryTest, public ::testing::WithParamInterface<ViewSizeCase> {};

TEST_P(ViewSizeTest, FromTheModeAndTheWindowSettings) {
    const ViewSizeCase& c = GetParam();
    settings.video_mode = entry_of(0x12);  // 640 x 480
    settings.window_width = c.window_width;
    settings.window_height = c.window_height;
    settings.window_offset_x = c.offset_x;
    settings.window_offset_y = c.offset_y;
    compute_view_size();
    EXPECT_EQ(view.view_width, c.view_width);
    EXPECT_EQ(view.view_height, c.view_height);
}

// With a window size of 0, the view is the rest of the mode after the offset: 640 - 100 = 540 and
// 480 - 30 = 450. A given size is kept as it is, and an offset of 700 x 500, which lies beyond the
// mode, leaves 0 x 0.
INSTANTIATE_TEST_SUITE_P(Windows, ViewSizeTest,
                         ::testing::Values(ViewSizeCase{0, 0, 0, 0, 640, 480},
                                           ViewSizeCase{0, 0, 100, 30, 540, 450},
                                           ViewSizeCase{200, 100, 100, 30, 200, 100},
                                           ViewSizeCase{0, 0, 700, 500, 0, 0}));  // offset beyond the mode

}  // namespace
