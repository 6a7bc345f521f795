// Zooming a picture in and out, autoscale and the reset of the scale: the scales the keys
// give, the part of the picture the screen then shows around the zoom centre, and the
// user's scale settings back after the picture.
#include "viewer_loop_fixture.h"

namespace {

class ViewerZoomTest : public ViewerLoopTest {
  protected:
    void SetUp() override {
        ViewerLoopTest::SetUp();
        picture_ = TestPicture::ramp(640, 400);
        make_current(write_file("ZOOM.GIF", picture_.gif()));
        settings.video_mode = entry_of(0x13);
    }

    // The screen shows the picture point-sampled: screen pixel (x, y) is picture pixel
    // source(x, y); pixels outside `box` (left, top, right, bottom) show the background.
    void expect_screen(const std::string& name, const std::function<std::pair<int, int>(int, int)>& source,
                       int left = 0, int top = 0, int right = 320, int bottom = 200) {
        const Snap& s = snap(name);
        std::string where;
        const uint32_t background = picture_.colour(0, 0);
        EXPECT_EQ(differences(
                      s.frame,
                      [&](int x, int y) {
                          if (x < left || y < top || x >= right || y >= bottom) return background;
                          auto [sx, sy] = source(x - left, y - top);
                          return picture_.colour(sx, sy);
                      },
                      where),
                  0u)
            << name << " " << where;
    }

    TestPicture picture_;
};

TEST_F(ViewerZoomTest, InAndOutAroundTheCentre) {
    script("{snap at100}+{snap at200}-{snap back}-{snap at50}-{snap at25}+{snap again50}{Esc}");
    Outcome outcome = run_view_file();
    EXPECT_EQ(outcome.key_result, key_result_stop);

    expect_screen("at100", [](int x, int y) { return std::pair{x, y}; });
    // 200 %: the window's centre (160, 100) becomes (320, 200) and stays in the centre.
    EXPECT_EQ(snap("at200").scale_x, 200);
    EXPECT_EQ(snap("at200").pan_x, 160);
    EXPECT_EQ(snap("at200").pan_y, 100);
    expect_screen("at200", [](int x, int y) { return std::pair{(160 + x) / 2, (100 + y) / 2}; });
    expect_screen("back", [](int x, int y) { return std::pair{x, y}; });
    // 50 %: every second column; of each pair of rows the second.
    EXPECT_EQ(snap("at50").scale_y, 50);
    expect_screen("at50", [](int x, int y) { return std::pair{2 * x, 2 * y + 1}; });
    // 25 %: 160 x 100, centred in a cleared screen.
    EXPECT_EQ(snap("at25").scale_x, 25);
    expect_screen(
        "at25",
        [](int x, int y) {
            return std::pair{4 * x, 4 * y + 3};
        },
        81, 51, 81 + 160, 51 + 100);
    expect_screen("again50", [](int x, int y) { return std::pair{2 * x, 2 * y + 1}; });

    // The scales are the user's again.
    EXPECT_EQ(settings.scale_x_percent, 100);
    EXPECT_EQ(settings.scale_y_percent, 100);
    EXPECT_EQ(settings.prescale_mode, 1);
}

TEST_F(ViewerZoomTest, AutoscaleThenReset) {
    script("{Right}a{snap auto}{Ctrl-A}{snap reset}{Esc}");
    run_view_file();
    EXPECT_EQ(snap("auto").scale_x, 50);
    EXPECT_EQ(snap("auto").scale_y, 50);
    expect_screen("auto", [](int x, int y) { return std::pair{2 * x, 2 * y + 1}; });
    EXPECT_EQ(snap("reset").scale_x, 100);
    EXPECT_EQ(snap("reset").pan_x, 0);
    expect_screen("reset", [](int x, int y) { return std::pair{x, y}; });
}

struct ScaleCase {
    uint16_t zoom_factor;
    uint16_t scale;
    const char* key;
    uint16_t expected;
};

const ScaleCase scale_cases[] = {
    {101, 50, "+", 51},   // 50 x 101 / 100 = 50: the scale still grows by 1
    {200, 50, "+", 100},  //
    {300, 300, "-", 100}, {200, 2, "-", 1}, {200, 1, "-", 1},  // below 1 nothing happens
    {400, 2, "-", 2},                                          // 2 x 100 / 400 = 0: refused
    {400, 300, "-", 75},
};

class ViewerScaleCaseTest : public ViewerZoomTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ViewerScaleCaseTest, ZoomStepsTheScale) {
    const ScaleCase& c = GetParam();
    settings.zoom_factor_percent = c.zoom_factor;
    settings.prescale_mode = 2;
    settings.scale_x_percent = c.scale;
    settings.scale_y_percent = c.scale;
    script(std::string(c.key) + "{snap after}{Esc}");
    run_view_file();
    EXPECT_EQ(snap("after").scale_x, c.expected);
    EXPECT_EQ(snap("after").scale_y, c.expected);
    EXPECT_EQ(settings.scale_x_percent, c.scale);
}

INSTANTIATE_TEST_SUITE_P(Table, ViewerScaleCaseTest, ::testing::ValuesIn(scale_cases));

TEST_F(ViewerZoomTest, NoZoomForTextFiles) {
    make_current(write_file("NOTE.TXT", {'h', 'e', 'l', 'l', 'o', '\r', '\n'}));
    script("+{snap after}{Esc}");
    run_view_file();
    EXPECT_EQ(snap("after").scale_x, 100);
    EXPECT_TRUE(snap("after").text_mode);
}

}  // namespace
