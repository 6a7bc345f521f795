// Viewing a picture larger than the screen: the window on it moves with the pan keys and
// jumps to the corners, and the screen shows exactly that part of the picture, whether the
// screen was scrolled (single-image file) or the whole window decoded again (a file with
// extension blocks).
#include "viewer_loop_fixture.h"

namespace {

class ViewerPanTest : public ViewerLoopTest {
  protected:
    void SetUp() override {
        ViewerLoopTest::SetUp();
        picture_ = TestPicture::ramp(640, 400);
    }

    // Shows the picture in mode 13h (320 x 200) without scaling.
    ViewerLoopTest::Outcome view(const std::string& keys, const std::string& comment = {}) {
        make_current(write_file("PAN.GIF", picture_.gif(comment)));
        settings.video_mode = entry_of(0x13);
        script(keys);
        return run_view_file();
    }

    // The screen shows the picture from (pan_x, pan_y) on.
    void expect_window(const std::string& name, int pan_x, int pan_y) {
        const Snap& s = snap(name);
        ASSERT_EQ(s.frame.width, 320) << name;
        ASSERT_EQ(s.frame.height, 200) << name;
        EXPECT_EQ(s.pan_x, pan_x) << name;
        EXPECT_EQ(s.pan_y, pan_y) << name;
        std::string where;
        EXPECT_EQ(differences(
                      s.frame, [&](int x, int y) { return picture_.colour(pan_x + x, pan_y + y); }, where),
                  0u)
            << name << " " << where;
    }

    TestPicture picture_;
};

TEST_F(ViewerPanTest, CornersThenEscape) {
    Outcome outcome = view(
        "{snap start}{Ctrl-PgDn}{snap bottom_right}{Ctrl-End}{snap bottom_left}"
        "{Ctrl-PgUp}{snap top_right}{Ctrl-Home}{snap top_left}{Esc}");
    EXPECT_EQ(outcome.key_result, key_result_stop);
    EXPECT_TRUE(script_used_up());
    expect_window("start", 0, 0);
    expect_window("bottom_right", 320, 200);
    expect_window("bottom_left", 0, 200);
    expect_window("top_right", 320, 0);
    expect_window("top_left", 0, 0);
}

struct PanCase {
    const char* keys;
    int pan_x, pan_y;
};

// pan_percent 12: a normal step is an eighth of the window, 40 x 25 pixels.
const PanCase pan_cases[] = {
    {"{Right}", 40, 0},
    {"[{Right}{Right}{Right}]", 120, 0},  // held down: the repeats make one step of three
    {"{Right}{Right}{Right}", 120, 0},
    {"{Down}", 0, 25},
    {"[{Down}{Down}]{Up}", 0, 25},
    {"{Ctrl-Right}", 319, 0},
    {"{Ctrl-Right}{Ctrl-Right}", 320, 0},  // stops at the picture's edge
    {"{Ctrl-Down}{Ctrl-Down}{Ctrl-Up}", 0, 1},
    {"{Alt-R}{Alt-R}{Alt-D}", 2, 1},
    {"[{Alt-R}{Alt-R}{Alt-R}]{Alt-L}", 2, 0},
    {"{Ctrl-PgDn}{Left}{Up}", 280, 175},
    {"{Right}{Left}{Left}", 0, 0},  // nothing left of the picture
    {"{Up}{Ctrl-Home}", 0, 0},
};

class ViewerPanCaseTest : public ViewerPanTest,
                          public ::testing::WithParamInterface<std::tuple<PanCase, bool>> {};

TEST_P(ViewerPanCaseTest, ShowsTheWindowAtItsPan) {
    const auto& [c, with_extension] = GetParam();
    // The comment is shown when the picture is left, until Enter.
    if (with_extension)
        view(std::string(c.keys) + "{snap end}{Esc}{Enter}", "a comment makes it a multi-block file");
    else
        view(std::string(c.keys) + "{snap end}{Esc}");
    EXPECT_TRUE(script_used_up());
    expect_window("end", c.pan_x, c.pan_y);
}

INSTANTIATE_TEST_SUITE_P(ScrolledAndRedrawn, ViewerPanCaseTest,
                         ::testing::Combine(::testing::ValuesIn(pan_cases), ::testing::Bool()));

TEST_F(ViewerPanTest, PanPercentSetsTheStep) {
    settings.pan_percent = 50;  // a step of half the window
    view("{Right}{Down}{snap end}{Esc}");
    expect_window("end", 160, 100);
}

}  // namespace
