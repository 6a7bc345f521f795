// The bytes of the terminal graphics protocols: sixel (DEC's six-pixel bands), the kitty
// graphics protocol and iTerm2's inline images. Each takes an RGB picture at the size it
// is to appear; kitty and iTerm2 carry it as PNG in base64.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/display.h"

namespace host {

// RFC 4648 base64 with padding.
std::string base64(std::string_view bytes);

// Rows [top, bottom) of `image` as one sixel picture: raster attributes 1:1 at the rows'
// size, a palette of the colours they use (at most 256, nearer colours taken together
// when there are more), and the bands, run-length coded. Pixels are set on every
// position, so what was there before is fully covered.
std::string encode_sixel(const pc::Frame& image, int top, int bottom);

// A PNG shown by the kitty graphics protocol as image `id` (placement 1, replacing the
// one shown before), at the cursor, which does not move; the base64 goes in chunks of
// 4096 bytes, all but the last with m=1. Answers are turned off (q=2) so none reach the
// keyboard.
std::string encode_kitty(std::string_view png, uint32_t id);
// Removes every picture the kitty protocol placed and frees its data.
std::string kitty_delete_all();

// A PNG shown by iTerm2's inline image escape at exactly width x height pixels, at the
// cursor, which does not move.
std::string encode_iterm(std::string_view png, int width, int height);

}  // namespace host
