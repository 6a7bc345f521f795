/*
 * Interprets a byte stream for a dot-matrix printer in the Epson or IBM Proprinter dialect. Text
 * becomes glyphs, and bit-image escapes become dot strips on the current page. step is handed the
 * bytes at hand and returns a Step: how many it consumed or, when a command is cut short, how many
 * it needs in all. Head position, line spacing, form length and character width carry over between
 * calls. A line feed past the form length ejects a page, as on continuous paper.
 */
#include "host/pages/dot_matrix_printer.h"

#include <cstring>

namespace host::pages {
namespace {

constexpr int64_t default_line_spacing = six_lines;

constexpr uint8_t esc = 0x1B;

// Horizontal densities of ESC * by mode (0 where the mode is not an 8- or 24-dot image).
int star_mode_dpi(uint8_t mode, int& bytes_per_column) {
    // Modes 0-7 carry one byte, or 8 dots, per column, and modes 32, 33 and 38-40 carry three
    // bytes, or 24 dots; mode 39, for example, gives 180 dpi. Any other mode gives 0 dpi and 0
    // bytes.
    bytes_per_column = 1;
    switch (mode) {
        case 0: return 60;
        case 1: case 2: return 120;
        case 3: return 240;
        case 4: return 80;
        case 5: return 72;
        case 6: return 90;
        case 7: return 144;
    }
    bytes_per_column = 3;
    switch (mode) {
        case 32: return 60;
        case 33: return 120;
        case 38: return 90;
        case 39: return 180;
        case 40: return 360;
    }
    bytes_per_column = 0;
    return 0;
}

// Parameter bytes of the Epson escapes that only set a mode this printer does not draw
// (fonts, pitches, margins, character sets); all others have none.
size_t epson_parameter_bytes(uint8_t c) {
    // Counts only the bytes after ESC and the letter: ESC : skips three, ESC $ two. Escapes
    // handled directly in escape get here only when their case breaks out for the other family.
    switch (c) {
        case 'R': case 'x': case 'W': case '-': case '!': case 'U': case 'N': case 'Q': case 'l':
        case 'S': case 'k': case 'p': case 't': case 's': case 'i': case 'a': case 'w': case 'r':
        case 'q': case 'I': case 'm': case '/': case 'j': case 'X': case 'c': case '%':
            return 1;
        case '$': case '\\': case 'e': case 'f': case '?':
            return 2;
        case ':':
            return 3;
    }
    return 0;
}

// The same table for the Proprinter; ESC X takes two bytes.
size_t ibm_parameter_bytes(uint8_t c) {
    switch (c) {
        case 'U': case 'W': case '-': case '_': case 'S': case 'N': case 'I': case 'Q': case 'j':
        case '^': case 'R': case 'r': case 'F':
            return 1;
        case 'X':
            return 2;
    }
    return 0;
}

}  // namespace

// reset sets the spacing and the width. The form length starts at the paper height and, unlike
// those, survives ESC @.
DotMatrixPrinter::DotMatrixPrinter(DotMatrixFamily family, bool pins24, Paper paper, PageDone page_done)
    : PrinterLanguage(paper, std::move(page_done)), family_(family), pins24_(pins24) {
    reset();
    form_length_ = paper.height;
}

void DotMatrixPrinter::reset() {
    line_spacing_ = default_line_spacing;
    ibm_stored_spacing_ = default_line_spacing;
    character_width_ = pica;
    auto_line_feed_ = false;
}

int64_t DotMatrixPrinter::feed_unit() const {
    if (vertical_units_ > 0) return inch / vertical_units_;
    return pins24_ && family_ == DotMatrixFamily::epson ? inch / 180 : inch / 216;
}

// With IBM auto line feed (ESC 5 with an odd byte), a CR also advances one line.
void DotMatrixPrinter::carriage_return() {
    x_ = 0;
    if (auto_line_feed_) line_feed(line_spacing_);
}

// A feed that crosses several sheets ejects once per sheet and keeps the remainder as the position
// on the new one. When form_length_ is 0 or less, nothing ejects.
void DotMatrixPrinter::line_feed(int64_t amount) {
    y_ += amount;
    // Continuous paper: past the bottom of a sheet the head is on the next one.
    while (y_ >= form_length_ && form_length_ > 0) {
        eject();
        y_ -= form_length_;
    }
}

// Unlike running off the bottom, FF ejects at once, even mid-page, and puts the head back at the
// top-left corner.
void DotMatrixPrinter::form_feed() {
    eject();
    x_ = 0;
    y_ = 0;
}

// Builds a strip of pins rows by columns dots, stored row by row with the top pin in row 0. Byte
// pin/8 of each column holds eight pins, so the 24-dot column 80h 00h 01h sets pins 0 and 23. The
// strip is added only if a dot is set, but the head always moves by columns times 1/dpi inch.
void DotMatrixPrinter::graphics(const uint8_t* data, size_t columns, int bytes_per_column, int dpi) {
    const int pins = bytes_per_column * 8;
    // 24-pin heads print 8-dot images with every third pin, at 1/60 inch.
    const int64_t pin_pitch = bytes_per_column == 3 ? inch / 180 : pins24_ ? inch / 60 : inch / 72;
    const int64_t dx = inch / dpi;
    DotStrip s;
    s.x = head_left_offset + x_;
    s.y = y_;
    s.dx = dx;
    s.dy = pin_pitch;
    s.columns = int(columns);
    s.rows = pins;
    s.dots.assign(size_t(pins) * columns, 0);
    bool any = false;
    for (size_t col = 0; col < columns; ++col)
        for (int pin = 0; pin < pins; ++pin) {
            const uint8_t byte = data[col * size_t(bytes_per_column) + size_t(pin / 8)];
            const uint8_t dot = (byte >> (7 - pin % 8)) & 1;  // the top pin is bit 7
            s.dots[size_t(pin) * columns + col] = dot;
            any = any || dot;
        }
    if (any) page().add(std::move(s));
    x_ += int64_t(columns) * dx;
}

// Takes one byte per call; only ESC may consume more or ask for more. Other control bytes below
// 20h and DEL are swallowed with no effect.
Step DotMatrixPrinter::step(const uint8_t* bytes, size_t n) {
    const uint8_t c = bytes[0];
    switch (c) {
        case esc: return escape(bytes, n);
        case 0x0D: carriage_return(); break;
        case 0x0A: case 0x0B: line_feed(line_spacing_); break;
        case 0x0C: form_feed(); break;
        // Backspace moves back one character cell and stops at the left edge.
        case 0x08: x_ = x_ >= character_width_ ? x_ - character_width_ : 0; break;
        // Tab jumps to the next multiple of eight cells, even from a stop: from x = 0 it goes to
        // eight cells, and from eight cells to sixteen.
        case 0x09: x_ = (x_ / (8 * character_width_) + 1) * 8 * character_width_; break;
        default:
            if (c >= 0x20 && c != 0x7F) {
                // Text: 8 x 8 glyphs, eight pins high.
                draw_character(c, head_left_offset + x_, y_, character_width_, 8 * (inch / 72));
                x_ += character_width_;
            }
            break;
    }
    return {1, 0};
}

// Each command first checks that it has its bytes, and otherwise reports the full length it needs.
// For counted commands that length is known only once the count is there: ESC K with a count of
// 100 asks for 4 bytes and then for 104.
Step DotMatrixPrinter::escape(const uint8_t* bytes, size_t n) {
    if (n < 2) return {0, 2};
    const uint8_t c = bytes[1];
    const bool ibm = family_ == DotMatrixFamily::ibm;
    auto need = [&](size_t count) { return n >= count; };
    switch (c) {
        // K, L, Y and Z are 8-dot images at 60, 120, 120 and 240 dpi, with a 16-bit column count
        // after the letter.
        case 'K': case 'L': case 'Y': case 'Z': {
            if (!need(4)) return {0, 4};
            const size_t columns = count16(bytes + 2);
            if (!need(4 + columns)) return {0, 4 + columns};
            const int dpi = c == 'K' ? 60 : c == 'Z' ? 240 : 120;
            graphics(bytes + 4, columns, 1, dpi);
            return {4 + columns, 0};
        }
        // A mode byte, then a 16-bit count in bytes 3-4, then the data. A 24-dot mode switches the
        // head to 24 pins, which changes later ESC A spacing, the feed units and the 8-dot pin
        // pitch.
        case '*': {
            if (ibm) break;
            if (!need(5)) return {0, 5};
            int per_column = 0;
            const int dpi = star_mode_dpi(bytes[2], per_column);
            const size_t columns = count16(bytes + 3);
            // An unknown mode is taken as 8-dot data, so the stream stays in step.
            const size_t data = columns * size_t(per_column ? per_column : 1);
            if (!need(5 + data)) return {0, 5 + data};
            if (per_column == 3) pins24_ = true;
            if (dpi) graphics(bytes + 5, columns, per_column, dpi);
            return {5 + data, 0};
        }
        case '[':
            if (ibm) return ibm_bracket(bytes, n);
            break;
        case '(': {  // ESC/P2 extended commands: a counted parameter block
            if (ibm) break;
            // The letter is followed by a count in bytes 3-4, and the whole block is skipped.
            if (!need(5)) return {0, 5};
            const size_t len = count16(bytes + 3);
            return need(5 + len) ? Step{5 + len, 0} : Step{0, 5 + len};
        }
        case '@':
            reset();
            return {2, 0};
        case '0': line_spacing_ = inch / 8; return {2, 0};
        case '1': line_spacing_ = 7 * inch / 72; return {2, 0};
        // On Epson, ESC 2 restores 1/6 inch; on the IBM it applies the spacing stored by ESC A.
        case '2':
            line_spacing_ = ibm ? ibm_stored_spacing_ : default_line_spacing;
            return {2, 0};
        case '3':
            if (!need(3)) return {0, 3};
            line_spacing_ = bytes[2] * feed_unit();
            return {3, 0};
        // On the IBM, ESC A only stores n/72 inch for a later ESC 2. On Epson it sets n/60 inch
        // (24 pins) or n/72 inch at once.
        case 'A':
            if (!need(3)) return {0, 3};
            if (ibm)
                ibm_stored_spacing_ = bytes[2] * (inch / 72);
            else
                line_spacing_ = bytes[2] * (pins24_ ? inch / 60 : inch / 72);
            return {3, 0};
        case 'J':
            if (!need(3)) return {0, 3};
            line_feed(bytes[2] * feed_unit());
            return {3, 0};
        // ESC C n sets the form length to n lines at the current spacing. ESC C 0 n sets n inches,
        // and 0 inches leaves the length unchanged.
        case 'C':
            if (!need(3)) return {0, 3};
            if (bytes[2] == 0) {
                if (!need(4)) return {0, 4};
                if (bytes[3]) form_length_ = bytes[3] * inch;
                return {4, 0};
            }
            form_length_ = bytes[2] * line_spacing_;
            return {3, 0};
        // The pitch letters act on Epson only; on the IBM they consume just their two bytes.
        case 'P': if (!ibm) character_width_ = pica; return {2, 0};
        case 'M': if (!ibm) character_width_ = inch / 12; return {2, 0};
        case 'g': if (!ibm) character_width_ = inch / 15; return {2, 0};
        case ':':
            if (ibm) {
                character_width_ = inch / 12;
                return {2, 0};
            }
            break;
        // On the IBM, ESC 5 sets auto line feed from one parameter byte; on Epson it takes no
        // parameter.
        case '5':
            if (ibm) {
                if (!need(3)) return {0, 3};
                auto_line_feed_ = bytes[2] & 1;
                return {3, 0};
            }
            return {2, 0};
        // The stops are read up to the NUL and dropped. If no NUL is among the bytes at hand, the
        // step reports 0 needed.
        case 'D': case 'B': {  // tab stops, ended by NUL
            const void* end = std::memchr(bytes + 2, 0, n - 2);
            if (!end) return {0, 0};
            return {size_t(static_cast<const uint8_t*>(end) - bytes) + 1, 0};
        }
    }
    // Every other escape, including those whose case broke out for the other family, skips its
    // listed parameter bytes. Unknown letters take two bytes in all.
    const size_t parameters = ibm ? ibm_parameter_bytes(c) : epson_parameter_bytes(c);
    return need(2 + parameters) ? Step{2 + parameters, 0} : Step{0, 2 + parameters};
}

// The Proprinter's ESC [ commands: ESC [ letter, a 16-bit count, that many bytes.
Step DotMatrixPrinter::ibm_bracket(const uint8_t* bytes, size_t n) {
    // Reads ESC [, the letter and a count in bytes 3-4, then consumes all 5 + count bytes whether
    // or not the letter is understood.
    if (n < 5) return {0, 5};
    const uint8_t letter = bytes[2];
    const size_t count = count16(bytes + 3);
    if (n < 5 + count) return {0, 5 + count};
    const uint8_t* data = bytes + 5;
    // The count includes the mode byte, so the columns are (count - 1) divided by the bytes per
    // column, and any leftover byte is skipped. Modes 0-3 are 8-dot at 60, 120, 120 and 240 dpi,
    // and 8, 9, 11 and 12 are 24-dot at 60, 120, 180 and 360. Mode 10 and the rest draw nothing.
    if (letter == 'g' && count >= 1) {
        // Graphics: a mode byte, then the columns; modes 8 and up are 24-dot images.
        const uint8_t mode = data[0];
        const bool dots24 = mode >= 8;
        static constexpr int dpi_8[4] = {60, 120, 120, 240};
        static constexpr int dpi_24[5] = {60, 120, 0, 180, 360};
        const int dpi = dots24 ? (mode - 8 < 5 ? dpi_24[mode - 8] : 0) : (mode < 4 ? dpi_8[mode] : 0);
        const int per_column = dots24 ? 3 : 1;
        if (dots24) pins24_ = true;
        if (dpi) graphics(data + 1, (count - 1) / size_t(per_column), per_column, dpi);
    } else if (letter == '\\' && count >= 4) {
        // Set vertical units: the third and fourth bytes are the units per inch, low byte first.
        const int64_t units = int64_t(data[2]) | int64_t(data[3]) << 8;
        // Only 1 to 1440 units per inch are taken; any other value keeps the previous setting.
        if (units > 0 && units <= 1440) vertical_units_ = units;
    }
    return {5 + count, 0};
}

}  // namespace host::pages
