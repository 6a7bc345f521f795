/*
 * Runs the program once: video start-up and the configuration file, then the command line's
 * options and the video mode, then a slideshow, the named files or the interactive browser. An
 * option error or a mode failure returns exit code 1 before anything is shown.
 */
#include "run/run_program.h"

#include "console/browser.h"
#include "console/console.h"
#include "console/directory_scan.h"
#include "run/file_list.h"
#include "run/slideshow.h"
#include "settings/config_file.h"
#include "settings/options.h"
#include "settings/settings.h"
#include "support/strings.h"
#include "video/detect.h"
#include "video/mode_selection.h"
#include "viewer/image_mode.h"
#include "viewer/timing.h"

char file_specification[90] = "";
uint16_t exit_code = 0;

namespace {
constexpr uint16_t command_line_size = 256;
constexpr uint16_t title_pause_tenths = 6;
}  // namespace

uint16_t run_program(const char* command_line) {
    video_startup();
    read_config_file();

    char line[command_line_size];
    uint16_t length = 0;
    // The command line is copied and cut to 255 characters before its options are applied.
    while (command_line[length] != 0 && length < command_line_size - 1) {
        line[length] = command_line[length];
        ++length;
    }
    line[length] = 0;
    uint16_t error = 0, quit = 0;
    apply_option_line(line, file_specification, error, quit);
    // A quit option returns the exit code as it stands.
    if (quit != 0) return exit_code;
    if (error != 0) {
        exit_code = 1;
        return exit_code;
    }

    uint16_t mode_error = 0;
    video_mode_setup(0, mode_error);
    if (mode_error != 0) {
        exit_code = 1;
        return exit_code;
    }
    complete_browse_path();
    mode_change_pending = 1;

    // The title screen stays for 6 tenths of a second, and only for named files or a slideshow.
    if ((show_named_files != 0 || slideshow_requested != 0) && no_title != 1) {
        begin_text_screen();
        delay_tenths(title_pause_tenths);
    }

    if (slideshow_requested == 1 || show_named_files == 1) {
        uint16_t status = 0;
        // A slideshow is run when both are requested.
        if (slideshow_requested == 1) {
            run_slideshow(file_specification, status);
        } else {
            const char* key_text = "";
            uint16_t key_result = 0;
            show_file_list(key_text, key_result, status, file_specification, 0);
        }
        if (status != 0) exit_code = status;
        // With stay_in_graphics 1, the picture mode is left on at exit.
        if (settings.stay_in_graphics == 1) return exit_code;
        restore_text_mode();
        return exit_code;
    }

    run_browser();
    restore_text_mode();
    return exit_code;
}
