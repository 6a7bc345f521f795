/*
 * Interprets PCL onto pages. `step` handles control characters and text. `escape` splits an escape
 * sequence into one or more value-letter commands for `command`, which changes the cursor,
 * margins, orientation and raster state. `raster_row` expands a row with `expand_row` and adds it
 * as a one-row dot strip at the cursor, then moves down one row. `reset` restores the model's
 * defaults; it runs at construction and on ESC E, after that page is ejected.
 */
#include "host/pages/pcl_printer.h"

#include <algorithm>
#include <cmath>

namespace host::pages {
namespace {

constexpr int64_t pcl_unit = inch / 300;  // cursor positions are in 300ths of an inch
// The logical page begins this far in from the paper's left edge (LaserJet, letter/A4).
constexpr int64_t portrait_left_offset = 75 * pcl_unit;
constexpr int64_t landscape_left_offset = 60 * pcl_unit;
constexpr int64_t line_height = six_lines;
constexpr int64_t character_width = pica;
constexpr int64_t default_top_margin = inch / 2;
// A row longer than this many bytes is cut (a 600 dpi row across 14 inches is 1050).
constexpr size_t max_row_bytes = 8192;

constexpr uint8_t esc = 0x1B;

// Group characters are 0x60..0x7E (lower case and `{|}~`); final letters are 0x40..0x5E (upper
// case and @[\]^).
bool is_group(uint8_t c) { return c >= 0x60 && c <= 0x7E; }
bool is_final(uint8_t c) { return c >= 0x40 && c <= 0x5E; }

// TIFF PackBits and PCL run-length rows, expanded into `out` (at most max_row_bytes).
void expand_row(int compression, const uint8_t* data, size_t length, std::vector<uint8_t>& out) {
    out.clear();
    if (compression == 1) {
        for (size_t i = 0; i + 1 < length && out.size() < max_row_bytes; i += 2)
            out.insert(out.end(), size_t(data[i]) + 1, data[i + 1]);
    } else if (compression == 2) {
        size_t i = 0;
        while (i < length && out.size() < max_row_bytes) {
            const int8_t control = int8_t(data[i++]);
            if (control >= 0) {
                const size_t take = std::min(size_t(control) + 1, length - i);
                out.insert(out.end(), data + i, data + i + take);
                i += take;
            } else if (control != -128 && i < length) {
                out.insert(out.end(), size_t(1 - control), data[i++]);
            }
        }
    } else {
        out.assign(data, data + length);
    }
    if (out.size() > max_row_bytes) out.resize(max_row_bytes);
}

}  // namespace

PclPrinter::PclPrinter(bool thinkjet, Paper paper, PageDone page_done)
    : PrinterLanguage(paper, std::move(page_done)), thinkjet_(thinkjet) {
    reset();
}

void PclPrinter::reset() {
    landscape_ = false;
    resolution_ = thinkjet_ ? 96 : 75;
    raster_width_ = thinkjet_ ? 640 : 0;
    compression_ = 0;
    raster_on_ = false;
    top_margin_ = thinkjet_ ? 0 : default_top_margin;
    cursor_x_ = 0;
    // The cursor starts at the top margin, which is zero on the ThinkJet.
    cursor_y_ = top_margin_;
    raster_x_ = 0;
}

int64_t PclPrinter::logical_left() const {
    if (thinkjet_) return inch / 4;
    return landscape_ ? landscape_left_offset : portrait_left_offset;
}

void PclPrinter::eject_page() {
    eject();
    cursor_x_ = 0;
    cursor_y_ = top_margin_;
}

void PclPrinter::raster_row(const uint8_t* data, size_t length) {
    if (!raster_on_) {  // a transfer without a start starts at the left graphics margin
        raster_on_ = true;
        raster_x_ = 0;
    }
    std::vector<uint8_t> row;
    expand_row(compression_, data, length, row);
    // The ThinkJet's dots: its row width over 6.67 inches (1280: 192 dpi), 96 rows an inch.
    const int64_t dx = thinkjet_ ? inch * 20 / 3 / std::max(raster_width_, 1) : inch / resolution_;
    const int64_t dy = thinkjet_ ? inch / 96 : inch / resolution_;
    size_t dots = row.size() * 8;
    // The ThinkJet drops bits past its row width; the LaserJet draws every bit sent.
    if (thinkjet_) dots = std::min(dots, size_t(raster_width_));
    DotStrip s;
    s.x = logical_left() + raster_x_;
    s.y = cursor_y_;
    s.dx = dx;
    s.dy = dy;
    s.columns = int(dots);
    s.rows = 1;
    s.dots.resize(dots);
    bool any = false;
    for (size_t i = 0; i < dots; ++i) {
        // The high bit is the leftmost dot.
        s.dots[i] = (row[i / 8] >> (7 - i % 8)) & 1;
        any = any || s.dots[i];
    }
    // A blank row adds nothing but still moves the cursor down.
    if (any) page().add(std::move(s));
    cursor_y_ += dy;
}

void PclPrinter::command(uint8_t introducer, uint8_t group, double value, uint8_t letter, const uint8_t* data,
                         size_t length) {
    // Inside a combined sequence such as ESC * p 100 x 200 Y the inner letters are lower case.
    // Clearing 0x20 turns x into X.
    const uint8_t final_letter = uint8_t(letter & ~0x20);  // combined commands end in lower case
    const int number = int(std::lround(value));
    if (introducer == '*' && group == 'b') {
        if (final_letter == 'W') raster_row(data, length);
        if (final_letter == 'M') compression_ = number;
        // Skips rows at the current resolution: 10 at 300 dpi moves 10/300 inch.
        if (final_letter == 'Y') cursor_y_ += int64_t(number) * (inch / resolution_);
    } else if (introducer == '*' && group == 'r') {
        if (final_letter == 'A') {
            raster_on_ = true;
            // ESC * r 1 A starts rows at the cursor's x; any other value starts at the left edge.
            raster_x_ = number == 1 ? cursor_x_ : 0;
        }
        if (final_letter == 'B' || final_letter == 'C') raster_on_ = false;
        if (final_letter == 'S' && number > 0) raster_width_ = std::min(number, 32767);
    } else if (introducer == '*' && group == 't') {
        // Accepts only 75..1200 values that divide inch exactly, so inch / resolution_ has no
        // remainder. The ThinkJet ignores it.
        if (final_letter == 'R' && !thinkjet_ && number >= 75 && number <= 1200 && inch % number == 0)
            resolution_ = number;
    } else if (introducer == '*' && group == 'p') {
        // Values are in 300ths of an inch, clamped, so 300 is one inch. X counts from the logical
        // left and Y from below the top margin, and negatives become 0.
        const int64_t units = int64_t(std::clamp(value, -1e6, 1e6) * double(pcl_unit));
        if (final_letter == 'X') cursor_x_ = std::max<int64_t>(0, units);
        if (final_letter == 'Y') cursor_y_ = top_margin_ + std::max<int64_t>(0, units);
    } else if (introducer == '&' && group == 'l') {
        if (final_letter == 'O' && (number == 0 || number == 1) && landscape_ != (number == 1)) {
            // A new orientation starts a new page turned the other way.
            eject_page();
            landscape_ = number == 1;
            const Paper p = paper();
            // Swaps width and height and keeps the paper's name.
            set_paper(Paper{p.height, p.width, p.name});
        }
        if (final_letter == 'E' && number >= 0 && number < 200) {
            // The margin is counted in lines: 2 gives two line_height units.
            top_margin_ = number * line_height;
            cursor_y_ = top_margin_;
        }
    }
}

Step PclPrinter::escape(const uint8_t* bytes, size_t n) {
    if (n < 2) return {0, 0};
    const uint8_t introducer = bytes[1];
    // Introducers 0x21..0x2F take parameters; other characters make two-character escapes.
    if (introducer < 0x21 || introducer > 0x2F) {
        if (introducer == 'E') {
            eject_page();
            reset();
        }
        return {2, 0};  // the other two-character escapes set nothing drawn here
    }
    size_t i = 2;
    uint8_t group = 0;
    if (i >= n) return {0, 0};
    if (is_group(bytes[i])) group = bytes[i++];
    // value, letter; value, letter ... until an upper-case letter ends the sequence.
    for (;;) {
        double value = 0;
        bool negative = false;
        // Sign, digits, then an optional fraction: "-12.5" gives -12.5.
        if (i < n && (bytes[i] == '+' || bytes[i] == '-')) negative = bytes[i++] == '-';
        while (i < n && bytes[i] >= '0' && bytes[i] <= '9') value = value * 10 + (bytes[i++] - '0');
        if (i < n && bytes[i] == '.') {
            double scale = 0.1;
            for (++i; i < n && bytes[i] >= '0' && bytes[i] <= '9'; ++i, scale /= 10) value += (bytes[i] - '0') * scale;
        }
        // Without the letter the sequence is incomplete, so nothing is consumed.
        if (i >= n) return {0, 0};
        if (negative) value = -value;
        const uint8_t letter = bytes[i++];
        // Consumes the bytes before the bad one and leaves the bad byte unconsumed.
        if (!is_group(letter) && !is_final(letter)) return {i - 1, 0};  // not PCL: drop what was read
        size_t data = 0;
        // W, and ESC & p # X, are followed by `value` bytes of data: ESC * b 3 W carries 3 bytes.
        if ((letter & ~0x20) == 'W' || (introducer == '&' && group == 'p' && (letter & ~0x20) == 'X'))
            data = size_t(std::clamp(value, 0.0, 1e6));
        // Asks for the whole command, data included, before running any of it.
        if (n < i + data) return {0, i + data};
        command(introducer, group, value, letter, bytes + i, data);
        i += data;
        // An upper-case letter ends the sequence; a lower-case one goes on with the next value
        // under the same introducer and group.
        if (is_final(letter)) return {i, 0};
    }
}

Step PclPrinter::step(const uint8_t* bytes, size_t n) {
    const uint8_t c = bytes[0];
    switch (c) {
        case esc: return escape(bytes, n);
        case 0x0D: cursor_x_ = 0; break;
        // A line feed moves down without returning the carriage.
        case 0x0A: cursor_y_ += line_height; break;
        case 0x0C: eject_page(); break;
        default:
            if (c >= 0x20 && c != 0x7F) {
                // Text: the cursor is on the base line, the character cell above it.
                const int64_t top = std::max<int64_t>(0, cursor_y_ - line_height * 3 / 4);
                draw_character(c, logical_left() + cursor_x_, top, character_width, line_height * 3 / 4);
                cursor_x_ += character_width;
            }
    }
    return {1, 0};
}

}  // namespace host::pages
