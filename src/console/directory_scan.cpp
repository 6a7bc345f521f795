// The directory search and the entry table. The table is filled in directory order and
// sorted through browse_order, so that a list number always leads back to the file's
// position in the search (select_match) whatever the sort.
#include "console/directory_scan.h"

#include "console/console.h"
#include "settings/settings.h"
#include "support/dos_services.h"
#include "support/strings.h"
#include "viewer/file_type.h"

const char* const type_wildcards[5] = {"*.*", "*.gif", "*.tif", "*.pcx", "*.txt"};

uint16_t current_file_date = 0;
uint16_t current_file_time = 0;
uint32_t current_file_size = 0;
uint16_t search_error = 0;

BrowseEntry browse_entries[browse_capacity];
uint16_t browse_order[browse_capacity];
uint16_t sorted_count = 0;
uint16_t total_count = 0;

namespace {
constexpr uint8_t no_known_extension = 4;  // error code: "name must end in  .GIF, ..."
constexpr uint16_t count_limit = 0xFFFF;   // total_count is a word; a larger directory stops there
}  // namespace

void find_match(uint16_t next) {
    // find_file fills the name, date, time and size, and its return code is kept as search_error
    // so that every loop can stop at the first failure.
    search_error = find_file(next, settings.browse_path, current_file_name, current_file_date,
                             current_file_time, current_file_size);
}

void select_match(int32_t n) {
    if (n <= 0) return;
    find_match(0);
    // Starts again from find-first: n = 3 makes one find-first and two find-next calls, and stops
    // early if the matches run out, which then empties the name.
    for (int32_t i = 1; i < n && search_error == 0; ++i) find_match(1);
    if (search_error != 0) current_file_name[0] = 0;
}

void format_entry_name(char* out) {
    const char* name = current_file_name;
    // Only the part after the last backslash or colon is kept, so a full path gives just the file
    // name.
    for (const char* p = current_file_name; *p != 0; ++p)
        if (*p == '\\' || *p == ':') name = p + 1;
    // A DOS name has at most 8 + 1 + 3 characters; anything longer is cut to the 12 cells.
    uint16_t length = 0;
    uint16_t i = 0;
    while (name[i] != 0 && name[i] != '.' && length < 12) out[length++] = name[i++];
    while (length < 8) out[length++] = ' ';
    if (name[i] == '.') {
        // A base name of exactly eight cells puts a blank instead of the dot, so extensions line
        // up: "A.GIF" gives "A", eight blanks, then "GIF". A base of 9 to 11 characters keeps the
        // dot.
        if (length == 8) {
            out[length++] = ' ';
        } else if (length < 12) {
            out[length++] = '.';
        }
        ++i;
    }
    while (name[i] != 0 && length < 12) out[length++] = name[i++];
    while (length < 12) out[length++] = ' ';
    out[12] = 0;
}

void sort_entries() {
    for (uint16_t i = 0; i < sorted_count; ++i) browse_order[i] = i;
    if (settings.sort_order == 0) return;
    // Equal keys return false, so an entry never moves past an equal one and equal entries keep
    // their scan order.
    auto belongs_before = [](uint16_t a, uint16_t b) {
        const BrowseEntry& x = browse_entries[a];
        const BrowseEntry& y = browse_entries[b];
        switch (settings.sort_order) {
            case 1:
                return compare_strings(x.display_name, y.display_name) < 0;
            case 2:
                return x.date > y.date;  // newest first; the time of day does not count
            case 3:
                return x.size > y.size;  // largest first
            default:
                return false;
        }
    };
    // Insertion sort over at most 1020 indices: each index shifts earlier ones right while it
    // belongs before them. Only indices move, and browse_entries stays in scan order.
    for (uint16_t i = 1; i < sorted_count; ++i) {
        uint16_t moving = browse_order[i];
        uint16_t j = i;
        while (j > 0 && belongs_before(moving, browse_order[j - 1])) {
            browse_order[j] = browse_order[j - 1];
            --j;
        }
        browse_order[j] = moving;
    }
}

const char* scan_entries() {
    sorted_count = 0;
    total_count = 0;
    find_match(0);
    // Error 3 is path not found. Any other failure of the first search is reported as no matching
    // files.
    if (search_error != 0) return search_error == 3 ? "    Invalid directory name" : "    No matching files";
    // Stores at most browse_capacity entries. The matches of a larger directory are still counted
    // below, but not stored.
    while (search_error == 0 && sorted_count < browse_capacity) {
        BrowseEntry& entry = browse_entries[sorted_count];
        format_entry_name(entry.display_name);
        entry.date = current_file_date;
        entry.size = current_file_size;
        ++sorted_count;
        find_match(1);
    }
    // The sort only reorders browse_order, so it can run before the counting loop continues the
    // same search.
    sort_entries();
    total_count = sorted_count;
    // Goes on only to count: total_count ends as the number of matches, capped at 65535, while
    // only sorted_count of them can be listed.
    while (search_error == 0 && total_count < count_limit) {
        ++total_count;
        find_match(1);
    }
    return nullptr;
}

uint16_t file_type_from_name() {
    // A fixed image type wins over the name, and its value is used directly as the file_type code.
    if (settings.image_type != image_type_code::automatic) {
        file_type = uint8_t(settings.image_type);
        return 0;
    }
    static const char* const extensions[4] = {"GIF", "TIF", "PCX", "TXT"};
    uint16_t length = string_length(current_file_name);
    // Only the last three characters are compared, upper-cased, and the dot is not checked. The
    // index of the match plus one is the file_type, so TIF gives 2.
    if (length > 4) {
        char extension[4] = {to_upper(current_file_name[length - 3]), to_upper(current_file_name[length - 2]),
                             to_upper(current_file_name[length - 1]), 0};
        for (uint8_t type = 0; type < 4; ++type) {
            if (compare_strings(extension, extensions[type]) == 0) {
                file_type = uint8_t(type + 1);
                return 0;
            }
        }
    }
    show_error(no_known_extension);
    return 1;
}

uint16_t entry_file_position(uint16_t n) {
    // With browse_order[0] = 4, list number 1 gives position 5. Numbers past the stored entries
    // are already scan positions.
    if (n >= 1 && n <= sorted_count) return uint16_t(browse_order[n - 1] + 1);
    return n;
}
