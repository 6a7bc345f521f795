// Inside the video part: a text screen as the adapter's registers describe it, shared by
// the renderer and display_text_screen.
#pragma once
#include <cstdint>

namespace pc::video {

struct TextView {
    int columns = 80, rows = 25, cell_width = 8, cell_height = 8;
    bool blink = true, mono = false, line_graphics = false;
    int underline_row = -1;
    uint16_t cursor_address = 0, start = 0;
    bool cursor_visible = true;
    int cursor_start = 0, cursor_end = 0;
};

bool text_view(TextView& view);  // false in graphics modes and without an adapter
uint16_t text_cell(const TextView& view, int index);  // attribute << 8 | character
uint32_t text_colour(const TextView& view, uint8_t nibble, bool foreground);
uint8_t glyph_bits(const TextView& view, uint8_t ch, int row);

}  // namespace pc::video
