// The preload store's release, as image loading calls it around every file. The store
// itself (rows decoded ahead into conventional or extended memory) is not written yet:
// until then no row can be stored (preload_store_row answers "no room left"), a preload
// pass ends at the first row of each image without a word, and there is nothing to
// release. This file goes away when the store arrives.
#pragma once

// Frees every preloaded image and empties the store's directory.
void preload_release_all();
