// How the viewer lets go of a picture: the exit keys and the result each gives, the freeze
// key, and the timeout (restarted by every key, never with 43200, and counted across the
// noon and midnight restart of the seconds counter).
#include "viewer_loop_fixture.h"

namespace {

class ViewerExitTest : public ViewerLoopTest {
  protected:
    void SetUp() override {
        ViewerLoopTest::SetUp();
        use_picture();
    }
    void use_picture() {
        make_current(write_file("EXIT.GIF", flat_gif(320, 200, Rgb{90, 90, 90})));
        settings.video_mode = entry_of(0x13);
    }
};

struct ExitCase {
    const char* keys;
    uint16_t result;
};

const ExitCase exit_cases[] = {
    {"{Esc}", key_result_stop},
    {"{Bksp}", key_result_previous},
    {"{PgUp}", key_result_previous},
    {"{PgDn}", key_result_next},
    {"{Enter}", key_result_next},
    {"@{Esc}", key_result_stop},
    {"@x", key_result_next},
    {"@{PgUp}", key_result_previous},
    {"{Right}x{Esc}", key_result_stop},  // other keys do not end the picture
};

class ViewerExitCaseTest : public ViewerExitTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ViewerExitCaseTest, KeyGivesResult) {
    const ExitCase& c = GetParam();
    settings.timeout_seconds = no_time_out_seconds;
    script(c.keys);
    EXPECT_EQ(run_view_file().key_result, c.result);
    EXPECT_TRUE(script_used_up());
    EXPECT_FALSE(input_file.is_open);
}

INSTANTIATE_TEST_SUITE_P(Table, ViewerExitCaseTest, ::testing::ValuesIn(exit_cases));

TEST_F(ViewerExitTest, FreezeOutlastsTheTimeout) {
    settings.timeout_seconds = 2;
    script("@{wait 100}{Esc}");
    Outcome outcome = run_view_file();
    EXPECT_EQ(outcome.key_result, key_result_stop);
    EXPECT_GE(outcome.hundredths, 1000u);
}

TEST_F(ViewerExitTest, TimeoutGoesOnToTheNextPicture) {
    settings.timeout_seconds = 3;
    Outcome outcome = run_view_file();
    EXPECT_EQ(outcome.key_result, key_result_next);
    EXPECT_GE(outcome.hundredths, 300u);
    EXPECT_LT(outcome.hundredths, 450u);
}

TEST_F(ViewerExitTest, TimeoutZeroLeavesAfterATenth) {
    settings.timeout_seconds = 0;
    Outcome outcome = run_view_file();
    EXPECT_EQ(outcome.key_result, key_result_next);
    EXPECT_LT(outcome.hundredths, 50u);
}

TEST_F(ViewerExitTest, EveryKeyRestartsTheTimeout) {
    settings.timeout_seconds = 3;
    // Keys at 2.5 s and 4 s: the picture stays until 3 s after the second one (counted in
    // whole seconds of the clock).
    script("{wait 20}{Right}{wait 10}{Left}");
    Outcome outcome = run_view_file();
    EXPECT_TRUE(script_used_up());
    EXPECT_GE(outcome.hundredths, 650u);
    EXPECT_LT(outcome.hundredths, 800u);
}

TEST_F(ViewerExitTest, NoTimeoutAt43200) {
    settings.timeout_seconds = no_time_out_seconds;
    script("{wait 6000}{Esc}");
    Outcome outcome = run_view_file();
    EXPECT_EQ(outcome.key_result, key_result_stop);
    EXPECT_GE(outcome.hundredths, 60000u);
}

// The seconds counter restarts at noon and midnight; a timeout that runs across the
// restart still lasts its full time.
class ViewerTimeoutWrapTest : public ViewerExitTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(ViewerTimeoutWrapTest, LastsItsFullTime) {
    boot_at(GetParam());
    use_picture();
    settings.timeout_seconds = 10;
    Outcome outcome = run_view_file();
    EXPECT_EQ(outcome.key_result, key_result_next);
    EXPECT_GE(outcome.hundredths, 1000u);
    EXPECT_LT(outcome.hundredths, 1150u);
}

// 11:59:55 and 23:59:55.
INSTANTIATE_TEST_SUITE_P(NoonAndMidnight, ViewerTimeoutWrapTest,
                         ::testing::Values(uint32_t(43195) * 100, uint32_t(86395) * 100));

}  // namespace

namespace {

// A picture whose data end early: the reader's message, a two-second pause, and the viewer
// still waits for a key.
TEST_F(ViewerExitTest, DecodeErrorKeepsTheViewer) {
    GifWriter w;
    w.header(320, 200, {Rgb{0, 0, 0}, Rgb{255, 255, 255}, Rgb{90, 90, 90}, Rgb{1, 2, 3}});
    w.image(0, 0, 320, 200, test_pixels(320, 200, 4));
    w.bytes.resize(w.bytes.size() / 2);
    make_current(write_file("CUT.GIF", w.bytes));
    settings.timeout_seconds = no_time_out_seconds;
    script("{snap shown}{Esc}");
    Outcome outcome = run_view_file();
    EXPECT_EQ(outcome.key_result, key_result_stop);
    EXPECT_GE(outcome.hundredths, 200u);
    EXPECT_FALSE(snap("shown").text_mode);
}

}  // namespace
