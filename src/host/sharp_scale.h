// Sharp scaling for the window: whole scales by pixel repetition; any other size by a
// whole-number prescale (pixel repetition to the largest whole multiple that fits) and a
// linear filter for the remaining fraction only, as DOSBox's "sharp" output does, so
// that the 4:3 stretch of 320x200 softens at most one row in each few instead of every
// edge of the picture.
#pragma once
#include <cstdint>
#include <vector>

namespace host {

// Whole-number prescale factors for showing width x height at target_width x
// target_height: the largest whole multiples that do not exceed the target, at least 1.
// Both factors are exact (no filter needed) when the target is a whole multiple.
struct Prescale {
    int x = 1, y = 1;
    bool exact = false;
};
Prescale sharp_prescale(int width, int height, int target_width, int target_height);

// `pixels` (width x height) with each pixel repeated x times across and y times down.
std::vector<uint32_t> repeat_pixels(const std::vector<uint32_t>& pixels, int width, int height, int x, int y);

}  // namespace host
