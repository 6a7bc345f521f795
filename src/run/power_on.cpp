#include "run/power_on.h"

#include "console/console.h"
#include "readers/buffered_file.h"
#include "readers/gif_reader.h"
#include "readers/image_info.h"
#include "run/run_program.h"
#include "settings/settings.h"
#include "viewer/dither.h"
#include "viewer/file_type.h"
#include "viewer/image_mode.h"
#include "viewer/row_interface.h"

namespace {

void settings_power_on() { reset_settings(); }

void console_power_on() {
    current_file_name[0] = 0;
    report_errors = 1;
    title_screen_shown = 0;
}

void readers_power_on() {
    if (input_file.is_open) close_input();
    image_info = ImageInfo{};
    save_under_on = 0;
    fills_screen = 0;
    multi_block_file = 0;
    gif_image_number = 0;
}

void viewer_power_on() {
    release_dither_buffers();
    file_type = file_type_gif;
    mode_change_pending = 1;
    may_leave_mode = 1;
    current_graphics_mode = 0;
    last_video_mode = 0;
    image_mode_refused = 0;
    row_x = 0;
    row_y = 0;
    interlace_pass = 0;
    stop_requested = 0;
    image_done = 0;
    preload_pass = 0;
    print_in_progress = 0;
    key_queue[0] = 0;
    progress_cells_shown = 65535;
    view = ViewState{};
}

void run_power_on() {
    file_specification[0] = 0;
    exit_code = 0;
}

}  // namespace

void program_power_on() {
    settings_power_on();
    console_power_on();
    readers_power_on();
    viewer_power_on();
    run_power_on();
}
