#include "viewer/image_loading.h"

#include "viewer/viewer_loop.h"

char list_pattern[90] = "";
uint16_t list_search_error = 1;

void open_image(uint16_t, uint16_t, uint16_t& count, uint16_t& error) {
    count = 1;
    error = 1;
}

void decode_image(uint16_t, uint16_t& error) { error = 1; }

void view_file(uint16_t, uint16_t& key_result, const char*&) { key_result = key_result_next; }

void image_size_query(uint16_t& height, uint16_t& width, uint16_t& colours) {
    height = width = colours = 0;
}

void view_tagged_files(uint16_t) {}

void show_matching_files(uint16_t, uint16_t& status, uint16_t& key_result, const char*&) {
    status = 3;
    key_result = key_result_next;
}

void find_list_match(uint16_t) { list_search_error = 1; }
