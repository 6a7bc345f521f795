// The viewer of one image. It chooses and enters the display mode, draws the picture, then
// polls the keyboard every tenth of a second and acts on each key until an exit key, a
// programmed key or the timeout sends it on. Keys typed while the picture was decoding
// wait in key_queue and are worked off first. The display settings the keys change are
// the user's again when the viewer leaves.
#include "viewer/viewer_loop.h"

#include <cstring>

#include "console/console.h"
#include "console/number_text.h"
#include "print/print_image.h"
#include "readers/buffered_file.h"
#include "readers/gif_reader.h"
#include "readers/image_info.h"
#include "settings/programmable_keys.h"
#include "settings/settings.h"
#include "support/dos_services.h"
#include "support/key_codes.h"
#include "video/mode_selection.h"
#include "video/video_mode.h"
#include "viewer/file_type.h"
#include "viewer/graphics_text.h"
#include "viewer/image_mode.h"
#include "viewer/row_interface.h"
#include "viewer/timing.h"
#include "viewer/view_geometry.h"
#include "viewer/viewer_loop_state.h"

namespace {

constexpr uint16_t prescale_manual = 2;
constexpr uint16_t seconds_per_half_day = 43200;

constexpr uint8_t ctrl_a = 0x01;
constexpr uint8_t ctrl_b = 0x02;
constexpr uint8_t ctrl_g = 0x07;
// Alt-letters follow the keyboard rows: Q W E R T Y U I O P, then A S D F G H J K L.
constexpr uint8_t alt_r = key::alt_q + 3;
constexpr uint8_t alt_u = key::alt_q + 6;
constexpr uint8_t alt_d = key::alt_a + 2;
constexpr uint8_t alt_h = key::alt_a + 5;
constexpr uint8_t alt_l = key::alt_a + 8;

enum class PanKind { none, normal, coarse, fine };

PanKind pan_kind(uint8_t k) {
    switch (k) {
        case key::up:
        case key::down:
        case key::left:
        case key::right:
            return PanKind::normal;
        case key::ctrl_up:
        case key::ctrl_down:
        case key::ctrl_left:
        case key::ctrl_right:
            return PanKind::coarse;
        case alt_u:
        case alt_d:
        case alt_r:
        case alt_l:
            return PanKind::fine;
        default:
            return PanKind::none;
    }
}

bool is_exit_key(uint8_t k) {
    return k == key::enter || k == key::backspace || k == key::esc || k == '@' || k == key::pgdn ||
           k == key::pgup;
}

void queue_key(uint8_t k) {
    const size_t length = std::strlen(reinterpret_cast<const char*>(key_queue));
    if (length < key_queue_capacity) {
        key_queue[length] = k;
        key_queue[length + 1] = 0;
    }
}

uint8_t take_key() {
    const uint8_t k = key_queue[0];
    if (k != 0) std::memmove(key_queue, key_queue + 1, key_queue_capacity);
    return k;
}

// Everything typed since the last look. After a pan key the viewer waits a moment, so that
// the keyboard's auto-repeat can add further presses, which then make one larger step.
void read_waiting_keys() {
    while (key_waiting()) {
        uint8_t k = read_raw_key();
        if (programmed_action(k) == key_action_translate) k = translate_programmed_key(k);
        queue_key(k);
        if (pan_kind(k) != PanKind::none && !viewing_text_file()) delay_tenths(1);
    }
}

// A programmed key either stands for another key (returned in its place) or ends the
// picture with its own action kind and text (true).
bool programmed_exit(uint8_t& k, uint16_t& key_result, const char*& key_text) {
    const uint16_t action = programmed_action(k);
    if (action == 0) return false;
    // Keys queued while decoding are stored as typed, so their translation is made here.
    if (action == key_action_translate) {
        k = translate_programmed_key(k);
        return false;
    }
    key_result = action;
    key_text = programmed_text(k);
    return true;
}

uint16_t add_saturated(uint16_t a, uint16_t b) {
    const uint32_t sum = uint32_t(a) + b;
    return sum > 0xFFFF ? 0xFFFF : uint16_t(sum);
}

void pan_steps(uint8_t k, uint16_t& step_x, uint16_t& step_y) {
    uint16_t base_x = 1, base_y = 1;
    switch (pan_kind(k)) {
        case PanKind::normal: {
            uint16_t d = settings.pan_percent ? uint16_t(100 / settings.pan_percent) : 1;
            if (d == 0) d = 1;  // above 100 % a step is the whole window
            base_x = uint16_t(view.view_width / d);
            base_y = uint16_t(view.view_height / d);
            break;
        }
        case PanKind::coarse:
            base_x = view.view_width ? uint16_t(view.view_width - 1) : 0;
            base_y = view.view_height ? uint16_t(view.view_height - 1) : 0;
            break;
        default:
            break;
    }
    step_x = base_x;
    step_y = base_y;
    // Presses of the same key queued behind this one are merged into one longer move.
    while (key_queue[0] == k) {
        take_key();
        step_x = add_saturated(step_x, base_x);
        step_y = add_saturated(step_y, base_y);
    }
}

void perform(uint8_t k) {
    uint16_t step_x = 0, step_y = 0;
    if (pan_kind(k) != PanKind::none) pan_steps(k, step_x, step_y);
    switch (k) {
        case key::up:
        case key::ctrl_up:
        case alt_u:
            pan_up(step_y);
            return;
        case key::down:
        case key::ctrl_down:
        case alt_d:
            pan_down(step_y);
            return;
        case key::left:
        case key::ctrl_left:
        case alt_l:
            pan_left(step_x);
            return;
        case key::right:
        case key::ctrl_right:
        case alt_r:
            pan_right(step_x);
            return;
        case key::ctrl_home:
            pan_top_left();
            return;
        case key::ctrl_end:
            pan_bottom_left();
            return;
        case key::ctrl_pgup:
            pan_top_right();
            return;
        case key::ctrl_pgdn:
            pan_bottom_right();
            return;
        case key::ins:
            show_info_line();
            return;
        case key::del:
            clip_to_view();
            draw_picture();
            return;
        case 'h':
        case 'H':
        case alt_h:
            show_help();
            return;
        default:
            break;
    }
    // The rest work on pixels and colours: nothing for text files.
    if (viewing_text_file()) return;
    switch (k) {
        case '+':
            zoom_in();
            break;
        case '-':
            zoom_out();
            break;
        case 'a':
            autoscale();
            break;
        case ctrl_a:
            reset_scale();
            break;
        case 'b':
            brighter();
            break;
        case 'B':
            darker();
            break;
        case ctrl_b:
            reset_brightness();
            break;
        case 'g':
            more_contrast();
            break;
        case 'G':
            less_contrast();
            break;
        case ctrl_g:
            reset_contrast();
            break;
        case 'i':
            toggle_invert();
            break;
        case 'f':
            next_dither();
            break;
        default:
            break;
    }
}

bool is_print_key(uint8_t k) { return k == 'p' || k == 'P' || k == key::alt_p || k == key::alt_s; }

enum class PrintOutcome { ignored, printed, failed };

// "p", "P" and alt-P print the whole picture, alt-S what the window shows.
PrintOutcome print_picture(uint8_t k, uint16_t print_after) {
    if (settings.print_keys_disabled) return PrintOutcome::ignored;
    // Without the progress bar the user still sees that something is going on.
    if (!settings.show_print_progress) show_message_on_screen(7, "Printing..");
    progress_cells_shown = 65535;
    const bool screen = k == key::alt_s;
    if (print_image(screen ? print_window : print_whole_image) != 0) {
        pause_two_seconds();
        return PrintOutcome::failed;
    }
    clip_to_view();
    if (screen || !print_after) draw_picture();
    return PrintOutcome::printed;
}

void save_view_settings() {
    SavedViewSettings& s = saved_view_settings;
    s.prescale_mode = settings.prescale_mode;
    s.scale_x_percent = settings.scale_x_percent;
    s.scale_y_percent = settings.scale_y_percent;
    s.brightness_percent = settings.brightness_percent;
    s.contrast_gamma = settings.contrast_gamma;
    s.invert_image = settings.invert_image;
    s.window_offset_x = settings.window_offset_x;
    s.window_offset_y = settings.window_offset_y;
    s.window_width = settings.window_width;
    s.window_height = settings.window_height;
    s.video_mode = settings.video_mode;
}

void restore_view_settings() {
    const SavedViewSettings& s = saved_view_settings;
    settings.prescale_mode = s.prescale_mode;
    settings.scale_x_percent = s.scale_x_percent;
    settings.scale_y_percent = s.scale_y_percent;
    settings.brightness_percent = s.brightness_percent;
    settings.contrast_gamma = s.contrast_gamma;
    settings.invert_image = s.invert_image;
    settings.window_offset_x = s.window_offset_x;
    settings.window_offset_y = s.window_offset_y;
    settings.window_width = s.window_width;
    settings.window_height = s.window_height;
}

void describe_display_mode() {
    const VideoMode& m = video_mode_table[settings.video_mode];
    write_text("\r\nDisplay Mode : ");
    write_text(m.family);
    write_text(" ");
    write_number_text(m.width);
    write_text("x");
    write_number_text(m.height);
    write_text("x");
    write_number_text(m.colours);
    write_text("\r\n");
    press_enter_to_continue();
}

void close_if_open() {
    if (input_file.is_open) close_input();
}

// No mode of the table can show the picture (nothing detected, everything disabled), or the
// BIOS would not set the entry `refused` (0: none was tried): the picture is skipped with a
// message, and Esc during the pause stops the whole list.
void skip_without_mode(uint16_t& key_result, uint16_t refused = 0) {
    close_if_open();
    if (refused == 0) {
        text_mode_message("No usable display mode for ");
    } else {
        text_mode_message("Display mode ");
        write_number_text(refused);
        write_text(" not available for ");
    }
    write_text(current_file_name);
    write_text("\r\n");
    if (wait_key_seconds(2) == key::esc) key_result = key_result_stop;
}

uint16_t seconds_since(uint16_t start) {
    uint32_t now = clock_seconds();
    // The counter restarts at noon and midnight.
    if (now < start) now += seconds_per_half_day;
    return uint16_t(now - start);
}

}  // namespace

