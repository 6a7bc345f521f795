// The printer at the end of a port (--lpt1=pages:NAME): takes the bytes the port sends and
// makes pages of them, NAME-1.png, NAME-2.png ... and NAME.pdf. The printer's language is
// taken from the first bytes unless the sink names it: pages:epson-fx:NAME, pages:a4:NAME,
// pages:ibm-x24,a4:NAME.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/pages/printed_page.h"
#include "host/pages/printer_language.h"

namespace host::pages {

enum class PrinterModel { automatic, epson_fx, epson_lq, ibm, ibm_x24, okidata, laserjet, thinkjet, postscript };

struct PageSinkSettings {
    PrinterModel model = PrinterModel::automatic;
    Paper paper = letter_paper;
    std::string base_name;  // NAME: the pages are NAME-1.png ... and NAME.pdf
};

// Reads what follows "pages:". False with `error` for an unknown printer or paper, or no name.
bool parse_page_sink(const std::string& text, PageSinkSettings& settings, std::string& error);
// The words a sink can name, for --help.
std::string page_sink_words();

// The printer the first bytes of a job are written for; automatic while they do not tell
// yet (more bytes may, unless `complete`).
PrinterModel detect_printer(const uint8_t* bytes, size_t n, bool complete);

class PageFiles;

class PagePrinter {
  public:
    explicit PagePrinter(PageSinkSettings settings);
    ~PagePrinter();
    void put(uint8_t byte);
    // The end of the run: the page left open comes out, the files are completed.
    void close();
    // What went wrong (a file not written, Ghostscript missing), for the user at the end.
    const std::vector<std::string>& messages() const { return messages_; }
    int pages_written() const;

  private:
    void start_language(PrinterModel model);

    PageSinkSettings settings_;
    std::unique_ptr<PageFiles> files_;
    std::unique_ptr<PrinterLanguage> language_;
    std::vector<uint8_t> detecting_;  // the first bytes, until they tell the language
    CommandStream stream_;
    bool closed_ = false;
    std::vector<std::string> messages_;
};

}  // namespace host::pages
