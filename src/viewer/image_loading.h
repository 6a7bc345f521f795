// From file names to the viewer: opening the current file by its type, the per-file loop
// over its images (with the optional preload pass first), the browser's tagged files, every
// match of a list pattern, and the quick header read that gives the browser a picture's size.
#pragma once
#include <cstdint>

// The name or wildcard pattern whose matches show_matching_files shows (set by file lists).
extern char list_pattern[90];
// 0 while current_file_name holds a match of list_pattern.
extern uint16_t list_search_error;

// Opens current_file_name and reads the headers of image n (count: images in the file).
// On error the file may still be open: the caller closes it.
void open_image(uint16_t info_mode, uint16_t n, uint16_t& count, uint16_t& error);
// Decodes the open file's current image into the row pipeline.
void decode_image(uint16_t no_pause, uint16_t& error);

// Shows every image of current_file_name. key_result as view_image gives it
// (viewer/viewer_loop.h); key_text is set for programmed keys.
void view_file(uint16_t print_after, uint16_t& key_result, const char*& key_text);
// The size of current_file_name's first image for the browser; all 0 when it cannot be read.
void image_size_query(uint16_t& height, uint16_t& width, uint16_t& colours);
// Shows the files tagged in the browser, in tag order; with repeat, round after round until
// Esc.
void view_tagged_files(uint16_t repeat);
// Shows every match of list_pattern, from the last one with start_at_last. status 2: empty
// pattern, 3: no match.
void show_matching_files(uint16_t start_at_last, uint16_t& status, uint16_t& key_result,
                         const char*& key_text);
// Find-first (next = 0) or find-next on list_pattern; the match becomes current_file_name.
void find_list_match(uint16_t next);
