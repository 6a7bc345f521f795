/*
 * Turns a text screen into UTF-8 lines by finding the last row with a non-blank cell, then writing
 * each row up to there without its trailing blanks, passing each CP437 code through
 * cp437_to_unicode.
 */
#include "host/final_text.h"

#include "host/cp437.h"

namespace host {

std::string final_text(const pc::TextScreen& screen) {
    auto cell = [&](int r, int c) -> uint8_t {
        size_t at = size_t(r) * size_t(screen.columns) + size_t(c);
        // Cells past the end of the stored array read as a space.
        return at < screen.cells.size() ? uint8_t(screen.cells[at]) : 0x20;
    };
    auto blank = [](uint8_t c) { return c == 0x00 || c == 0x20 || c == 0xFF; };
    int last_row = -1;
    for (int r = 0; r < screen.rows; ++r)
        for (int c = 0; c < screen.columns; ++c)
            if (!blank(cell(r, c))) last_row = r;
    std::string out;
    for (int r = 0; r <= last_row; ++r) {
        int end = screen.columns;
        while (end > 0 && blank(cell(r, end - 1))) --end;
        for (int c = 0; c < end; ++c) append_utf8(out, cp437_to_unicode(cell(r, c)));
        out += '\n';
    }
    return out;
}

}  // namespace host
