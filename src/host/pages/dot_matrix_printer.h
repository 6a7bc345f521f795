// Epson ESC/P (9-pin FX and 24-pin LQ) and IBM Proprinter (and Proprinter X24) printers:
// a head of pins moving across the paper, bit-image graphics a column of dots per byte (or
// three bytes for 24 pins), the paper advanced by line feeds of a settable spacing.
#pragma once
#include "host/pages/printer_language.h"

namespace host::pages {

enum class DotMatrixFamily { epson, ibm };

class DotMatrixPrinter : public PrinterLanguage {
  public:
    // `pins24`: a 24-pin head from the start (LQ, X24); a 9-pin printer becomes one when it
    // receives 24-pin graphics, as only a 24-pin printer would be sent them.
    DotMatrixPrinter(DotMatrixFamily family, bool pins24, Paper paper, PageDone page_done);
    Step step(const uint8_t* bytes, size_t n) override;

  private:
    Step escape(const uint8_t* bytes, size_t n);
    Step ibm_bracket(const uint8_t* bytes, size_t n);
    // Bit-image data: `columns` columns of `bytes_per_column` bytes, `dpi` across.
    void graphics(const uint8_t* data, size_t columns, int bytes_per_column, int dpi);
    void carriage_return();
    void line_feed(int64_t amount);
    void form_feed();
    void reset();
    int64_t feed_unit() const;  // the unit of ESC 3 and ESC J

    DotMatrixFamily family_;
    bool pins24_;
    int64_t x_ = 0;             // head position across, from the left edge of the paper
    int64_t y_ = 0;             // top pin's position down the sheet
    int64_t line_spacing_ = 0;
    int64_t ibm_stored_spacing_ = 0;  // IBM: ESC A sets it, ESC 2 puts it into effect
    int64_t vertical_units_ = 0;      // X24: units per inch of ESC 3 set by ESC [ \ (0: default)
    int64_t character_width_ = 0;
    int64_t form_length_ = 0;
    bool auto_line_feed_ = false;     // IBM ESC 5 1: a carriage return also feeds a line
};

}  // namespace host::pages
