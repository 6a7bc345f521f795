/*
 * Resets the display to a text mode that matches the start-up mode, leaving any extended mode
 * first. It then draws the two stored title lines and a 79-cell double rule, all in the banner
 * colour.
 */
#include "console/console.h"
#include "run/run_program.h"
#include "settings/settings.h"
#include "video/bios_services.h"
#include "video/video_driver.h"
#include "video/video_mode.h"

uint16_t title_screen_shown = 0;

namespace {
constexpr uint8_t double_rule = 0xCD;  // code page 437 double horizontal line
constexpr uint16_t rule_length = 79;
constexpr uint16_t monochrome_text_mode = 7;
constexpr uint16_t colour_text_mode = 3;
}  // namespace

void begin_text_screen() {
    if (extended_mode_active() != 0) close_extended_mode();
    // Any start-up mode other than 7 gives colour mode 3.
    set_video_mode(startup_video_mode == monochrome_text_mode ? monochrome_text_mode : colour_text_mode);
    print_stored_message(1, settings.banner_colour);
    print_stored_message(3, settings.banner_colour);
    title_screen_shown = 1;
    write_char_attr(double_rule, settings.banner_colour, rule_length);
    write_text("\r\n");
}
