// Pictures at the terminal's own resolution: which graphics protocol the terminal speaks
// (asked once at start, with a short time-out), and the painter that shows the PC's
// graphics screens with it, scaled to the terminal's pixels and sent again only where
// the picture changed.
#pragma once
#include <cstdint>
#include <string>

#include "pc/display.h"

namespace host {

enum class TerminalGraphics { automatic, kitty, sixel, iterm, blocks };

// The --terminal-graphics words: auto, kitty, sixel, iterm, blocks.
bool parse_terminal_graphics(const std::string& word, TerminalGraphics& graphics);
const char* terminal_graphics_name(TerminalGraphics graphics);

// What the terminal said to the query.
struct TerminalAnswers {
    bool complete = false;                // the device attributes came back, so every earlier answer is in
    bool kitty = false;                   // the kitty graphics query was answered OK
    bool sixel = false;                   // the device attributes list 4
    bool iterm = false;                   // iTerm2 reported its cell size
    int cell_width = 0, cell_height = 0;  // pixels of one character cell, 0 when unknown
};

// The query: a kitty graphics query, the cell size (CSI 16 t), iTerm2's cell size and the
// primary device attributes last, which every terminal answers, and in order.
extern const char terminal_graphics_query[];

// Takes the answers out of `input`, the bytes read so far, and adds every other byte
// (keys typed meanwhile) to `keys` in order. A sequence cut off at the end stays in
// `input` for the next read.
void take_terminal_answers(std::string& input, TerminalAnswers& answers, std::string& keys);

// Writes the query to `out_fd` and reads the answers from `in_fd` for up to
// `timeout_ms`; keys typed meanwhile go to `keys`.
TerminalAnswers query_terminal(int in_fd, int out_fd, int timeout_ms, std::string& keys);

// The protocol to use: the forced one, else the best the terminal answered for (kitty,
// iTerm2, sixel), else half blocks. $TERM_PROGRAM names iTerm2 when it did not answer,
// unless the program runs inside tmux or screen, which pass no pictures through.
TerminalGraphics choose_terminal_graphics(TerminalGraphics wanted, const TerminalAnswers& answers,
                                          const char* term_program, bool multiplexer);

// The frame scaled (nearest pixel) to the largest size that shows its aspect within
// max_width x max_height.
pc::Frame scale_to_fit(const pc::Frame& frame, int max_width, int max_height);

class GraphicsPainter {
  public:
    explicit GraphicsPainter(TerminalGraphics protocol) : protocol_(protocol) {}
    // The terminal's size in cells and the pixels of one cell: the next picture is sent whole.
    void resize(int columns, int rows, int cell_width, int cell_height);
    // What brings the terminal's picture up to date with `frame`: nothing when it is
    // unchanged; with sixel, only the cell rows that changed.
    std::string paint(const pc::Frame& frame);
    // Takes the picture away before text is drawn again; empty when none is shown.
    std::string leave();

  private:
    TerminalGraphics protocol_;
    int columns_ = 80, rows_ = 25, cell_width_ = 8, cell_height_ = 16;
    bool on_screen_ = false;
    pc::Frame shown_;  // the scaled picture the terminal holds
    uint32_t next_id_ = 1;
};

}  // namespace host
