// Choosing the video mode for a picture: the mode setup with its optional mode screen, the
// user's BIOS mode, and the automatic choice.
#pragma once
#include <cstdint>

// Rebuilds the table, shows the mode screen when show_screen is 1, fills the user's BIOS entry
// and the text entry, and checks video_mode. error_flag: 0, or 1 when video_mode is beyond the
// table (after the message and a two-second pause).
void video_mode_setup(uint16_t show_screen, uint16_t& error_flag);
// Sets video_mode to the smallest suitable mode for a picture of this logical screen size and
// colour count; leaves it unchanged when no mode is a candidate.
void choose_mode_automatically(uint16_t screen_width, uint16_t screen_height, uint16_t colour_count);
