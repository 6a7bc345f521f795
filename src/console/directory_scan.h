// The browser's directory scan: the path pattern, the directory search that walks its
// matches (the current file), the table of up to 1020 entries sorted in memory, display
// names, and the image type a file name implies.
#pragma once
#include <cstdint>

// Wildcards by image_type: AUTO, GIF, TIFF, PCX, text.
extern const char* const type_wildcards[5];

// The search result. The current file's full name is current_file_name (console.h): the
// pattern's directory part and the matched name; empty after a failed search.
extern uint16_t current_file_date;  // DOS packed date: bits 9-15 year - 1980, 5-8 month, 0-4 day
extern uint16_t current_file_time;  // DOS packed time
extern uint32_t current_file_size;
extern uint16_t search_error;  // 0 after a match, else the DOS error (3 path not found; 2, 18 none)

// next = 0: find-first on browse_path (normal and read-only files), else find-next.
void find_match(uint16_t next);
// Makes the n-th match in directory order (1-based) the current file; n <= 0 does nothing.
void select_match(int32_t n);

// browse_path becomes a full pattern (blanks trimmed, wildcard added to an empty path, a
// drive, a directory separator or an existing directory).
void complete_browse_path();
// A known wildcard at the end of browse_path is replaced by the one of image_type.
void retype_browse_path();

constexpr uint16_t browse_capacity = 1020;

struct BrowseEntry {
    char display_name[13];  // 12 characters and a NUL
    uint16_t date;
    uint32_t size;
};

extern BrowseEntry browse_entries[browse_capacity];  // in scan order
extern uint16_t browse_order[browse_capacity];       // list number p shows browse_order[p - 1]
extern uint16_t sorted_count;                        // entries stored
extern uint16_t total_count;                         // every match, stored or not

// Fills the table and counts from browse_path and sorts it. Returns the message to show
// ("    Invalid directory name" or "    No matching files"), or nullptr.
const char* scan_entries();
// Builds browse_order by sort_order (stable).
void sort_entries();
// The 12-character display name of the current file into out (13 bytes).
void format_entry_name(char* out);
// Sets file_type (viewer/file_type.h) from image_type or the current file name's last three
// characters; 1 (after show_error 4) when AUTO and the name has no known extension.
uint16_t file_type_from_name();
// The directory position of list number n: browse_order[n - 1] + 1 up to sorted_count, the
// number itself beyond.
uint16_t entry_file_position(uint16_t n);
