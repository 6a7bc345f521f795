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

TEST_F(ImageModeTest, NoModeChosenEntersNothing) {
    settings.video_mode = 0;
    enter_image_mode();
    EXPECT_EQ(current_graphics_mode, 0);
    EXPECT_EQ(get_video_mode(), startup_video_mode);
}

}  // namespace
