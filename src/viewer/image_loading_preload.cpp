#include "viewer/image_loading_preload.h"

// Nothing is ever stored yet, so nothing is held. Weak, so that the store's own release
// takes over as soon as it is linked in.
__attribute__((weak)) void preload_release_all() {}
