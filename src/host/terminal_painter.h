// Draws the PC's screen on a character terminal: text modes as characters (CP437 as
// Unicode, the attribute colours), graphics modes as half-block characters, each cell
// two pixels high. Only cells that changed since the last picture are written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pc/display.h"

namespace host {

enum class ColourDepth { sixteen, indexed256, truecolour };

// From $COLORTERM and $TERM (either may be null).
ColourDepth terminal_colour_depth(const char* colorterm, const char* term);
// The xterm 256-colour index nearest to an RGB colour (cube and grey ramp).
int nearest_xterm256(uint32_t rgb);
// The PC attribute colour (0-15, standard palette) nearest to an RGB colour.
int nearest_pc_colour(uint32_t rgb);

class TerminalPainter {
  public:
    explicit TerminalPainter(ColourDepth depth) : depth_(depth) {}
    // A new terminal size: the next picture is drawn in full.
    void resize(int columns, int rows);
    // The terminal was cleared or drawn over: the next picture is drawn in full.
    void redraw_all() { full_redraw_ = true; }
    // The escape sequences and characters that bring the terminal up to date.
    std::string paint_text(const pc::TextScreen& screen);
    std::string paint_graphics(const pc::Frame& frame);

  private:
    // Colours are RGB with true colour, else a palette index.
    struct Cell {
        char32_t glyph = U' ';
        uint32_t foreground = 0, background = 0;
        bool operator==(const Cell&) const = default;
    };
    std::string emit(const std::vector<Cell>& cells, int cursor_row, int cursor_column);
    uint32_t colour(uint32_t rgb, int pc_index) const;
    void append_sgr(std::string& out, const Cell& cell) const;

    ColourDepth depth_;
    int columns_ = 80, rows_ = 25;
    std::vector<Cell> shown_;  // what the terminal holds, columns_ x rows_
    bool full_redraw_ = true;
};

}  // namespace host
