/*
 * Shows the mode setup screen on the console and applies the one change the user enters. It writes
 * the detected display and the driver name, then table entries 1 to mode_count - 1 with their
 * detected and user marks, then the BIOS and automatic choices. It reads an action, then a mode
 * number whose default is the current video_mode. The action decides whether that number becomes
 * settings.video_mode or a mark on its entry. Selecting the BIOS entry also asks for its mode
 * number, size and colour count.
 */
#include "video/mode_screen.h"

#include "console/console.h"
#include "settings/settings.h"
#include "video/video_driver.h"
#include "video/video_mode.h"

namespace {

// Formats into a local buffer and passes the text to the writer given, so numbers can go through
// either console output.
void write_number_in(uint32_t value, int16_t width, void (*writer)(const char*)) {
    char text[16];
    format_number(value, width, text);
    writer(text);
}

void write_entry(uint16_t n) {
    const VideoMode& m = video_mode_table[n];
    write_filenumber(m.detected ? "*" : " ");
    write_filenumber(m.mode_user_choice == mode_disabled ? "-" : m.mode_user_choice == mode_enabled ? "+" : " ");
    write_number_in(n, 3, write_filenumber);
    write_text(". ");
    write_text(m.family);
    write_number_in(m.width, 5, write_text);
    write_text("x");
    write_number_in(m.height, -5, write_text);
    // Palette modes show their colour count; a driver mode reporting 280 colours shows as 24bit
    // color.
    if (m.colours <= 256) {
        write_number_in(m.colours, 3, write_text);
        write_text("-color  ");
    } else {
        // Direct-colour driver modes report 256 plus their bits per pixel.
        write_number_in(m.colours - 256u, 2, write_text);
        write_text("bit color");
    }
}

void ask_bios_mode() {
    write_text(
        "\r\nVGA type extended modes only.  Graphics card dependent.\r\n"
        "Refer to the documentation. Enter numbers in decimal.\r\n\r\nVideo mode number: ");
    settings.bios_mode_number = read_number(1, 255, settings.bios_mode_number);
    write_text("Number of columns: ");
    settings.bios_mode_columns = read_number(1, 32767, settings.bios_mode_columns);
    write_text("Number of rows: ");
    settings.bios_mode_rows = read_number(1, 32767, settings.bios_mode_rows);
    uint16_t colours = settings.bios_mode_colours;
    // Asks again until the answer is exactly 16 or 256, because read_number accepts any value
    // between them.
    do {
        write_text("Number of colors (16 or 256): ");
        colours = read_number(16, 256, colours);
    } while (colours != 16 && colours != 256);
    settings.bios_mode_colours = colours;
}

}  // namespace

void run_mode_screen() {
    write_directory(
        "See the manual for information on SuperVGA/Extended display mode support.\r\n\r\nDisplay detected: ");
    write_directory(display_name(display_code));
    write_directory("\r\nExtended video driver: ");
    // The name is the setting's default even when no driver file was ever loaded.
    if (driver_present() == 0) write_directory(settings.video_driver_name);
    write_directory("\r\n\r\n* Mode detected    -/+ Mode disabled/enabled by user for autoselect\r\n");

    for (uint16_t n = 1; n < mode_count; ++n) {
        // A line break before each odd entry puts two entries on a line.
        if (n % 2 == 1) write_text("\r\n");
        write_entry(n);
    }
    write_text("\r\n\r\n");
    write_number_in(mode_count, 4, write_filenumber);
    write_text(". BIOS Supported Video Modes (slow)\r\n");
    write_number_in(0, 4, write_filenumber);
    write_text(". Automatically select mode \r\n\r\n0. Select mode  1. Disable mode  2. Enable mode    Selection: ");

    const uint16_t action = read_number(0, 2, 0);
    write_text("\r\nMode (0..");
    write_number_in(mode_count, 0, write_text);
    write_text(") : ");
    const uint16_t n = read_number(0, mode_count, settings.video_mode);

    // Actions 1 and 2 equal mode_disabled and mode_enabled, so the action is stored as the mark;
    // number 0 (automatic) takes no mark.
    if (action == 1 || action == 2) {
        if (n != 0) video_mode_table[n].mode_user_choice = uint8_t(action);
    } else {
        // Action 0 stores the number as it is, 0 meaning automatic selection.
        settings.video_mode = n;
        if (n == mode_count) ask_bios_mode();
    }
    press_enter_to_continue();
}
