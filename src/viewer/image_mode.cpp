#include "viewer/image_mode.h"

#include "console/console.h"
#include "settings/settings.h"
#include "video/bios_services.h"
#include "video/drawing.h"
#include "video/video_driver.h"
#include "video/video_mode.h"
#include "viewer/colour_map.h"
#include "viewer/file_type.h"

uint16_t mode_change_pending = 1;
uint16_t may_leave_mode = 1;
uint16_t current_graphics_mode = 0;
uint16_t last_video_mode = 0;
uint16_t image_mode_refused = 0;

namespace {

constexpr uint16_t hercules_mode = 7;

// A BIOS that does not know a mode ignores the call; asking it back is the only way to
// learn that. Bit 7 (keep display memory) may come back with the number.
bool bios_is_in_mode(uint16_t m) { return (get_video_mode() & 0x7F) == (m & 0x7F); }

}  // namespace

void enter_image_mode() {
    image_mode_refused = 0;
    if (current_graphics_mode != 0) leave_graphics_mode();
    const uint16_t entry = settings.video_mode;
    // No usable mode was found for this picture: there is nothing to enter.
    if (entry == 0 || entry > video_mode_entries) return;
    const bool driver_mode = builtin_mode_count < entry && entry < mode_count;
    const bool user_mode = entry == mode_count;
    const uint16_t m = video_mode_table[entry].mode_number;
    if (file_type == file_type_text) {
        set_video_mode(m);
        return;
    }
    // A kept mode that is no longer on the screen (a message or a refused mode replaced it)
    // has to be set again: otherwise the picture goes into the text screen.
    if (mode_change_pending || current_graphics_mode == 0) {
        if (driver_mode) {
            driver_set_mode(m);
        } else {
            set_video_mode(m);
            if (!bios_is_in_mode(m)) {
                image_mode_refused = 1;
                mode_change_pending = 1;
                return;
            }
            if (!user_mode && m == hercules_mode) hercules_graphics_on(0);
        }
    }
    current_graphics_mode = m;
    select_drawing_mode(driver_mode ? drawing_mode_driver : user_mode ? drawing_mode_bios : m);
    build_colour_mapping();
}

void leave_graphics_mode() {
    if (current_graphics_mode == 0 || !may_leave_mode) return;
    driver_leave_mode(current_graphics_mode);  // nothing when no driver is loaded
    current_graphics_mode = 0;
}

void restore_text_mode() {
    leave_graphics_mode();
    set_video_mode(startup_video_mode);
    // The text screen replaced a graphics mode that had to stay: the next picture must set
    // its mode again rather than draw into the text screen.
    if (current_graphics_mode != 0) {
        current_graphics_mode = 0;
        mode_change_pending = 1;
    }
}

void text_mode_message(const char* text) {
    restore_text_mode();
    write_text(text);
}
