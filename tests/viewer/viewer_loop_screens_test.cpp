// What the viewer writes besides the picture: the help screen, the information line, the
// display mode description, and the message when no display mode can show a picture;
// and the settings a picture changes, put back when it is left.
#include <set>

#include "viewer_loop_fixture.h"

namespace {

const Rgb grey{128, 128, 128};

class ViewerScreensTest : public ViewerLoopTest {
  protected:
    void SetUp() override {
        ViewerLoopTest::SetUp();
        name_ = write_file("INFO.GIF", flat_gif(320, 200, grey));
        make_current(name_);
        settings.video_mode = entry_of(0x13);
    }
    std::string name_;
};

TEST_F(ViewerScreensTest, HelpScreenThenThePictureAgain) {
    script("h{snap help}{Enter}{snap after}{Esc}");
    EXPECT_EQ(run_view_file().key_result, key_result_stop);
    const Snap& help = snap("help");
    ASSERT_TRUE(help.text_mode);
    EXPECT_EQ(help.text,
              "Some keys apply only to graphics images\n"
              "\n"
              "PgDn,PgUp = next/previous file\n"
              "+,- = zoom in/out\n"
              "arrows = normal pan\n"
              "ctrl-arrows = coarse pan\n"
              "ctrl-Home/End/PgUp/PgDn = pan to corners\n"
              "alt-u,d,r,l = fine pan\n"
              "a,ctrl-a = autoscale/reset scale\n"
              "alt-p = Print entire image\n"
              "alt-s = Print screen\n"
              "b,B,ctrl-b = brightness hi/lo/reset\n"
              "g,G,ctrl-g = contrast lo/hi/reset\n"
              "i = invert\n"
              "f = dither cycle\n"
              "@ = freeze image\n"
              "insert = image info\n"
              "del = redraw\n"
              "esc = abort\n"
              "\n"
              "Press Enter to Continue");
    const Snap& after = snap("after");
    ASSERT_FALSE(after.text_mode);
    std::string where;
    EXPECT_EQ(differences(
                  after.frame, [](int, int) { return rgb_of(grey); }, where),
              0u)
        << where;
}

// The information line: the name and the size, in the bottom rows of the screen.
TEST_F(ViewerScreensTest, InsertShowsTheInformationLine) {
    script("{Ins}{snap info}{Del}{snap redrawn}{Esc}");
    run_view_file();
    auto marked_rows = [](const Snap& s) {
        std::set<int> rows;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (pixel_at(s.frame, x, y) != rgb_of(grey)) rows.insert(y);
        return rows;
    };
    // 8 x 8 cells on a 320 x 200 screen: one line of text in rows 192 to 199.
    std::set<int> rows = marked_rows(snap("info"));
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(*rows.begin(), 192);
    // Del draws the picture again over it.
    EXPECT_TRUE(marked_rows(snap("redrawn")).empty());
}

TEST_F(ViewerScreensTest, InformationLineText) {
    // The same line on a text file goes below the text window.
    make_current(write_file("INFO.TXT", {'a', 'b', '\r', '\n'}));
    script("{Ins}{snap info}{Esc}");
    run_view_file();
    const Snap& s = snap("info");
    ASSERT_TRUE(s.text_mode);
    EXPECT_NE(s.text.find(dos_name("INFO.TXT") + " 2x1x"), std::string::npos) << s.text;
}

TEST_F(ViewerScreensTest, DetailedInformationNamesTheDisplayMode) {
    settings.info_detailed = 1;
    script("{snap mode}{Enter}{Enter}{Esc}");
    run_view_file();
    const Snap& s = snap("mode");
    ASSERT_TRUE(s.text_mode);
    const VideoMode& m = video_mode_table[entry_of(0x13)];
    EXPECT_NE(s.text.find("Display Mode : " + std::string(m.family) + " 320x200x256"), std::string::npos)
        << s.text;
}

TEST_F(ViewerScreensTest, NoUsableModeSkipsThePicture) {
    settings.video_mode = 0;
    for (uint16_t n = 1; n <= mode_count; ++n) video_mode_table[n].mode_user_choice = mode_disabled;
    script("{snap message}");
    Outcome outcome = run_view_file();
    EXPECT_EQ(outcome.key_result, key_result_next);
    EXPECT_EQ(current_graphics_mode, 0);
    const Snap& s = snap("message");
    ASSERT_TRUE(s.text_mode);
    EXPECT_NE(s.text.find("No usable display mode for " + name_), std::string::npos) << s.text;
    EXPECT_EQ(settings.video_mode, 0);
}

TEST_F(ViewerScreensTest, EscapeDuringTheNoModeMessageStopsTheList) {
    settings.video_mode = 0;
    for (uint16_t n = 1; n <= mode_count; ++n) video_mode_table[n].mode_user_choice = mode_disabled;
    script("{Esc}");
    EXPECT_EQ(run_view_file().key_result, key_result_stop);
}

// A mode the BIOS does not set: forced (the user's BIOS entry with a Super VGA number this
// VGA lacks) or chosen (the AT&T mode, marked enabled while everything else is disabled).
// The picture is skipped with a message naming the entry, and the choice is not kept.
class RefusedModeTest : public ViewerScreensTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ViewerScreensTest::SetUp();
        if (GetParam()) {
            VideoMode& bios = video_mode_table[mode_count];
            bios.mode_number = 0x6A;
            bios.width = 800;
            bios.height = 600;
            bios.colours = 16;
            settings.video_mode = mode_count;
            refused_ = mode_count;
        } else {
            for (uint16_t n = 1; n <= mode_count; ++n) video_mode_table[n].mode_user_choice = mode_disabled;
            refused_ = entry_of(0x40);
            video_mode_table[refused_].mode_user_choice = mode_enabled;
            settings.video_mode = 0;
        }
        may_leave_mode = 0;  // an automatic choice that worked would be kept
    }
    uint16_t refused_ = 0;
};

