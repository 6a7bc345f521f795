#include "viewer/image_loading_preload.h"

// Nothing is ever stored yet, so nothing is held. Weak, so that the store's own release
// takes over as soon as it is linked in.
__attribute__((weak)) void preload_release_all() {}

// Until the store exists no image is preloaded (begin refuses) and none is found in memory.
__attribute__((weak)) void preload_begin(uint16_t, uint16_t, uint16_t, uint16_t& failed) { failed = 1; }
__attribute__((weak)) void preload_replay(uint16_t, uint16_t, uint16_t, uint16_t& not_found) {
    not_found = 1;
}
