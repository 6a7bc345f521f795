// Drawing the browser: the Dir line, the list page in one of three forms (names; with date
// and size; with image size too), the File(s) line, the rule and the status line.
#include "console/browser.h"
#include "console/browser_state.h"
#include "console/console.h"
#include "console/directory_scan.h"
#include "settings/settings.h"
#include "support/strings.h"
#include "video/bios_services.h"
#include "video/video_mode.h"
#include "viewer/image_loading.h"

namespace {

constexpr uint8_t dir_row = 3, first_list_row = 4;
constexpr uint8_t input_row = 22, input_column = 9;
constexpr uint8_t rule_row = 23, status_row = 24;
constexpr uint8_t info_column = 17, command_column = 31;
constexpr uint16_t screen_columns = 80;
constexpr uint16_t number_cells = 5;  // the list number's part of a cell
constexpr uint8_t double_rule = 0xCD;

// Space, the Enter symbol (0x11 0xD9 in code page 437), '/' and the initials are hot keys.
const char command_text[] = "SPACE \x11\xd9 / Type Dir Info Mode Scale Options Quit ";
const char hot_keys[] = "1111101101010000100010000100001000001000000010000";

uint16_t cell_width() { return uint16_t(screen_columns / page_columns); }

// Puts the cursor on the first cell of list number n (which is on the page).
void go_to_entry(uint16_t n) {
    uint16_t k = uint16_t(n - page_top);
    set_cursor(uint8_t(first_list_row + k % browser_rows), uint8_t(cell_width() * (k / browser_rows)));
}

void write_blanks(uint16_t count, uint8_t attribute) { write_char_attr(' ', attribute, count); }

void write_two_digits(uint16_t value) {
    char text[8];
    format_number(value, 102, text);
    write_directory(text);
}

void write_date(uint16_t date) {
    uint16_t day = date & 0x1F, month = (date >> 5) & 0x0F, year = uint16_t(((date >> 9) + 1980) % 100);
    write_two_digits(settings.date_form == 1 ? day : month);
    write_directory("-");
    write_two_digits(settings.date_form == 1 ? month : day);
    write_directory("-");
    write_two_digits(year);
}

// The image size of directory position `position`, then the search put back on match
// `resume_at` (none: 0), so that a walk of the directory can go on from there.
void write_image_size(uint16_t position, uint16_t resume_at) {
    select_match(position);
    uint16_t height = 0, width = 0, colours = 0;
    image_size_query(height, width, colours);
    if (width != 0 && height != 0 && colours != 0) {
        char text[12];
        write_directory("  ");
        format_number(width, 4, text);
        write_directory(text);
        write_directory(" x");
        format_number(height, 4, text);
        write_directory(text);
        write_directory(" x");
        format_number(colours, 4, text);
        write_directory(text);
    } else {
        write_blanks(18, settings.directory_colour);
    }
    write_blanks(22, settings.directory_colour);
    select_match(resume_at);
}

// The match the directory search stands on while a page is drawn past the sorted table.
uint16_t search_position = 0;

void write_mode_field() {
    set_cursor(status_row, 0);
    if (settings.video_mode == 0 || settings.video_mode > video_mode_entries) {
        write_mode("AUTO");
        return;
    }
    const VideoMode& mode = video_mode_table[settings.video_mode];
    char text[12];
    write_mode(mode.family);
    write_mode(" ");
    format_number(mode.width, 0, text);
    write_mode(text);
    write_mode("x");
    format_number(mode.height, 0, text);
    write_mode(text);
    write_mode("x");
    if (mode.colours > 256) {
        format_number(mode.colours - 256u, 0, text);
        write_mode(text);
        write_mode("b");
    } else {
        format_number(mode.colours, 0, text);
        write_mode(text);
    }
}

void write_command_line() {
    set_cursor(status_row, command_column);
    write_text(command_text);
    for (uint16_t i = 0; command_text[i] != 0; ++i) {
        if (hot_keys[i] != '1') continue;
        set_cursor(status_row, uint8_t(command_column + i));
        write_char_attr(uint8_t(command_text[i]), settings.filenumber_colour, 1);
    }
}

}  // namespace

void draw_entry(const char* display_name, uint16_t date, uint32_t size, uint16_t number, bool blank) {
    go_to_entry(number);
    if (blank) {
        write_blanks(number_cells, settings.filenumber_colour);
        write_blanks(uint16_t(cell_width() - number_cells), settings.directory_colour);
        return;
    }
    char text[12];
    format_number(number, number_cells, text);
    write_filenumber(text);
    write_directory(" ");
    write_directory(display_name);
    write_directory("  ");
    if (settings.list_form < 1) return;
    write_date(date);
    format_number(size, 9, text);
    write_directory(text);
    write_directory("   ");
    if (settings.list_form < 2) return;
    write_image_size(entry_file_position(number), search_position);
}

void draw_tag_mark(uint16_t n) {
    if (n < page_top || n >= page_top + page_size) return;
    go_to_entry(n);
    write_filenumber(is_tagged(n) ? "*\b" : " \b");
}

void highlight_entry(bool on) {
    auto inverse = [](uint8_t a) { return uint8_t(((a & 0x70) >> 4) + ((a & 0x07) << 4)); };
    uint8_t number_colour = settings.filenumber_colour, name_colour = settings.directory_colour;
    if (on) {
        number_colour = inverse(number_colour);
        name_colour = inverse(name_colour);
    }
    go_to_entry(current_entry_number());
    recolour_cells(number_colour, number_cells);
    recolour_cells(name_colour, uint16_t(cell_width() - number_cells));
}

void draw_list_page() {
    const char* message = scan_entries();
    search_position = 0;
    if (message != nullptr) {
        set_cursor(dir_row, uint8_t(4 + string_length(settings.browse_path)));
        write_directory(message);
        return;
    }
    uint16_t n = page_top;
    uint16_t page_end = uint16_t(page_top + page_size);
    for (; n < page_end && n <= sorted_count; ++n) {
        const BrowseEntry& entry = browse_entries[browse_order[n - 1]];
        draw_entry(entry.display_name, entry.date, entry.size, n, false);
    }
    // Beyond the sorted table the matches come straight from the search, in directory order.
    if (n < page_end && n <= total_count) {
        select_match(n);
        search_position = n;
        while (n < page_end && search_error == 0) {
            char name[13];
            format_entry_name(name);
            draw_entry(name, current_file_date, current_file_size, n, false);
            ++n;
            find_match(1);
            ++search_position;
        }
    }
    for (; n < page_end; ++n) draw_entry("", 0, 0, n, true);
}

void redraw_browser() {
    page_columns = uint16_t(4 / (settings.list_form + 1));
    if (page_columns == 0) page_columns = 1;
    page_size = uint16_t(page_columns * browser_rows);
    begin_text_screen();
    set_cursor(dir_row, 0);
    write_text("Dir ");
    write_text(settings.browse_path);
    draw_list_page();
    set_cursor(input_row, 0);
    write_text("File(s): ");
    write_blanks(1, settings.mode_display_colour);
    set_cursor(rule_row, 0);
    write_char_attr(double_rule, settings.banner_colour, 79);
    write_mode_field();
    write_command_line();
    for (uint16_t i = 1; i < next_tag_slot; ++i) draw_tag_mark(selection[i]);
}
