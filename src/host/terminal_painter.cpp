/*
 * Turns PC text screens and graphics frames into terminal output. paint_text and paint_graphics
 * each build a grid of Cells, columns_ by rows_, with colours converted to the terminal's depth by
 * colour(). They pass the grid to emit, which compares it with shown_ and writes only the cells
 * that differ, moving the cursor and changing colours only when needed. resize and redraw_all set
 * full_redraw_, so the next emit clears the terminal and refills shown_ with placeholder cells.
 */
#include "host/terminal_painter.h"

#include <algorithm>
#include <cstring>

#include "host/cp437.h"
#include "pc/video_state.h"

namespace host {
namespace {

// ANSI numbers colours red-green-blue, the PC blue-green-red.
constexpr int ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Squared distance between two 0xRRGGBB colours, with no root because it is only compared; for
// example 0xFF0000 against black gives 65025.
int distance(uint32_t a, uint32_t b) {
    int dr = int(a >> 16 & 0xFF) - int(b >> 16 & 0xFF);
    int dg = int(a >> 8 & 0xFF) - int(b >> 8 & 0xFF);
    int db = int(a & 0xFF) - int(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}

}  // namespace

// COLORTERM must equal one of the two words exactly, while TERM only has to contain "256color" (as
// in xterm-256color); null or unmatched values fall back to sixteen colours.
ColourDepth terminal_colour_depth(const char* colorterm, const char* term) {
    if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
        return ColourDepth::truecolour;
    if (term && std::strstr(term, "256color")) return ColourDepth::indexed256;
    return ColourDepth::sixteen;
}

// Picks the nearest level per channel in the 6x6x6 cube (indices 16-231), then compares it with
// the nearest grey of the ramp 232-255. For example, 0x808080 gives cube 102 (0x878787, distance
// 147) but grey step 12 (value 128, distance 0), so the result is 244.
int nearest_xterm256(uint32_t rgb) {
    static const int levels[6] = {0, 95, 135, 175, 215, 255};
    auto level = [](int v) {
        int best = 0;
        for (int i = 1; i < 6; ++i)
            if (std::abs(levels[i] - v) < std::abs(levels[best] - v)) best = i;
        return best;
    };
    int r = level(rgb >> 16 & 0xFF), g = level(rgb >> 8 & 0xFF), b = level(rgb & 0xFF);
    int cube = 16 + 36 * r + 6 * g + b;
    uint32_t cube_rgb = uint32_t(levels[r]) << 16 | uint32_t(levels[g]) << 8 | uint32_t(levels[b]);
    int average = int((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)) / 3;
    // The +5 rounds to the nearest ramp value 8+10k, clamped to the 24 steps.
    int grey_step = std::clamp((average - 8 + 5) / 10, 0, 23);
    uint32_t grey = uint32_t(8 + 10 * grey_step);
    uint32_t grey_rgb = grey << 16 | grey << 8 | grey;
    return distance(rgb, grey_rgb) < distance(rgb, cube_rgb) ? 232 + grey_step : cube;
}

// Among the 16 attributes' standard colours, the model's RGBI table.
int nearest_pc_colour(uint32_t rgb) {
    // Ties keep the lower attribute index because the comparison is strict.
    int best = 0;
    for (int i = 1; i < 16; ++i)
        if (distance(rgb, pc::video::cga_colour(uint8_t(i))) < distance(rgb, pc::video::cga_colour(uint8_t(best))))
            best = i;
    return best;
}

void TerminalPainter::resize(int columns, int rows) {
    // Kept at least 1 so the grid is never empty.
    columns_ = std::max(columns, 1);
    rows_ = std::max(rows, 1);
    full_redraw_ = true;
}

uint32_t TerminalPainter::colour(uint32_t rgb, int pc_index) const {
    switch (depth_) {
        case ColourDepth::truecolour:
            return rgb;
        case ColourDepth::indexed256:
            return uint32_t(nearest_xterm256(rgb));
        case ColourDepth::sixteen:
            break;
    }
    // Sixteen-colour terminals use the attribute index when the caller knows it; graphics passes
    // -1, so its RGB is matched instead.
    return uint32_t(pc_index >= 0 ? pc_index : nearest_pc_colour(rgb));
}

void TerminalPainter::append_sgr(std::string& out, const Cell& cell) const {
    char buffer[64];
    switch (depth_) {
        case ColourDepth::truecolour:
            // Each sequence begins with 0 so that attributes left from earlier output are reset
            // before the two colours.
            std::snprintf(buffer, sizeof buffer, "\x1b[0;38;2;%u;%u;%u;48;2;%u;%u;%um",
                          cell.foreground >> 16 & 0xFF, cell.foreground >> 8 & 0xFF, cell.foreground & 0xFF,
                          cell.background >> 16 & 0xFF, cell.background >> 8 & 0xFF, cell.background & 0xFF);
            break;
        case ColourDepth::indexed256:
            std::snprintf(buffer, sizeof buffer, "\x1b[0;38;5;%u;48;5;%um", cell.foreground, cell.background);
            break;
        case ColourDepth::sixteen: {
            // Bright backgrounds as 100-107, which most terminals know.
            unsigned f = cell.foreground & 15, b = cell.background & 15;
            // For example, attribute colour 14 (bright plus 6) gives 90 + ansi_of_pc[6] = 93.
            std::snprintf(buffer, sizeof buffer, "\x1b[0;%d;%dm", (f & 8 ? 90 : 30) + ansi_of_pc[f & 7],
                          (b & 8 ? 100 : 40) + ansi_of_pc[b & 7]);
            break;
        }
    }
    out += buffer;
}

// cells must hold at least rows_ x columns_ entries; both paint functions build exactly that many.
std::string TerminalPainter::emit(const std::vector<Cell>& cells, int cursor_row, int cursor_column) {
    std::string out;
    // A grid of another size cannot be diffed against shown_, so it also forces a full redraw.
    if (full_redraw_ || shown_.size() != cells.size()) {
        out += "\x1b[0m\x1b[2J";
        shown_.assign(cells.size(), Cell{U'\0', 0xFFFFFFFF, 0xFFFFFFFF});
        full_redraw_ = false;
    }
    const Cell* pen = nullptr;
    int at_row = -1, at_column = -1;
    char buffer[32];
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            size_t i = size_t(r) * columns_ + c;
            if (cells[i] == shown_[i]) continue;
            // No move is needed right after the cell to the left was written, because writing a
            // glyph advances the terminal's cursor by one.
            if (r != at_row || c != at_column) {
                std::snprintf(buffer, sizeof buffer, "\x1b[%d;%dH", r + 1, c + 1);
                out += buffer;
            }
            // pen is the last cell written, so colour sequences are sent only when the colours
            // change.
            if (!pen || pen->foreground != cells[i].foreground || pen->background != cells[i].background)
                append_sgr(out, cells[i]);
            pen = &cells[i];
            append_utf8(out, cells[i].glyph);
            shown_[i] = cells[i];
            at_row = r;
            at_column = c + 1;
        }
    }
    // Resets the colours so that later output to the terminal is not tinted.
    if (!out.empty()) out += "\x1b[0m";
    // The cursor is placed and shown only inside the grid; any other position hides it.
    if (cursor_row >= 0 && cursor_row < rows_ && cursor_column >= 0 && cursor_column < columns_) {
        std::snprintf(buffer, sizeof buffer, "\x1b[%d;%dH\x1b[?25h", cursor_row + 1, cursor_column + 1);
        out += buffer;
    } else {
        out += "\x1b[?25l";
    }
    return out;
}

