// Each dialog writes its prompts at the cursor and reads the answers with the input fields.
// The type and scaling dialogs show numbered choice lists: the lines are written with a
// blank number column ("   . GIF"), then the numbers are written over it in
// filenumber_colour, so that a line reads "  1. GIF".
#include "console/browser_dialogs.h"

#include "console/console.h"
#include "console/directory_scan.h"
#include "settings/settings.h"
#include "support/xms.h"
#include "video/bios_services.h"

namespace {

// The choice lines, then the numbers from row `first_row` on, then the Selection prompt.
void write_choice_list(const char* lines, uint8_t first_row, const char* numbers) {
    write_text(lines);
    set_cursor(first_row, 0);
    write_filenumber(numbers);
    write_text("\r\n\r\nSelection: ");
}

uint8_t cursor_row_now() {
    uint8_t row = 0, column = 0;
    get_cursor(row, column);
    return row;
}

}  // namespace

void directory_dialog() {
    write_text("\r\nPathname of files to list: ");
    edit_text_field(0, 0, settings.browse_path);
    complete_browse_path();
    write_text("\r\nSort order (0=None 1=Alpha 2=Date 3=Size) : ");
    settings.sort_order = read_number(0, 3, settings.sort_order);
    write_text("List form (0=Filename 1=+date/size 2=+Imagesize) : ");
    settings.list_form = read_number(0, 2, settings.list_form);
    if (settings.list_form > 0) {
        write_text("Date Form (0=MM-DD-YY 1=DD-MM-YY) : ");
        settings.date_form = read_number(0, 1, settings.date_form);
    }
}

void type_dialog() {
    begin_text_screen();
    const uint8_t row = cursor_row_now();
    // Auto-select is numbered 0, as image_type counts it.
    write_choice_list(
        "\r\nImage Type :\r\n\r\n   . GIF\r\n   . TIFF\r\n   . PCX\r\n   . Text\r\n   . Auto-select",
        uint8_t(row + 3), "  1\r\n  2\r\n  3\r\n  4\r\n  0");
    settings.image_type = read_number(0, 4, settings.image_type);
}

void scale_dialog() {
    begin_text_screen();
    uint8_t row = cursor_row_now();
    write_choice_list(
        "\r\nImage Preload into Memory :\r\n\r\n   . Do not preload\r\n   . Conventional Memory\r\n   . "
        "Extended "
        "Memory",
        uint8_t(row + 3), "  1\r\n  2\r\n  3");
    settings.preload_mode = uint16_t(read_number(1, 3, uint16_t(settings.preload_mode + 1)) - 1);
    // The choice stays: preloading finds the driver missing and decodes from the file.
    if (settings.preload_mode == 2 && xms_present() != 0)
        write_directory("\aNo Extended Memory driver found.\a");

    row = cursor_row_now();
    write_choice_list(
        "\r\n\r\nImage Prescaling (Horizontal and Vertical) :\r\n\r\n"
        "   . Do not scale\r\n"
        "   . Manually scale\r\n"
        "   . Auto-scale full screen\r\n"
        "   . Auto-scale (equal scales)\r\n"
        "   . Auto-scale full screen only if image is larger than screen\r\n"
        "   . Auto-scale (equal scales) only if image is larger than screen\r\n"
        "   . Auto-scale horizontal (equal scales)\r\n"
        "   . Auto-scale vertical   (equal scales)",
        uint8_t(row + 4), "  1\r\n  2\r\n  3\r\n  4\r\n  5\r\n  6\r\n  7\r\n  8");
    settings.prescale_mode = read_number(1, settings.prescale_mode_max, settings.prescale_mode);
    if (settings.prescale_mode == 2) {
        write_text("     Horizontal scale in % : ");
        settings.scale_x_percent = read_number(1, 999, settings.scale_x_percent);
        write_text("     Vertical scale in % : ");
        settings.scale_y_percent = read_number(1, 999, settings.scale_y_percent);
    }
}
