// Text drawn over a picture: rendered with the BIOS ROM font into rows and sent
// through the row pipeline, so it is placed, clipped and coloured like an image.
#pragma once
#include <cstdint>

// The caller sets the image geometry (screen, left/top, width/height) and view state
// first; GIF plain-text blocks do so for their text grid.
void draw_text_image(uint16_t left, uint16_t top, uint16_t width, uint16_t height, uint8_t cell_w,
                     uint8_t cell_h, uint8_t foreground, uint8_t background, uint16_t count,
                     const uint8_t* text);
// Position 0..8 as on a numeric keypad read from 0: 0 bottom-left, 1 bottom-centre,
// 4 centre, 7 top-centre, 8 top-right.
void show_message_on_screen(uint8_t position, const char* text);
