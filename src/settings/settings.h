// Everything the user can set: one program-wide record, filled with its defaults at start-up,
// changed by the option language, the setup menu and the viewer's own keys, and read
// directly by every part of the program.
#pragma once
#include <cstdint>

struct Settings {
    uint16_t beep_at_end = 1;
    uint16_t info_brief = 0;
    uint16_t info_detailed = 0;
    uint16_t invert_image = 0;
    uint16_t show_gif_comments = 1;
    uint16_t overtype_default = 1;
    uint16_t center_image = 1;
    uint16_t stop_at_list_end = 1;
    uint16_t keep_display_mode = 0;
    uint16_t stay_in_graphics = 0;
    uint16_t fixed_palette_256 = 0;
    uint16_t print_keys_disabled = 0;
    uint16_t show_print_progress = 1;
    uint16_t form_feed_after_print = 1;
    // The console colours are set from the display found at start-up (video_startup); until
    // then they hold the colour-adapter defaults so that early text is visible.
    uint8_t general_text_colour = 0x03;
    uint8_t banner_colour = 0x03;
    uint8_t mode_display_colour = 0x4B;
    uint8_t directory_colour = 0x12;
    uint8_t filenumber_colour = 0x17;
    uint16_t sort_order = 1;
    uint16_t list_form = 0;
    uint16_t date_form = 0;
    uint16_t brightness_percent = 100;
    uint16_t contrast_gamma = 100;
    uint16_t video_mode = 0;
    uint16_t prescale_mode = 1;
    uint16_t prescale_mode_max = 8;
    uint16_t scale_x_percent = 100;
    uint16_t scale_y_percent = 100;
    uint16_t timeout_seconds = 20;
    uint16_t zoom_factor_percent = 200;
    uint16_t pan_percent = 12;
    uint16_t print_unit = 0;
    uint16_t window_width = 0;
    uint16_t window_height = 0;
    uint16_t window_offset_x = 0;
    uint16_t window_offset_y = 0;
    uint16_t printer_number = 1;
    uint16_t print_width = 640;
    uint16_t print_height = 400;
    uint16_t print_left_margin = 100;
    uint16_t print_top_margin = 100;
    uint16_t paper_height = 1100;
    uint16_t print_orientation = 0;
    uint16_t display_dither = 2;
    uint16_t print_dither = 3;
    char video_driver_name[90] = "dvesa";
    char browse_path[90] = "";
    char file_directory[90] = "";
    char print_device[90] = "lpt1:";
    uint16_t preload_mode = 1;
    uint16_t image_type = 0;
    uint16_t bios_mode_number = 19;
    uint16_t bios_mode_columns = 320;
    uint16_t bios_mode_rows = 200;
    uint16_t bios_mode_colours = 256;

    bool operator==(const Settings&) const = default;
};

extern Settings settings;

// Image types (`image_type`).
namespace image_type_code {
constexpr uint16_t automatic = 0, gif = 1, tiff = 2, pcx = 3, text = 4;
}

constexpr uint16_t no_time_out_seconds = 43200;

// Run flags of the command line and of slideshow lines (16-bit, 0 or 1 unless noted).
extern uint16_t slideshow_requested;  // file_specification names a slideshow script
extern uint16_t show_named_files;     // show the files named in the rest of the line; cleared per line
extern uint16_t no_title;             // no title screen before a list or slideshow
extern uint16_t message_position;     // 0 none, n: the line's text is a message at keypad position n - 1
extern uint16_t print_named_text;     // print the line's text instead of showing files
extern uint16_t print_listed_files;   // print every listed file

// Puts the record, the run flags and the programmable keys back to their start-up state
// (tests, and a fresh run in the same process).
void reset_settings();
