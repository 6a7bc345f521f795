// File lists: a line of blank-separated names or wildcard patterns, shown match by match,
// forwards and backwards across the words. A slideshow line may instead put its text over
// the picture (a message line) or ask for it to be printed.
#pragma once
#include <cstdint>

// Shows, draws or prints one list. key_result as the viewer gives it (1 next, 2 stop,
// 3 previous, 5 jump to the label in key_text, ...); status 2 for an empty list, 3 when a
// word matched nothing (the last non-zero status of the list). With start_at_last the list
// starts at its last word's last match.
void show_file_list(const char*& key_text, uint16_t& key_result, uint16_t& status, const char* list_text,
                    uint16_t start_at_last);
