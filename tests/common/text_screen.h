// The text screen read back as the program left it: one row, the whole screen, one cell's
// attribute. Blanks and empty cells at the ends of rows are left out.
#pragma once
#include <cstdint>
#include <string>

#include "pc/display.h"

// Row `row` of the text screen, trailing blanks removed ("" in graphics modes).
inline std::string screen_row(int row) {
    pc::TextScreen screen;
    if (!pc::display_text_screen(screen) || row >= screen.rows) return {};
    std::string text;
    for (int column = 0; column < screen.columns; ++column)
        text += char(screen.cells[size_t(row * screen.columns + column)] & 0xFF);
    while (!text.empty() && (text.back() == ' ' || text.back() == 0)) text.pop_back();
    return text;
}

// The whole screen, rows joined with '\n', trailing empty rows removed ("" when blank or in
// graphics modes).
inline std::string screen_text() {
    pc::TextScreen screen;
    if (!pc::display_text_screen(screen)) return {};
    std::string text;
    for (int row = 0; row < screen.rows; ++row) text += screen_row(row) + "\n";
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The attribute byte of one cell (0 in graphics modes).
inline uint8_t attribute_at(int row, int column) {
    pc::TextScreen screen;
    if (!pc::display_text_screen(screen)) return 0;
    return uint8_t(screen.cells[size_t(row * screen.columns + column)] >> 8);
}
