// HP PCL printers (LaserJet, and the ThinkJet's HP mode): escape sequences with a numeric
// value and a parameter letter, raster graphics started at the cursor and sent a row at a
// time, the page ejected by a form feed or a reset.
#pragma once
#include "host/pages/printer_language.h"

namespace host::pages {

class PclPrinter : public PrinterLanguage {
  public:
    // `thinkjet`: rows of 1280 dots across 6.67 inches and 96 rows an inch, the ThinkJet's
    // only graphics resolution.
    PclPrinter(bool thinkjet, Paper paper, PageDone page_done);
    Step step(const uint8_t* bytes, size_t n) override;

  private:
    Step escape(const uint8_t* bytes, size_t n);
    // One parameterized command: `group` `value` `letter`, with `data` following for W.
    void command(uint8_t introducer, uint8_t group, double value, uint8_t letter, const uint8_t* data,
                 size_t length);
    void raster_row(const uint8_t* data, size_t length);
    void reset();
    void eject_page();
    int64_t logical_left() const;

    bool thinkjet_;
    bool landscape_ = false;
    int resolution_ = 75;       // raster dots per inch
    int raster_width_ = 0;      // ThinkJet: dots per row (ESC * r # S)
    int compression_ = 0;
    bool raster_on_ = false;
    int64_t cursor_x_ = 0;      // from the logical page's left edge
    int64_t cursor_y_ = 0;      // from the top of the page
    int64_t raster_x_ = 0;      // where the raster's rows begin
    int64_t top_margin_ = 0;
};

}  // namespace host::pages
