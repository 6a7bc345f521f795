#include "console/browser_dialogs.h"

#include "common/machine_fixture.h"
#include "common/typed_keys.h"
#include "pc/display.h"

namespace {

int beeps = 0;

// A machine whose XMS driver is fitted or not; the speaker counts its beeps.
class ScaleDialog : public MachineTest {
  protected:
    void boot_with_xms(uint32_t kilobytes) {
        pc::MachineConfig config;
        config.xms_kilobytes = kilobytes;
        pc::boot(config);
        reset_settings();
        video_startup();
        beeps = 0;
        pc::set_beep_sink([] { ++beeps; });
    }
    void TearDown() override {
        stop_typing();
        pc::set_beep_sink(nullptr);
    }
};

TEST_F(ScaleDialog, ExtendedMemoryWithoutADriverRingsTwiceAndStays) {
    struct Case {
        uint32_t xms_kilobytes;
        const char* keys;
        uint16_t preload_mode;
        int beeps;
    } cases[] = {
        {0, "3{Enter}{Enter}", 2, 2},
        {4096, "3{Enter}{Enter}", 2, 0},
        {0, "2{Enter}{Enter}", 1, 0},
        {0, "1{Enter}{Enter}", 0, 0},
        {0, "4{Enter}0{Enter}{Enter}{Enter}", 1, 0},  // 4 and 0 are refused: the field shows 2 again
    };
    for (const auto& c : cases) {
        boot_with_xms(c.xms_kilobytes);
        type_when_asked(c.keys);
        scale_dialog();
        EXPECT_EQ(settings.preload_mode, c.preload_mode) << c.keys;
        EXPECT_EQ(beeps, c.beeps) << c.xms_kilobytes << " " << c.keys;
        // Row 11 when written; the last answer's line feed has scrolled the screen since.
        EXPECT_EQ(screen_row(10) == "No Extended Memory driver found.", c.beeps == 2) << screen_row(10);
    }
}

}  // namespace
