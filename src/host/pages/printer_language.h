// What every printer language interpreter shares: the sheet in the printer, the place where
// finished sheets go, the print head's text, and the way commands are taken from the byte
// stream (one command at a time; an incomplete command waits for its remaining bytes).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/pages/printed_page.h"

namespace host::pages {

constexpr int64_t inch = units_per_inch;
// A dot-matrix head's column 0 sits a quarter inch in from the paper's left edge.
constexpr int64_t head_left_offset = inch / 4;
// Text as printers set it by default: 10 characters and 6 lines to the inch.
constexpr int64_t pica = inch / 10;
constexpr int64_t six_lines = inch / 6;

// The outcome of one interpreting step over the bytes received and not yet used.
struct Step {
    size_t used = 0;    // bytes taken by the command at the start; 0: it is incomplete
    size_t needed = 0;  // with used 0: the bytes the command needs in all (0: one more)
};

class PrinterLanguage {
  public:
    using PageDone = std::function<void(const PrintedPage&)>;
    PrinterLanguage(Paper paper, PageDone page_done) : page_(paper), page_done_(std::move(page_done)) {}
    virtual ~PrinterLanguage() = default;

    // Interprets the command at the start of bytes[0, n) (n > 0).
    virtual Step step(const uint8_t* bytes, size_t n) = 0;
    // The stream has ended: an incomplete command is dropped, a page with marks comes out.
    virtual void finish() { eject(); }

  protected:
    PrintedPage& page() { return page_; }
    const Paper& paper() const { return page_.paper(); }
    // Sends the sheet out if anything was printed on it and loads a blank one.
    void eject();
    // Loads sheets of another size or turned the other way (after an eject).
    void set_paper(Paper paper) { page_ = PrintedPage(paper); }
    // One character of the built-in font (8 x 8 dots) filling the cell of `width` x `height`
    // units at (x, y); control characters draw nothing.
    void draw_character(uint8_t ch, int64_t x, int64_t y, int64_t width, int64_t height);

  private:
    PrintedPage page_;
    PageDone page_done_;
};

// The bytes a port delivers, one at a time, taken by a printer command by command: a command
// whose bytes have not all arrived waits for them; one cut off when the stream ends is dropped.
class CommandStream {
  public:
    void put(PrinterLanguage& printer, uint8_t byte);
    // Interprets what is waiting (at the end of the stream: whatever can be).
    void flush(PrinterLanguage& printer);

  private:
    std::vector<uint8_t> pending_;
    size_t needed_ = 0;
};

// A little-endian 16-bit count from two bytes.
inline size_t count16(const uint8_t* p) { return size_t(p[0]) | size_t(p[1]) << 8; }

}  // namespace host::pages