TEST_P(RefusedModeTest, ThePictureIsSkippedWithAMessage) {
    const uint16_t users = settings.video_mode;
    script("{snap message}");
    EXPECT_EQ(run_view_file().key_result, key_result_next);
    EXPECT_EQ(current_graphics_mode, 0);
    const Snap& s = snap("message");
    ASSERT_TRUE(s.text_mode);
    EXPECT_NE(s.text.find("Display mode " + std::to_string(refused_) + " not available for " + name_),
              std::string::npos)
        << s.text;
    EXPECT_EQ(settings.video_mode, users);
    EXPECT_EQ(mode_change_pending, 1);
}

TEST_P(RefusedModeTest, EscapeDuringTheMessageStopsTheList) {
    script("{Esc}");
    EXPECT_EQ(run_view_file().key_result, key_result_stop);
}

INSTANTIATE_TEST_SUITE_P(ForcedOrChosen, RefusedModeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Forced" : "Chosen");
                         });

// Everything the keys changed is the user's again after the picture, except the dither;
// an automatically chosen mode is given up when the mode may be left, kept otherwise.
class ViewerSettingsBackTest : public ViewerScreensTest, public ::testing::WithParamInterface<uint16_t> {};

TEST_P(ViewerSettingsBackTest, PutBackOnLeaving) {
    const uint16_t may_leave = GetParam();
    make_current(write_file("BIG.GIF", TestPicture::ramp(640, 400).gif()));
    settings.video_mode = 0;
    settings.window_offset_x = 8;
    may_leave_mode = may_leave;
    script("b+{Right}Gif{Esc}");
    run_view_file();
    EXPECT_NE(last_video_mode, 0);
    EXPECT_EQ(settings.video_mode, may_leave ? 0 : last_video_mode);
    EXPECT_EQ(settings.prescale_mode, 1);
    EXPECT_EQ(settings.scale_x_percent, 100);
    EXPECT_EQ(settings.scale_y_percent, 100);
    EXPECT_EQ(settings.brightness_percent, 100);
    EXPECT_EQ(settings.contrast_gamma, 100);
    EXPECT_EQ(settings.invert_image, 0);
    EXPECT_EQ(settings.window_offset_x, 8);
    EXPECT_EQ(settings.window_offset_y, 0);
    EXPECT_EQ(settings.display_dither, 3);
}

INSTANTIATE_TEST_SUITE_P(MayLeaveMode, ViewerSettingsBackTest, ::testing::Values(0, 1));

}  // namespace

namespace {

int beeps = 0;
void count_beep() { ++beeps; }

class ViewerBeepTest : public ViewerScreensTest {
  protected:
    void SetUp() override {
        ViewerScreensTest::SetUp();
        beeps = 0;
        pc::set_beep_sink(count_beep);
    }
    void TearDown() override {
        pc::set_beep_sink(nullptr);
        ViewerScreensTest::TearDown();
    }
};

TEST_F(ViewerBeepTest, BeepAfterEachDrawing) {
    script("{Del}{Esc}");
    run_view_file();
    EXPECT_EQ(beeps, 2);
}

TEST_F(ViewerBeepTest, NoBeepWhenSwitchedOff) {
    settings.beep_at_end = 0;
    script("{Del}{Esc}");
    run_view_file();
    EXPECT_EQ(beeps, 0);
}

// A GIF whose image leaves the right part of its logical screen bare: after a jump, the
// bare part shows the background colour, not what the screen held before.
TEST_F(ViewerScreensTest, BackgroundBesideASmallerImage) {
    const Rgb background{0, 0, 160};
    GifWriter w;
    w.header(640, 400, {Rgb{200, 200, 200}, Rgb{255, 255, 255}, background, Rgb{0, 0, 0}}, 2);
    w.image(0, 0, 600, 400, std::vector<uint8_t>(600 * 400, 0));
    w.trailer();
    make_current(write_file("BARE.GIF", w.bytes));
    script("{Ctrl-PgDn}{snap corner}{Esc}");
    run_view_file();
    std::string where;
    EXPECT_EQ(differences(
                  snap("corner").frame,
                  [&](int x, int) { return x + 320 < 600 ? 0xC8C8C8u : rgb_of(background); }, where),
              0u)
        << where;
}

}  // namespace
