// The comment screen: the texts of the GIF89a comment extensions and the identifiers of
// the application extensions remembered by the last decode, page by page.
#include "console/console.h"
#include "readers/buffered_file.h"
#include "readers/gif_reader.h"
#include "settings/settings.h"
#include "support/dos_services.h"
#include "video/bios_services.h"
#include "viewer/image_mode.h"

namespace {

// The label byte sits at each stored position, so it tells a comment extension from an application
// extension.
constexpr uint8_t label_comment = 0xFE;
constexpr uint8_t lines_per_page = 22;
// An application extension shows only its first eight data bytes, the identifier; the bytes after
// them are read but not printed.
constexpr uint8_t application_identifier_size = 8;

}  // namespace

void gif_show_comments() {
    // Text mode is entered only when there is something to show and the setting allows it.
    if (comment_count == 0 || !settings.show_gif_comments) return;
    restore_text_mode();
    uint16_t lines = 0;
    for (uint16_t c = 0; c < comment_count && c < gif_max_comments; ++c) {
        uint16_t status = 0;
        seek_input(comment_positions[c], status);
        // An entry whose position cannot be reached is skipped without a heading.
        if (status != 0) continue;
        uint8_t label = read_byte();
        bool comment = label == label_comment;
        write_text(comment ? "GIF89a Comment:\r\n\r\n" : "GIF89a Application Identifier:\r\n\r\n");
        uint32_t data_bytes = 0;
        for (;;) {
            uint8_t count = read_byte();
            // A zero count is the terminator; end of file or a read error also ends the entry.
            if (at_eof || io_error || count == 0) break;
            for (uint8_t i = 0; i < count; ++i) {
                uint8_t b = read_byte();
                if (at_eof || io_error) break;
                if (comment || data_bytes < application_identifier_size) teletype_char(b);
                ++data_bytes;
                // Carriage returns are counted across all entries; every 22nd one waits for a key
                // before the page goes on.
                if (b == 13 && ++lines == lines_per_page) {
                    read_raw_key();
                    lines = 0;
                }
            }
            if (at_eof || io_error) break;
        }
    }
    write_text("\r\n");
    press_enter_to_continue();
    write_text("\r\n\r\n");
}
