// Finding the display and building the video mode table from it.
#pragma once
#include <cstdint>

// Once, first thing at start-up: keeps the start-up BIOS mode, detects the display, sets the
// console colours in Settings from it and clears every user mark.
void video_startup();
// Display combination code, EGA switches or CRT controller probes; 255 when nothing answers.
uint16_t detect_display();
// True when a CRT controller answers at index port `port` (3D4h or 3B4h).
bool crt_controller_present(uint16_t port);
// Fills entries 1 .. mode_count - 1 (built-in then driver modes), the counters, display_code
// and the detected marks. The user's BIOS entry and the text entry are left to video_mode_setup.
void build_mode_table();
