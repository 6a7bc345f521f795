// The preload store's release, as image loading calls it around every file. The store
// itself (rows decoded ahead into conventional or extended memory) is not written yet:
// until then no row can be stored (preload_store_row answers "no room left"), a preload
// pass ends at the first row of each image without a word, and there is nothing to
// release. This file goes away when the store arrives.
#pragma once
#include <cstdint>

// Frees every preloaded image and empties the store's directory.
void preload_release_all();

// Starts storing the rows of image `key`; `failed` = 1 when there is no room.
void preload_begin(uint16_t key, uint16_t width, uint16_t height, uint16_t& failed);
// Draws image `key` from the store; `not_found` = 1 when it is not held.
void preload_replay(uint16_t key, uint16_t width, uint16_t end_row, uint16_t& not_found);
