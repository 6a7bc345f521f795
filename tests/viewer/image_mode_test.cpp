// Entering the picture's display mode and going back to text.
#include "video/bios_services.h"
#include "viewer_fixture.h"

namespace {

class ImageModeTest : public ViewerTest {};

TEST_F(ImageModeTest, EnteringSetsTheModeAndItsDrawing) {
    describe_image(8, 8);
    settings.video_mode = entry_of(0x13);
    enter_image_mode();
    EXPECT_EQ(get_video_mode(), 0x13);
    EXPECT_EQ(current_graphics_mode, 0x13);
    EXPECT_EQ(current_drawing_limits().width_limit, 320);
    EXPECT_EQ(current_drawing_limits().height_limit, 200);
}

TEST_F(ImageModeTest, KeptModeIsNotSetAgain) {
    describe_image(8, 8);
    settings.video_mode = entry_of(0x13);
    enter_image_mode();
    put_row(5, 0, 0, std::vector<uint8_t>{42}.data());
    mode_change_pending = 0;
    may_leave_mode = 0;
    enter_image_mode();
    EXPECT_EQ(screen_row(5, 0, 0), std::vector<uint8_t>{42});  // the screen was not cleared
}

TEST_F(ImageModeTest, RestoringTextWithoutGraphicsOnlySetsTheStartUpMode) {
    restore_text_mode();
    EXPECT_EQ(get_video_mode(), startup_video_mode);
    EXPECT_EQ(current_graphics_mode, 0);
}

TEST_F(ImageModeTest, RestoringTextLeavesGraphics) {
    describe_image(8, 8);
    settings.video_mode = entry_of(0x12);
    enter_image_mode();
    restore_text_mode();
    EXPECT_EQ(get_video_mode(), startup_video_mode);
    EXPECT_EQ(current_graphics_mode, 0);
}

TEST_F(ImageModeTest, GraphicsThatMustStayAreMarkedForANewModeAfterText) {
    describe_image(8, 8);
    settings.video_mode = entry_of(0x12);
    enter_image_mode();
    may_leave_mode = 0;
    mode_change_pending = 0;
    leave_graphics_mode();
    EXPECT_EQ(current_graphics_mode, 0x12);  // kept
    text_mode_message("Cannot open ");
    EXPECT_EQ(get_video_mode(), startup_video_mode);
    EXPECT_EQ(mode_change_pending, 1);
}

TEST_F(ImageModeTest, TextFilesUseTheTextEntry) {
    file_type = file_type_text;
    settings.video_mode = text_mode_entry;
    enter_image_mode();
    EXPECT_EQ(get_video_mode(), startup_video_mode);
    EXPECT_EQ(current_graphics_mode, 0);
}

TEST_F(ImageModeTest, AKeptModeReplacedByTextIsSetAgain) {
    // A message in a list that keeps its mode: the list clears the pending flag again, yet
    // the next picture must not go into the text screen.
    describe_image(8, 8);
    settings.video_mode = entry_of(0x12);
    enter_image_mode();
    may_leave_mode = 0;
    text_mode_message("Cannot open ");
    mode_change_pending = 0;
    enter_image_mode();
    EXPECT_EQ(get_video_mode(), 0x12);
    EXPECT_EQ(current_graphics_mode, 0x12);
}

// The EGA's BIOS on a colour monitor sets every EGA mode but 0Fh; a mode it ignores leaves
// the screen as it was, and nothing is entered.
struct EgaCase {
    uint16_t bios_mode;
    bool set;
};

std::ostream& operator<<(std::ostream& out, const EgaCase& c) {
    return out << "mode " << std::hex << c.bios_mode << (c.set ? " set" : " refused");
}

class EgaModeTest : public ImageModeTest, public ::testing::WithParamInterface<EgaCase> {
  protected:
    void SetUp() override { boot(pc::Adapter::ega); }
};

TEST_P(EgaModeTest, OnlyModesTheBiosSetsAreEntered) {
    const EgaCase& c = GetParam();
    describe_image(8, 8, 16);
    settings.video_mode = entry_of(c.bios_mode);
    ASSERT_NE(settings.video_mode, 0);
    enter_image_mode();
    EXPECT_EQ(image_mode_refused, c.set ? 0 : 1);
    EXPECT_EQ(get_video_mode(), c.set ? c.bios_mode : startup_video_mode);
    EXPECT_EQ(current_graphics_mode, c.set ? c.bios_mode : 0);
    if (!c.set) {
        EXPECT_EQ(mode_change_pending, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(ForcedModes, EgaModeTest,
                         ::testing::Values(EgaCase{0x04, true}, EgaCase{0x0D, true}, EgaCase{0x10, true},
                                           EgaCase{0x0F, false}, EgaCase{0x12, false}, EgaCase{0x13, false}));

TEST_F(ImageModeTest, TheUsersBiosModeIsCheckedToo) {
    describe_image(8, 8);
    VideoMode& bios = video_mode_table[mode_count];
    bios.mode_number = 0x6A;  // a Super VGA mode this VGA's BIOS does not have
    bios.width = 800;
    bios.height = 600;
    bios.colours = 16;
    settings.video_mode = mode_count;
    enter_image_mode();
    EXPECT_EQ(image_mode_refused, 1);
    EXPECT_EQ(current_graphics_mode, 0);
    EXPECT_EQ(get_video_mode(), startup_video_mode);
}

TEST_F(ImageModeTest, NoModeChosenEntersNothing) {
    settings.video_mode = 0;
    enter_image_mode();
    EXPECT_EQ(current_graphics_mode, 0);
    EXPECT_EQ(get_video_mode(), startup_video_mode);
}

}  // namespace
