// The size of the image window and the scale each prescale mode gives.
#pragma once
#include <cstdint>

// view_width, view_height from the mode size and the window settings.
void compute_view_size();
// Sets scale_x_percent and scale_y_percent by prescale_mode for an available area,
// then scaled_last_x/y, and lowers view_last_x/y and clip_max_x/y to the scaled image.
void compute_scale(uint16_t available_width, uint16_t available_height);
