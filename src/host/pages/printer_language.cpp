/*
 * Shares page handling among printer languages and hands a port's bytes to a language's step.
 * eject passes a marked page to the page_done callback and loads a fresh sheet of the same paper.
 * draw_character places one text glyph as a solid strip. CommandStream keeps bytes until step can
 * take a whole command.
 */
#include "host/pages/printer_language.h"

#include <utility>

#include "pc/video_state.h"

namespace host::pages {

void PrinterLanguage::eject() {
    if (page_.blank()) return;
    const Paper paper = page_.paper();
    page_done_(page_);
    page_ = PrintedPage(paper);
}

void PrinterLanguage::draw_character(uint8_t ch, int64_t x, int64_t y, int64_t width, int64_t height) {
    if (ch <= 0x20) return;
    // The PC's own 8 x 8 ROM glyphs: code page 437, as the program's text was written.
    const uint8_t* glyph = pc::video::rom_font(8) + size_t(ch) * 8;
    DotStrip s;
    s.x = x;
    s.y = y;
    // Each glyph dot spans an eighth of the cell, for example a pica cell of 4320 units gives dx
    // 540.
    s.dx = width / 8;
    s.dy = height / 8;
    s.columns = 8;
    s.rows = 8;
    s.solid = true;
    s.dots.resize(64);
    bool any = false;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            s.dots[size_t(r * 8 + c)] = (glyph[r] >> (7 - c)) & 1;
            any = any || s.dots[size_t(r * 8 + c)];
        }
    // A character with no ink adds no strip, so the page can still count as blank.
    if (any) page_.add(std::move(s));
}

void CommandStream::put(PrinterLanguage& printer, uint8_t byte) {
    pending_.push_back(byte);
    if (pending_.size() >= needed_) flush(printer);
}

void CommandStream::flush(PrinterLanguage& printer) {
    size_t pos = 0;
    needed_ = 0;
    while (pos < pending_.size()) {
        const Step s = printer.step(pending_.data() + pos, pending_.size() - pos);
        if (s.used == 0) {
            // If 3 bytes wait and step asks for 5, put waits for 5. A request of 0, or one not
            // above 3, waits for 4, one more byte.
            needed_ = s.needed > pending_.size() - pos ? s.needed : pending_.size() - pos + 1;
            break;
        }
        pos += s.used;
    }
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(pos));
}

}  // namespace host::pages
