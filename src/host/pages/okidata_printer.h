// Okidata MicroLine printers in their own graphics mode: ETX enters it, then every byte is a
// column of seven dots (bit 0 the top pin; bit 7 is not a dot), ETX SO ends a graphics line
// (carriage return and a feed of seven dots), ETX STX leaves graphics for text, ETX ETX is
// a column whose pattern reads as ETX. The printer looks at seven bits only, so 0x83 is ETX
// as well.
#pragma once
#include "host/pages/printer_language.h"

namespace host::pages {

class OkidataPrinter : public PrinterLanguage {
  public:
    OkidataPrinter(Paper paper, PageDone page_done);
    Step step(const uint8_t* bytes, size_t n) override;

  private:
    void column(uint8_t pattern);
    void line_feed(int64_t amount);

    bool graphics_ = false;
    int64_t x_ = 0;
    int64_t y_ = 0;
};

}  // namespace host::pages
