#include "printer_decoder.h"

#include <cstdio>

namespace {

void set_dot(DotPage& page, int row, int column) {
    if (row < 0 || column < 0) {
        page.problems += "dot outside the page; ";
        return;
    }
    if (page.dots.size() <= size_t(row)) page.dots.resize(row + 1);
    auto& line = page.dots[row];
    if (line.size() <= size_t(column)) line.resize(column + 1, 0);
    line[column] = 1;
}

// A cursor that moves in vertical units (1/216 inch on the FX and the Proprinter, 1/180 inch
// on the 24-pin printers) and places pins `pin_pitch` units apart.
struct DotMatrix {
    DotPage page;
    const std::vector<uint8_t>& in;
    size_t at = 0;
    int units_per_inch, pin_pitch, row_pitch;
    int line_spacing, y = 0, x = 0;
    int origin = -1;

    DotMatrix(const std::vector<uint8_t>& bytes, int units, int pins, int rows)
        : in(bytes), units_per_inch(units), pin_pitch(pins), row_pitch(rows), line_spacing(units / 6) {}

    bool more(size_t n = 1) const { return at + n <= in.size(); }
    uint8_t next() { return more() ? in[at++] : 0; }
    uint16_t word() {
        uint16_t lo = next();
        return uint16_t(lo | next() << 8);
    }

    void dot(int pin, int column) {
        if (origin < 0) origin = y;
        const int units = y - origin + pin * pin_pitch;
        if (units % row_pitch != 0) page.problems += "pin between rows; ";
        set_dot(page, units / row_pitch, column);
    }

    // `columns` columns of `bytes_per_column` bytes, top pins first, bit 7 the top pin of a byte.
    void graphics(uint16_t columns, int bytes_per_column) {
        if (!more(size_t(columns) * bytes_per_column)) page.problems += "graphics data cut short; ";
        for (uint16_t c = 0; c < columns; ++c)
            for (int b = 0; b < bytes_per_column; ++b) {
                const uint8_t v = next();
                for (int bit = 0; bit < 8; ++bit)
                    if (v & (0x80 >> bit)) dot(b * 8 + bit, x + c);
            }
        x += columns;
        ++page.bands;
    }

    void escape() {
        const uint8_t c = next();
        switch (c) {
            case '@':
                line_spacing = units_per_inch / 6;
                break;
            case '2':
                line_spacing = units_per_inch / 6;
                break;
            case '6':
            case 'P':
            case 'G':
            case ':':
                break;
            case 'R':
            case 'x':
            case 'U':
            case '5':
                next();
                break;
            case 'C':
                if (next() == 0) next();  // ESC C 0 n: page length in inches
                break;
            case 'A':
                line_spacing = next() * units_per_inch / 72;
                break;
            case '3':
                line_spacing = next();
                break;
            case 'Z':
                graphics(word(), 1);
                break;  // quadruple density, 8 pins
            case 'L':
                graphics(word(), 1);
                break;  // double density
            case '*': {
                const uint8_t mode = next();
                graphics(word(), mode >= 32 ? 3 : 1);
                break;
            }
            case '[': {
                const uint8_t kind = next();
                const uint16_t n = word();
                if (kind == '\\') {  // set vertical units: four bytes, the last two the units per inch
                    uint8_t b[4] = {next(), next(), next(), next()};
                    units_per_inch = b[2] | b[3] << 8;
                    for (uint16_t i = 4; i < n; ++i) next();
                } else if (kind == 'g') {  // mode byte, then three bytes a column
                    const uint8_t mode = next();
                    if (mode != 0x0C) page.problems += "unexpected ESC [ g mode; ";
                    if ((n - 1) % 3 != 0) page.problems += "ESC [ g count not three a column; ";
                    graphics(uint16_t((n - 1) / 3), 3);
                } else {
                    page.problems += "unknown ESC [ command; ";
                }
                break;
            }
            default: {
                char text[40];
                std::snprintf(text, sizeof text, "unknown ESC %02X; ", c);
                page.problems += text;
            }
        }
    }

