/*
 * Sets the program's shared state back to its start-up values, so the program can run again in the
 * same process. program_power_on calls one reset per area in a fixed order: settings, console,
 * readers, the viewer with its colour tables, the video mode table, printing, then the run state.
 * Where an area holds resources (the input file, preloaded images, TIFF strips, dither buffers,
 * open streams), its reset releases them before clearing the variables that describe them.
 */
#include "run/power_on.h"

#include <cstring>

#include "console/browser_state.h"
#include "console/console.h"
#include "console/directory_scan.h"
#include "print/band_state.h"
#include "print/postscript_output.h"
#include "print/print_channel.h"
#include "readers/buffered_file.h"
#include "readers/gif_blocks.h"
#include "readers/gif_reader.h"
#include "readers/image_info.h"
#include "readers/lzw_decoder.h"
#include "readers/pcx_reader.h"
#include "readers/preload_store.h"
#include "readers/text_reader.h"
#include "readers/tiff_reader.h"
#include "run/line_files.h"
#include "run/run_program.h"
#include "run/slideshow.h"
#include "settings/settings.h"
#include "video/video_mode.h"
#include "viewer/colour_map.h"
#include "viewer/dither.h"
#include "viewer/file_type.h"
#include "viewer/image_loading.h"
#include "viewer/image_mode.h"
#include "viewer/row_interface.h"
#include "viewer/viewer_loop_state.h"

namespace {

void settings_power_on() { reset_settings(); }

void console_power_on() {
    current_file_name[0] = 0;
    report_errors = 1;
    title_screen_shown = 0;
    field_origin_row = field_origin_column = 0;
    current_file_date = current_file_time = 0;
    current_file_size = 0;
    search_error = 0;
    std::memset(browse_entries, 0, sizeof browse_entries);
    std::memset(browse_order, 0, sizeof browse_order);
    sorted_count = total_count = 0;
    // Browser positions count from 1, and a page is 4 columns of browser_rows entries each.
    page_top = cursor_row = cursor_column = 1;
    page_columns = 4;
    page_size = 4 * browser_rows;
    std::memset(selection, 0, sizeof selection);
    next_tag_slot = 1;
}

void gif_power_on() {
    save_under_on = 0;
    fills_screen = 0;
    multi_block_file = 0;
    gif_image_number = 0;
    gif_failed = 0;
    gif_interlace_seen = 0;
    gif_global_palette = Palette{};
    // Bit counts start at 1, not 0.
    global_bits = image_bits = colour_resolution = 1;
    first_block_pos = 0;
    std::memset(comment_positions, 0, sizeof comment_positions);
    comment_count = 0;
    disposal_method = user_input_flag = delay_hundredths = 0;
    gif_show_info = gif_no_pause = 0;
    block_left = 0;
    lzw_met_terminator = 0;
}

void tiff_power_on() {
    // The strips are released while their fields still hold the old values; the fields are reset
    // after.
    tiff_release_strips();
    tiff_bits_per_sample = tiff_compression = tiff_photometric = tiff_thresholding = tiff_fill_order = 1;
    tiff_t4_options = 0;
    tiff_strip_count = 1;
    // All ones is the TIFF default for rows per strip: the whole image in one strip.
    tiff_rows_per_strip = 0xFFFFFFFF;
    tiff_orientation = tiff_samples_per_pixel = tiff_planar_config = 1;
    tiff_min_value = 0;
    tiff_max_value = 1;
    tiff_image_count = tiff_image_index = tiff_current_tag = 0;
}

void pcx_and_text_power_on() {
    pcx_version = pcx_bits = pcx_planes = 0;
    pcx_bytes_per_line = pcx_palette_info = 0;
    pcx_xmin = pcx_ymin = pcx_xmax = pcx_ymax = 0;
    pcx_data_pos = 0;
    text_column = 0;
    text_start_pos = text_file_size = 0;
    std::memset(line_index, 0, sizeof line_index);
    text_index_count = 0;
    text_line_ended = 0;
}

void readers_power_on() {
    // The input file is closed only when it is open; image info and the preload store are then
    // cleared before the per-format resets.
    if (input_file.is_open) close_input();
    image_info = ImageInfo{};
    preload_release_all();
    gif_power_on();
    tiff_power_on();
    pcx_and_text_power_on();
}

void colours_power_on() {
    std::memset(colour_map, 0, sizeof colour_map);
    std::memset(display_palette, 0, sizeof display_palette);
    std::memset(grey_level, 0, sizeof grey_level);
    average_grey = 0;
    contrast_index = 0;
    display_pixel_bits = 8;
    std::memset(ega_palette_registers, 0, sizeof ega_palette_registers);
    std::memset(dac_table, 0, sizeof dac_table);
    dither_active = dither_started = 0;
    dither_kind = 2;
    cell_width = cell_height = 2;
    std::memset(threshold_matrix, 0, sizeof threshold_matrix);
    band_row = 0;
}

void viewer_power_on() {
    // The dither buffers are given back before any viewer field is cleared.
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
    std::memset(row_buffer, 0, sizeof row_buffer);
    list_pattern[0] = 0;
    list_search_error = 1;
    saved_view_settings = SavedViewSettings{};
    reset_scale_x = reset_scale_y = 100;
    picture_decode_error = 0;
    // The colour tables are reset as part of the viewer's state.
    colours_power_on();
}

void video_table_power_on() {
    // Each table entry is replaced with a default VideoMode, and both mode counts go to zero.
    for (VideoMode& entry : video_mode_table) entry = VideoMode{};
    mode_count = builtin_mode_count = 0;
    startup_video_mode = 0;
    display_code = 0;
}

void print_power_on() {
    band_state = BandState{};
    print_channel = PrintChannel{};
    ps_parameters[0] = 0;
    ps_bits_per_sample = 1;
}

void run_power_on() {
    file_specification[0] = 0;
    exit_code = 0;
    // The script and configuration streams are closed through their wrappers, which also clear
    // their pointers. The print stream is closed directly, and all three pointers are cleared
    // afterwards.
    close_script_file();
    close_config_file();
    if (print_stream != nullptr) close_line_stream(print_stream);
    config_stream = print_stream = script_stream = nullptr;
    script_line_number = 0;
    last_show_line = 0;
    start_at_last = 0;
}

}  // namespace

// Settings are reset first and the run state, with its open streams, last.
void program_power_on() {
    settings_power_on();
    console_power_on();
    readers_power_on();
    viewer_power_on();
    video_table_power_on();
    print_power_on();
    run_power_on();
}
