// A PostScript printer: the program's PostScript goes, as it arrives, to Ghostscript, run
// twice as separate processes with -dSAFER: once drawing NAME-1.png, NAME-2.png ... in grey
// at 300 dpi, once writing NAME.pdf. Each `showpage` is a page.
#pragma once
#include <string>
#include <vector>

#include "host/pages/printer_language.h"

namespace host::pages {

// True when Ghostscript's `gs` can be started (found on PATH).
bool ghostscript_available();

class PostScriptPrinter : public PrinterLanguage {
  public:
    // Starts both Ghostscript processes; `error` says why when they cannot be started.
    PostScriptPrinter(const std::string& base_name, Paper paper, std::string& error);
    ~PostScriptPrinter() override;
    Step step(const uint8_t* bytes, size_t n) override;
    // Ends Ghostscript's input and waits for its pages; `messages` gets its failures.
    void finish() override;
    const std::vector<std::string>& messages() const { return messages_; }

  private:
    struct Process {
        int pid = -1;
        int input = -1;
        std::string what;
    };
    bool start(Process& p, const std::vector<std::string>& arguments);
    void end(Process& p);

    Process png_;
    Process pdf_;
    std::vector<std::string> messages_;
};

}  // namespace host::pages
