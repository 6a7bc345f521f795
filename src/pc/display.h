// What the monitor shows, for the front ends: the fitted adapter's current state
// rendered to RGB, or its text cells in text modes.
#pragma once
#include <cstdint>
#include <vector>

namespace pc {

struct Frame {
    int width = 0;   // native pixels, e.g. 720x400 in VGA text mode, 320x200 in mode 13h
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row
    // Width / height of the whole picture as the monitor shows it (4:3 for most modes).
    double display_aspect = 4.0 / 3.0;
};

struct TextScreen {
    int columns = 0, rows = 0;
    std::vector<uint16_t> cells;   // attribute << 8 | character, row by row
    uint32_t palette[16] = {};     // RGB of the 16 attribute colours as currently programmed
    bool blink_enabled = true;     // attribute bit 7 blinks rather than selects bright backgrounds
    int cursor_row = 0, cursor_column = 0;
    bool cursor_visible = true;
};

// Renders the current screen. Always succeeds (a blank frame with no adapter).
void display_render(Frame& frame);
// The same, choosing the blink phase: with `phase_on` false, blinking characters and the
// cursor are in their dark half (front ends that animate blinking alternate the two).
void display_render(Frame& frame, bool phase_on);
// True, with the cells, when the adapter is in a text mode.
bool display_text_screen(TextScreen& screen);
// Grows whenever video memory, video registers or the mode change, so front ends redraw
// only when something changed.
uint64_t display_generation();

// Set by the host: what the speaker does on BEL (teletype 07h).
using BeepSink = void (*)();
void set_beep_sink(BeepSink sink);
void speaker_beep();

}  // namespace pc