    void run() {
        while (more()) {
            const uint8_t c = next();
            if (c == 0x1B)
                escape();
            else if (c == '\r')
                x = 0;
            else if (c == '\n')
                y += line_spacing;
            else if (c == 0x0C)
                page.page_ejected = true;
            else
                page.problems += "unexpected byte; ";
        }
    }
};

// Okidata MicroLine: ETX enters graphics; there each byte with bit 7 set is one column of
// seven wires, bit 0 the top one; ETX ETX is a column reading 3, ETX SO a graphics line feed
// of 7/72 inch with carriage return, ETX STX leaves graphics. The doubled ETX is recognised
// also when it arrives with bit 7 set, as on a 7-bit interface.
DotPage decode_okidata(const std::vector<uint8_t>& in) {
    DotPage page;
    bool graphics = false;
    int row = 0, x = 0;
    bool band_open = false;
    auto column = [&](uint8_t v) {
        for (int bit = 0; bit < 7; ++bit)
            if (v & (1 << bit)) set_dot(page, row + bit, x);
        ++x;
        band_open = true;
    };
    for (size_t i = 0; i < in.size(); ++i) {
        const uint8_t c = in[i];
        if (!graphics) {
            if (c == 0x03)
                graphics = true;
            else if (c == 0x0C)
                page.page_ejected = true;
            else
                page.problems += "unexpected byte outside graphics; ";
            continue;
        }
        if ((c & 0x7F) == 0x03) {
            const uint8_t d = i + 1 < in.size() ? in[++i] : 0;
            if ((d & 0x7F) == 0x03) {
                column(0x83);
            } else if (d == 0x0E) {
                if (band_open) ++page.bands;
                band_open = false;
                row += 7;
                x = 0;
            } else if (d == 0x02) {
                graphics = false;
            } else {
                page.problems += "unknown ETX command; ";
            }
            continue;
        }
        if (!(c & 0x80)) page.problems += "graphics byte without bit 7; ";
        column(c);
    }
    if (page.dots.size() < size_t(row)) page.dots.resize(row);
    return page;
}

// PCL: ESC, a parameterised character, a group character, then values each ended by a letter
// (lower case: another value of the same group follows). Transfer raster data carries its bytes.
DotPage decode_pcl(const std::vector<uint8_t>& in) {
    DotPage page;
    size_t at = 0;
    bool raster = false;
    int raster_row = 0;
    while (at < in.size()) {
        const uint8_t c = in[at++];
        if (c == 0x0C) {
            page.page_ejected = true;
            continue;
        }
        if (c != 0x1B) {
            page.problems += "byte outside a command; ";
            continue;
        }
        if (at >= in.size()) break;
        const uint8_t p = in[at++];
        if (p == 'E') {  // reset: a printed page is ejected
            if (page.bands > 0) page.page_ejected = true;
            continue;
        }
        if (at >= in.size()) break;
        const uint8_t g = in[at++];
        for (;;) {
            long value = 0;
            bool digits = false;
            while (at < in.size() && in[at] >= '0' && in[at] <= '9') {
                value = value * 10 + (in[at++] - '0');
                digits = true;
            }
            if (at >= in.size()) break;
            const uint8_t letter = in[at++];
            const uint8_t upper = letter & 0xDF;
            if (p == '*' && g == 'b' && upper == 'W') {
                if (!raster) page.problems += "raster data outside raster graphics; ";
                for (long i = 0; i < value && at < in.size(); ++i, ++at)
                    for (int bit = 0; bit < 8; ++bit)
                        if (in[at] & (0x80 >> bit)) set_dot(page, raster_row, int(i * 8 + bit));
                if (page.dots.size() < size_t(raster_row + 1)) page.dots.resize(raster_row + 1);
                ++raster_row;
                ++page.bands;
            } else if (p == '*' && g == 'p' && upper == 'Y') {
                page.cursor_y = uint16_t(value);
            } else if (p == '*' && g == 'p' && upper == 'X') {
                page.cursor_x = uint16_t(value);
            } else if (p == '*' && g == 't' && upper == 'R') {
                page.resolution = uint16_t(value);
            } else if (p == '*' && g == 'r' && upper == 'A') {
                raster = true;
            } else if (p == '*' && g == 'r' && upper == 'B') {
                raster = false;
            } else if ((p == '&' && g == 'l' && (upper == 'O' || upper == 'E')) ||
                       (p == '*' && g == 'r' && (upper == 'F' || upper == 'S'))) {
                // orientation, top margin, presentation, raster width: no effect on the dots
            } else {
                page.problems += "unknown PCL command; ";
            }
            (void)digits;
            if (letter == upper) break;  // an upper-case letter ends the command
        }
    }
    return page;
}

}  // namespace

DotPage decode_printer_stream(uint16_t printer, const std::vector<uint8_t>& bytes) {
    switch (printer) {
        case 1:
        case 2:
        case 3:
        case 8: {
            DotMatrix m(bytes, 216, 3, 3);  // 72-dpi pins and rows
            m.run();
            return m.page;
        }
        case 4: {
            DotMatrix m(bytes, 216, 3, 1);  // 72-dpi pins, rows every 1/216 inch
            m.run();
            return m.page;
        }
        case 9:
        case 10: {
            DotMatrix m(bytes, 180, 1, 1);  // 24 pins at 180 dpi
            m.run();
            if (m.units_per_inch != 180) m.page.problems += "vertical units not 1/180 inch; ";
            return m.page;
        }
        case 11:
            return decode_okidata(bytes);
        default:
            return decode_pcl(bytes);
    }
}
