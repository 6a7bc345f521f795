// Where finished pages go: NAME-1.png, NAME-2.png ... at the page's own grid (one bit a dot,
// with its resolution recorded in the file), and NAME.pdf holding every page at its
// physical size. The PDF is written page by page and completed when the files are closed.
#pragma once
#include <memory>
#include <string>

#include "host/pages/printed_page.h"

namespace host::pages {

class PageFiles {
  public:
    explicit PageFiles(std::string base_name);
    ~PageFiles();
    PageFiles(const PageFiles&) = delete;
    PageFiles& operator=(const PageFiles&) = delete;

    // Writes the page as the next PNG and the next PDF page. False with `error` set when
    // a file cannot be written (the pages written before stay).
    bool write(const PrintedPage& page, std::string& error);
    // Completes the PDF.
    void close();
    int pages_written() const { return pages_; }
    const std::string& base_name() const { return base_; }

  private:
    struct Pdf;
    std::string base_;
    int pages_ = 0;
    std::unique_ptr<Pdf> pdf_;
};

// One page raster as a PNG file, one bit a dot, with its resolution.
bool write_page_png(const std::string& path, const PageRaster& raster, std::string& error);

}  // namespace host::pages
