#include "viewer/graphics_text.h"

void draw_text_image(uint16_t, uint16_t, uint16_t, uint16_t, uint8_t, uint8_t, uint8_t, uint8_t,
                     uint16_t, const uint8_t*) {}
void show_message_on_screen(uint8_t, const char*) {}
