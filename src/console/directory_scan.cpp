#include "console/directory_scan.h"

const char* const type_wildcards[5] = {"*.*", "*.gif", "*.tif", "*.pcx", "*.txt"};

uint16_t current_file_date = 0;
uint16_t current_file_time = 0;
uint32_t current_file_size = 0;
uint16_t search_error = 0;

BrowseEntry browse_entries[browse_capacity];
uint16_t browse_order[browse_capacity];
uint16_t sorted_count = 0;
uint16_t total_count = 0;

void find_match(uint16_t) { search_error = 18; }
void select_match(int32_t) {}
const char* scan_entries() { return "    No matching files"; }
void sort_entries() {}
void format_entry_name(char* out) { out[0] = 0; }
uint16_t file_type_from_name() { return 0; }
uint16_t entry_file_position(uint16_t n) { return n; }