void view_image(uint16_t print_after, uint16_t& key_result, const char*& key_text, uint16_t& decode_error,
                uint16_t& print_error) {
    key_result = key_result_next;
    decode_error = 0;
    print_error = 0;
    const bool text = viewing_text_file();
    // The user's mode (0: automatic) is kept before this picture's choice replaces it.
    const uint16_t users_video_mode = settings.video_mode;

    if (text)
        settings.video_mode = text_mode_entry;
    else if (settings.video_mode == 0)
        choose_mode_automatically(image_info.screen_width, image_info.screen_height, image_info.colour_count);
    if (settings.video_mode == 0 || settings.video_mode > video_mode_entries) {
        skip_without_mode(key_result);
        return;
    }
    if (settings.info_detailed) describe_display_mode();

    save_view_settings();
    saved_view_settings.video_mode = users_video_mode;
    if (text) {
        settings.prescale_mode = prescale_manual;
        settings.scale_x_percent = 100;
        settings.scale_y_percent = 100;
    }
    compute_view_size();
    view.pan_x = view.pan_y = 0;
    view.view_last_x = uint16_t(view.view_width - 1);
    view.view_last_y = uint16_t(view.view_height - 1);
    enter_image_mode();
    if (image_mode_refused) {
        // A refused choice is not kept for the next picture either.
        const uint16_t refused = settings.video_mode;
        restore_view_settings();
        settings.video_mode = users_video_mode;
        skip_without_mode(key_result, refused);
        return;
    }
    key_queue[0] = 0;
    if (settings.info_brief) show_info_line();
    clip_to_view();
    draw_picture();
    decode_error = picture_decode_error;
    if (print_after) queue_key(key::alt_p);

    settings.prescale_mode = prescale_manual;  // later drawings keep the scale
    reset_scale_x = settings.scale_x_percent;
    reset_scale_y = settings.scale_y_percent;
    uint16_t started = clock_seconds();

    uint8_t last_key = 0;
    bool programmed = false;
    for (;;) {
        key_result = key_result_next;
        if (key_queue[0] == 0) read_waiting_keys();
        uint8_t k = take_key();
        if (k != 0 && programmed_exit(k, key_result, key_text)) {
            programmed = true;
            break;
        }
        if (is_print_key(k) && !viewing_text_file()) {
            const PrintOutcome printed = print_picture(k, print_after);
            if (printed == PrintOutcome::failed) {
                print_error = 1;
                break;
            }
            // A picture printed on request goes on as after Enter.
            if (printed == PrintOutcome::printed && print_after) k = key::enter;
        } else {
            perform(k);
        }
        if (picture_decode_error) decode_error = 1;
        if (k != 0) started = clock_seconds();
        delay_tenths(1);
        if (is_exit_key(k)) {
            last_key = k;
            break;
        }
        if (settings.timeout_seconds != no_time_out_seconds &&
            seconds_since(started) >= settings.timeout_seconds)
            break;
    }

    if (file_type == file_type_gif) gif_show_comments();
    close_if_open();
    // Freeze: the picture stays until one more key, which then decides.
    if (!programmed && last_key == '@') {
        uint8_t k = take_key();
        if (k == 0) k = read_raw_key();
        programmed = programmed_exit(k, key_result, key_text);
        last_key = k;
    }
    if (!programmed) {
        if (last_key == key::esc) key_result = key_result_stop;
        if (last_key == key::backspace || last_key == key::pgup) key_result = key_result_previous;
    }

    restore_view_settings();
    last_video_mode = settings.video_mode;
    // A text file's entry never carries over to the next picture, kept mode or not.
    if (may_leave_mode || text) settings.video_mode = saved_view_settings.video_mode;
}