std::string TerminalPainter::paint_text(const pc::TextScreen& screen) {
    Cell blank{U' ', colour(0xAAAAAA, 7), colour(0, 0)};
    std::vector<Cell> cells(size_t(columns_) * rows_, blank);
    int shown_columns = std::min(screen.columns, columns_);
    // Blinking is shown steady; with blink off, attribute bit 7 selects bright backgrounds.
    int background_mask = screen.blink_enabled ? 7 : 15;
    auto cell_at = [&](int r, int c) -> uint16_t {
        size_t i = size_t(r) * screen.columns + c;
        // Cells past the end of the buffer read as a blank with grey on black.
        return i < screen.cells.size() ? screen.cells[i] : 0x0720;
    };
    // A terminal shorter than the screen (25 rows on the usual 24) leaves out the lowest
    // rows that hold nothing, so that the bottom lines (key help, prompts) stay in sight;
    // without enough of them the top rows go.
    std::vector<bool> shown_row(size_t(std::max(screen.rows, 0)), true);
    // Blank rows are dropped from the bottom upward, so the lowest blank row goes first even when
    // it lies mid-screen. The cursor's row is never dropped.
    int excess = screen.rows - rows_;
    for (int r = screen.rows - 1; r >= 0 && excess > 0; --r) {
        bool empty = true;
        for (int c = 0; c < screen.columns && empty; ++c) {
            uint16_t cell = cell_at(r, c);
            uint8_t glyph = uint8_t(cell);
            // The foreground is ignored: a blank glyph on a zero background counts as empty.
            empty = (glyph == ' ' || glyph == 0 || glyph == 0xFF) && (cell >> 12 & background_mask) == 0;
        }
        if (empty && !(screen.cursor_visible && screen.cursor_row == r)) {
            shown_row[size_t(r)] = false;
            --excess;
        }
    }
    // Any rows still over the limit are taken from the top.
    for (int r = 0; r < screen.rows && excess > 0; ++r) {
        if (shown_row[size_t(r)]) {
            shown_row[size_t(r)] = false;
            --excess;
        }
    }
    int out_row = 0, cursor_out_row = -1;
    for (int r = 0; r < screen.rows && out_row < rows_; ++r) {
        if (!shown_row[size_t(r)]) continue;
        // When the cursor's row was dropped, this stays -1 and the cursor is hidden.
        if (r == screen.cursor_row) cursor_out_row = out_row;
        for (int c = 0; c < shown_columns; ++c) {
            uint16_t cell = cell_at(r, c);
            int fg = cell >> 8 & 15, bg = cell >> 12 & background_mask;
            cells[size_t(out_row) * columns_ + c] =
                Cell{cp437_to_unicode(uint8_t(cell)), colour(screen.palette[fg], fg),
                     colour(screen.palette[bg], bg)};
        }
        ++out_row;
    }
    bool cursor = screen.cursor_visible && cursor_out_row >= 0 && screen.cursor_column < shown_columns;
    return emit(cells, cursor ? cursor_out_row : -1, cursor ? screen.cursor_column : -1);
}

