// The viewer of one image: chooses and enters the display mode, draws the picture through
// its reader and the row pipeline, then works the keyboard (pans, zoom, brightness,
// contrast, inversion, dither, info line, help, redraw, freeze) until a key sends it on or
// the timeout expires. Display settings changed here last only while the picture is shown.
#pragma once
#include <cstdint>

// What the viewer tells its caller when it leaves. Other values are the action kinds of
// programmed keys, handed on together with the key's text.
constexpr uint16_t key_result_next = 1;
constexpr uint16_t key_result_stop = 2;      // Esc
constexpr uint16_t key_result_previous = 3;  // Backspace, PgUp
constexpr uint16_t key_result_jump = 5;      // programmed: continue at the label in the key text

// Shows the open file's current image and works the keys. With print_after the picture is
// printed once drawn and the viewer goes on as after Enter. key_text is set only for a
// programmed key (otherwise left as it was). The file is closed on return.
void view_image(uint16_t print_after, uint16_t& key_result, const char*& key_text, uint16_t& decode_error,
                uint16_t& print_error);
