/*
 * Holds the current file name and the error switch, and writes a file's error line in text mode.
 */
#include "console/console.h"
#include "console/error_messages.h"
#include "viewer/image_mode.h"

char current_file_name[90] = "";
uint16_t report_errors = 1;

void show_error(uint8_t code) {
    if (report_errors == 0) return;
    // Leaves graphics mode first, so the line can be read.
    if (current_graphics_mode != 0) restore_text_mode();
    write_text(current_file_name);
    write_text(" - ");
    write_text(code < error_message_count ? error_messages[code] : "Error");
    write_text("\r\n");
    pause_two_seconds();
}