std::string TerminalPainter::paint_graphics(const pc::Frame& frame) {
    Cell blank{U' ', colour(0xAAAAAA, 7), colour(0, 0)};
    std::vector<Cell> cells(size_t(columns_) * rows_, blank);
    if (frame.width <= 0 || frame.height <= 0 || frame.pixels.size() < size_t(frame.width) * frame.height)
        return emit(cells, -1, -1);
    // Half-block pixels are about square: fit the picture's shown aspect into the grid.
    double aspect = frame.display_aspect > 0 ? frame.display_aspect : double(frame.width) / frame.height;
    int grid_width = columns_, grid_height = rows_ * 2;
    // Fits the width first, then the height. For example, 80x24 gives a 80x48 grid; at 4:3 the
    // height 60 is too tall, so the picture becomes 64x48 with left = 8.
    int width = grid_width, height = int(width / aspect + 0.5);
    if (height > grid_height) {
        height = grid_height;
        width = std::max(1, int(height * aspect + 0.5));
    }
    height = std::max(height, 1);
    int left = (grid_width - width) / 2;
    // Each grid pixel is the average of the frame pixels it covers.
    auto sample = [&](int x, int y) -> uint32_t {
        // Each grid pixel covers at least one frame pixel; for example, 320 wide into 64 averages
        // frame columns 0-4 for x = 0.
        int x0 = x * frame.width / width, x1 = std::max(x0 + 1, (x + 1) * frame.width / width);
        int y0 = y * frame.height / height, y1 = std::max(y0 + 1, (y + 1) * frame.height / height);
        uint64_t r = 0, g = 0, b = 0, n = 0;
        for (int sy = y0; sy < y1; ++sy) {
            const uint32_t* row = &frame.pixels[size_t(sy) * frame.width];
            for (int sx = x0; sx < x1; ++sx, ++n) {
                r += row[sx] >> 16 & 0xFF;
                g += row[sx] >> 8 & 0xFF;
                b += row[sx] & 0xFF;
            }
        }
        return uint32_t(r / n) << 16 | uint32_t(g / n) << 8 | uint32_t(b / n);
    };
    for (int r = 0; r < rows_ && r * 2 < height; ++r) {
        for (int x = 0; x < width; ++x) {
            uint32_t top = sample(x, r * 2);
            // When the height is odd, the last half-block row gets a black lower half.
            uint32_t bottom = r * 2 + 1 < height ? sample(x, r * 2 + 1) : 0;
            // U+2580 is the upper half block: its foreground paints the top pixel and its
            // background the bottom pixel.
            cells[size_t(r) * columns_ + left + x] = Cell{U'\u2580', colour(top, -1), colour(bottom, -1)};
        }
    }
    return emit(cells, -1, -1);
}

}  // namespace host
