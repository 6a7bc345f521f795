/*
 * Draws Okidata graphics and plain text onto pages. `step` reads one byte at a time, or an ETX
 * pair while in graphics, and `graphics_` chooses how each byte is read. `column` turns a
 * seven-bit pattern into a dot strip at the head position `x_`, `y_`, and `line_feed` moves down
 * and ejects each page the head passes.
 */
#include "host/pages/okidata_printer.h"

namespace host::pages {
namespace {

// Graphics columns at 80 to the inch, pins 1/72 inch apart; a graphics line is seven pins.
constexpr int64_t column_width = inch / 80;
constexpr int64_t pin_pitch = inch / 72;
constexpr int64_t graphics_line = 7 * pin_pitch;

constexpr uint8_t etx = 0x03;
constexpr uint8_t stx = 0x02;
constexpr uint8_t so = 0x0E;
constexpr uint8_t dc4 = 0x14;

}  // namespace

OkidataPrinter::OkidataPrinter(Paper paper, PageDone page_done) : PrinterLanguage(paper, std::move(page_done)) {}

void OkidataPrinter::line_feed(int64_t amount) {
    y_ += amount;
    // A loop so the overshoot carries onto the next sheet: with y_ 0.1 inch past the height, one
    // eject leaves y_ at 0.1 inch.
    while (y_ >= paper().height) {
        eject();
        y_ -= paper().height;
    }
}

void OkidataPrinter::column(uint8_t pattern) {
    DotStrip s;
    s.x = head_left_offset + x_;
    s.y = y_;
    s.dx = column_width;
    s.dy = pin_pitch;
    s.columns = 1;
    s.rows = 7;
    s.dots.resize(7);
    for (int pin = 0; pin < 7; ++pin) s.dots[size_t(pin)] = (pattern >> pin) & 1;
    // A blank column adds no strip but still advances the head.
    if (pattern & 0x7F) page().add(std::move(s));
    x_ += column_width;
}

Step OkidataPrinter::step(const uint8_t* bytes, size_t n) {
    const uint8_t c = bytes[0];
    // In graphics the top bit is masked, so 0x83 also reads as ETX; in text only 0x03 does.
    if ((graphics_ ? c & 0x7F : c) == etx) {
        // The command is the following byte, so both are needed.
        if (n < 2) return {0, 2};
        const uint8_t command = bytes[1] & 0x7F;
        if (!graphics_) {
            // ETX in text mode enters graphics; the next byte is interpreted on its own.
            graphics_ = true;
            return {1, 0};
        }
        switch (command) {
            // ETX ETX draws the second byte as a column.
            case etx: column(bytes[1]); break;
            case so: x_ = 0; line_feed(graphics_line); break;
            case dc4: line_feed(graphics_line); break;
            case stx: graphics_ = false; break;
            default: break;  // other graphics commands draw nothing here
        }
        return {2, 0};
    }
    if (graphics_) {
        column(c);
        return {1, 0};
    }
    switch (c) {
        case 0x0D: x_ = 0; break;
        case 0x0A: line_feed(six_lines); break;
        case 0x0C: eject(); x_ = 0; y_ = 0; break;
        default:
            if (c >= 0x20 && c != 0x7F) {
                // The character cell is one pica wide and eight pins tall.
                draw_character(c, head_left_offset + x_, y_, pica, 8 * pin_pitch);
                x_ += pica;
            }
    }
    return {1, 0};
}

}  // namespace host::pages
