#include "viewer/view_geometry.h"

void compute_view_size() {}
void compute_scale(uint16_t, uint16_t) {}
