#include "settings/config_file.h"

#include "console/console.h"
#include "pc/dos.h"
#include "run/line_files.h"
#include "settings/option_table.h"
#include "settings/options.h"
#include "support/dos_services.h"
#include "support/strings.h"

namespace {

// The program's directory (at most 89 characters) and an 8.3 name.
constexpr uint16_t file_name_capacity = string_capacity + 13;
constexpr uint16_t line_capacity = 90;  // a line is cut to 89 characters

void file_name(char* name, const char* file) {
    char directory[string_capacity];
    program_directory(directory);
    copy_string(name, directory);
    append_string(name, file);
}

void put_config_line(const char* line) {
    write_config_text(line);
    write_config_text("\n");  // the text stream ends it with CR LF
}

// The complete new file takes the old one's name. The old file is kept as a backup until then
// and put back if the rename fails, so one of the two is always whole.
bool replace_file(const char* name, const char* backup, const char* replacement) {
    pc::dos_delete(backup);
    bool had_old = pc::dos_rename(name, backup) == 0;
    if (pc::dos_rename(replacement, name) != 0) {
        if (had_old) pc::dos_rename(backup, name);
        return false;
    }
    if (had_old) pc::dos_delete(backup);
    return true;
}

}  // namespace

void read_config_file() {
    char name[file_name_capacity];
    file_name(name, "LUMORX.CFG");
    if (!open_config_file(name, "r")) return;
    char line[line_capacity];
    while (read_config_line(line, line_capacity) != 0) {
        trim_blanks(line);
        if (line[0] == 0) continue;
        // The whole line is one word: blanks in it belong to a string value.
        uint16_t error = 0, quit = 0;
        apply_option(line, error, quit);
        if (error != 0) {
            write_text("Error in Config File: ");
            write_text(line);
            write_text("\r\n");
            pause_two_seconds();
        }
    }
    close_config_file();
}

void save_config_file() {
    char name[file_name_capacity], temporary[file_name_capacity], backup[file_name_capacity];
    file_name(name, "LUMORX.CFG");
    file_name(temporary, "LUMORX.$$$");
    file_name(backup, "LUMORX.BAK");
    bool saved = false;
    if (open_config_file(temporary, "w")) {
        write_option_lines(put_config_line);
        saved = close_config_file() && replace_file(name, backup, temporary);
        if (!saved) pc::dos_delete(temporary);
    }
    if (!saved) {
        write_text("\r\nError saving Configuration File: ");
        write_text(name);
        return;
    }
    write_text(" Saved");
}
