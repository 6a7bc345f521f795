// The browser's path pattern: completing what the user typed, and following image type
// changes.
#include "console/console.h"
#include "console/directory_scan.h"
#include "settings/settings.h"
#include "support/dos_services.h"
#include "support/strings.h"

void complete_browse_path() {
    char* path = settings.browse_path;
    trim_blanks(path);
    const char* wildcard = type_wildcards[settings.image_type < 5 ? settings.image_type : 0];
    uint16_t length = string_length(path);
    // A wildcard is at most 5 characters; a path too long to take it stays as typed.
    if (length + string_length(wildcard) + 1 >= string_capacity) return;
    if (length == 0 || char_in_string(path[length - 1], ":\\/")) {
        append_string(path, wildcard);
    } else if (is_directory(path) != 0) {
        append_string(path, "\\");
        append_string(path, wildcard);
    }
}

void retype_browse_path() {
    char* path = settings.browse_path;
    uint16_t length = string_length(path);
    for (const char* wildcard : type_wildcards) {
        uint16_t end_length = string_length(wildcard);
        if (end_length > length) continue;
        if (compare_strings(path + length - end_length, wildcard) != 0) continue;
        path[length - end_length] = 0;
        append_string(path, type_wildcards[settings.image_type < 5 ? settings.image_type : 0]);
        return;
    }
}
