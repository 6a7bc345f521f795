// The mode setup (table rebuild, the mode screen, the user's BIOS entry, the check of
// video_mode) and the automatic choice of a mode for each picture.
#include "video/mode_selection.h"

#include <cstring>

#include "console/console.h"
#include "console/number_text.h"
#include "settings/settings.h"
#include "video/detect.h"
#include "video/mode_screen.h"
#include "video/video_mode.h"

namespace {

void set_family(VideoMode& entry, const char* family) {
    std::memset(entry.family, 0, sizeof entry.family);
    std::strncpy(entry.family, family, sizeof entry.family - 1);
}

uint32_t area(const VideoMode& m) { return uint32_t(m.width) * m.height; }

}  // namespace

void video_mode_setup(uint16_t show_screen, uint16_t& error_flag) {
    error_flag = 0;
    build_mode_table();
    if (show_screen == 1) run_mode_screen();

    VideoMode& bios = video_mode_table[mode_count];
    bios.mode_number = settings.bios_mode_number;
    bios.width = settings.bios_mode_columns;
    bios.height = settings.bios_mode_rows;
    bios.colours = settings.bios_mode_colours;
    bios.palette_kind = 0;
    set_family(bios, "BIOS");
    bios.detected = 0;

    if (settings.video_mode > mode_count) {
        error_flag = 1;
        write_text("-m");
        write_number_text(settings.video_mode);
        write_text(": should be ");
        write_number_text(mode_count);
        write_text(" or less\r\n");
        pause_two_seconds();
    }

    VideoMode& text = video_mode_table[text_mode_entry];
    text.mode_number = startup_video_mode;
    text.width = 80;
    text.height = 24;
    text.colours = 1;
    text.palette_kind = 0;
    set_family(text, "TEXT");
}

void choose_mode_automatically(uint16_t screen_width, uint16_t screen_height, uint16_t colour_count) {
    bool candidate[video_mode_entries + 1] = {};
    const uint16_t last = mode_count < video_mode_entries ? mode_count : uint16_t(video_mode_entries - 1);

    uint16_t colour_target = 0;
    for (uint16_t n = 1; n <= last; ++n) {
        const VideoMode& m = video_mode_table[n];
        candidate[n] = (m.detected == 1 || m.mode_user_choice == mode_enabled) && m.mode_user_choice != mode_disabled;
        if (candidate[n] && m.colours > colour_target) colour_target = m.colours;
    }
    if (colour_count < colour_target) colour_target = colour_count;

    bool any_fits = false;
    for (uint16_t n = 1; n <= last; ++n) {
        const VideoMode& m = video_mode_table[n];
        if (candidate[n] && m.colours < colour_target) candidate[n] = false;
        if (candidate[n] && m.width >= screen_width && m.height >= screen_height) any_fits = true;
    }

    uint32_t area_target = 0;
    for (uint16_t n = 1; n <= last; ++n) {
        const VideoMode& m = video_mode_table[n];
        if (any_fits && candidate[n] && !(m.width >= screen_width && m.height >= screen_height)) candidate[n] = false;
        if (candidate[n] && area(m) > area_target) area_target = area(m);
    }
    const uint32_t picture_area = uint32_t(screen_width) * screen_height;
    if (any_fits && picture_area < area_target) area_target = picture_area;

    uint16_t selection = 0;
    for (uint16_t n = 1; n <= last; ++n) {
        const VideoMode& m = video_mode_table[n];
        if (!candidate[n] || area(m) < area_target) continue;
        if (selection == 0) {
            selection = n;
            continue;
        }
        const VideoMode& s = video_mode_table[selection];
        // At equal size a later entry wins over a 16-colour one (mode 13h over 0Dh), and,
        // for a picture of more than two colours, over a CGA four-colour one, whose fixed
        // colours cannot show the picture's own (two-colour pictures are shown in black and
        // white there, as on the two-colour modes).
        const bool fixed_four = s.colours == 4 && colour_count > 2;
        if (area(m) < area(s) || (area(m) == area(s) && (s.colours == 16 || fixed_four))) selection = n;
    }
    if (selection != 0) settings.video_mode = selection;
}
