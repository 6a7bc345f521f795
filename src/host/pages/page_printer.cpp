/*
 * Connects a port's bytes to a printer language. `parse_page_sink` fills the settings.
 * `PagePrinter` either starts the named language at once, or collects bytes in `detecting_` and
 * asks `detect_printer` after each one until it names a model; it then replays those bytes into
 * the language through `stream_`. Every language but PostScript hands finished pages to one shared
 * `PageFiles` through a callback. `close` settles an undecided job, flushes and finishes the
 * language, gathers messages and completes the PDF. Later bytes are ignored.
 */
#include "host/pages/page_printer.h"

#include <cstring>

#include "host/pages/dot_matrix_printer.h"
#include "host/pages/okidata_printer.h"
#include "host/pages/page_files.h"
#include "host/pages/pcl_printer.h"
#include "host/pages/postscript_printer.h"

namespace host::pages {
namespace {

struct ModelWord {
    const char* word;
    PrinterModel model;
};
// Searched in order, and listed in this order by page_sink_words.
constexpr ModelWord model_words[] = {
    {"auto", PrinterModel::automatic},       {"epson-fx", PrinterModel::epson_fx},
    {"epson-lq", PrinterModel::epson_lq},    {"ibm", PrinterModel::ibm},
    {"ibm-x24", PrinterModel::ibm_x24},      {"okidata", PrinterModel::okidata},
    {"laserjet", PrinterModel::laserjet},    {"thinkjet", PrinterModel::thinkjet},
    {"postscript", PrinterModel::postscript},
};
constexpr Paper papers[] = {letter_paper, a4_paper};

constexpr uint8_t esc = 0x1B;
// Bytes looked at before an ESC stream without IBM's marks is taken as Epson's.
constexpr size_t detection_window = 64;

// A word is tried as a model first, then as a paper. When two words set the same thing, the later
// one wins.
bool read_word(const std::string& word, PageSinkSettings& s) {
    for (const ModelWord& m : model_words)
        if (word == m.word) {
            s.model = m.model;
            return true;
        }
    for (const Paper& p : papers)
        if (word == p.name) {
            s.paper = p;
            return true;
        }
    return false;
}

// b[0] is ESC. ESC * r is PCL, since r is in 0x60..0x7E, while ESC * 0 is ESC/P. ESC ( 1 and ESC (
// s are PCL.
bool is_pcl_escape(const uint8_t* b, size_t n) {
    if (n < 3) return false;
    const uint8_t c = b[1], next = b[2];
    if (c == '&' || c == '%') return true;
    if (c == '*') return next >= 0x60 && next <= 0x7E;  // ESC/P's ESC * is followed by a mode number
    if (c == '(' || c == ')') return (next >= '0' && next <= '9') || next == 's';
    return false;
}

}  // namespace

// "ibm-x24,a4:out" gives model ibm_x24, paper a4 and name "out". Without a colon the whole text is
// the name and the defaults stay. Only the first colon splits, so the name may hold colons.
bool parse_page_sink(const std::string& text, PageSinkSettings& settings, std::string& error) {
    settings = PageSinkSettings{};
    std::string name = text;
    const size_t colon = text.find(':');
    if (colon != std::string::npos) {
        PageSinkSettings named;
        // A leading colon means an empty list, which is refused. An empty word between commas
        // fails read_word.
        bool all_known = colon > 0;
        size_t start = 0;
        while (all_known && start < colon) {
            size_t comma = text.find(',', start);
            if (comma == std::string::npos || comma > colon) comma = colon;
            all_known = read_word(text.substr(start, comma - start), named);
            start = comma + 1;
        }
        if (!all_known) {
            error = "pages: unknown printer or paper in \"" + text.substr(0, colon) + "\" (" + page_sink_words() + ")";
            return false;
        }
        // Words not given keep their defaults from the fresh PageSinkSettings.
        settings = named;
        name = text.substr(colon + 1);
    }
    if (name.empty()) {
        error = "pages: a name for the page files is needed (pages:NAME)";
        return false;
    }
    settings.base_name = name;
    return true;
}

std::string page_sink_words() {
    std::string words;
    for (const ModelWord& m : model_words) words += std::string(words.empty() ? "" : ", ") + m.word;
    for (const Paper& p : papers) words += std::string(", ") + p.name;
    return words;
}

PrinterModel detect_printer(const uint8_t* b, size_t n, bool complete) {
    size_t i = 0;
    while (i < n && (b[i] == 0 || b[i] == 0x04 || b[i] == '\r' || b[i] == '\n')) ++i;  // ^D ends a PostScript job
    b += i;
    n -= i;
    // With nothing but skipped bytes, a complete job is taken as Epson and an incomplete one
    // waits.
    if (n == 0) return complete ? PrinterModel::epson_fx : PrinterModel::automatic;
    if (b[0] == '%') {
        if (n < 2) return complete ? PrinterModel::epson_fx : PrinterModel::automatic;
        // "%!" marks PostScript; any other '%' is plain text.
        return b[1] == '!' ? PrinterModel::postscript : PrinterModel::epson_fx;
    }
    if (b[0] == 0x03) return PrinterModel::okidata;
    if (b[0] != esc) return PrinterModel::epson_fx;  // plain text
    // An ESC needs two more bytes for the PCL test, so an incomplete job waits for them.
    if (n < 3 && !complete) return PrinterModel::automatic;
    if (is_pcl_escape(b, n))
        // A ThinkJet's job starts with its raster width; a LaserJet's with a reset or its page.
        return b[1] == '*' && b[2] == 'r' ? PrinterModel::thinkjet : PrinterModel::laserjet;
    if (n >= 2 && b[1] == 'E') return PrinterModel::laserjet;  // the PCL reset that begins a job
    // Among the first commands: ESC [ only the X24 has; ESC @ and ESC * only Epson's; ESC 5
    // with its on/off byte and ESC : mark an IBM Proprinter.
    bool ibm = false;
    // Only ESC pairs within the first 64 bytes count. For example, ESC 5 0x01 followed by ESC @
    // gives ibm, and ESC @ with no IBM mark before it gives epson_fx.
    for (size_t k = 0; k + 1 < n && k < detection_window; ++k) {
        if (b[k] != esc) continue;
        const uint8_t c = b[k + 1];
        if (c == '[') return PrinterModel::ibm_x24;
        if (c == '@' || c == '*') return ibm ? PrinterModel::ibm : PrinterModel::epson_fx;
        if (c == ':' || (c == '5' && k + 2 < n && b[k + 2] <= 1)) ibm = true;
    }
    // No deciding command yet: an incomplete job waits until 64 bytes are in. A complete job, or
    // 64 bytes, decides on the marks seen.
    if (!complete && n < detection_window) return PrinterModel::automatic;
    return ibm ? PrinterModel::ibm : PrinterModel::epson_fx;
}

PagePrinter::PagePrinter(PageSinkSettings settings) : settings_(std::move(settings)) {
    // With a named model the language starts now and detecting_ is never used.
    if (settings_.model != PrinterModel::automatic) start_language(settings_.model);
}

PagePrinter::~PagePrinter() { close(); }

int PagePrinter::pages_written() const { return files_ ? files_->pages_written() : 0; }

void PagePrinter::start_language(PrinterModel model) {
    const Paper paper = settings_.paper;
    if (model == PrinterModel::postscript) {
        std::string error;
        // PostScript takes the base name itself and uses no PageFiles. It is installed even when
        // it reports an error, so its bytes still go to it.
        auto ps = std::make_unique<PostScriptPrinter>(settings_.base_name, paper, error);
        if (!error.empty()) messages_.push_back(error + "; the PostScript received is not drawn");
        language_ = std::move(ps);
        return;
    }
    if (!files_) files_ = std::make_unique<PageFiles>(settings_.base_name);
    // The callback uses this object's files_ and messages_. File errors are kept up to eight.
    auto page_done = [this](const PrintedPage& page) {
        std::string error;
        if (!files_->write(page, error) && messages_.size() < 8) messages_.push_back(error);
    };
    switch (model) {
        case PrinterModel::okidata:
            language_ = std::make_unique<OkidataPrinter>(paper, page_done);
            break;
        case PrinterModel::laserjet:
        case PrinterModel::thinkjet:
            language_ = std::make_unique<PclPrinter>(model == PrinterModel::thinkjet, paper, page_done);
            break;
        case PrinterModel::ibm:
        case PrinterModel::ibm_x24:
            language_ = std::make_unique<DotMatrixPrinter>(DotMatrixFamily::ibm, model == PrinterModel::ibm_x24,
                                                           paper, page_done);
            break;
        // Reached by epson_fx and epson_lq, since detect_printer with complete set never returns
        // automatic. Only LQ has 24 pins from the start.
        default:
            language_ = std::make_unique<DotMatrixPrinter>(DotMatrixFamily::epson, model == PrinterModel::epson_lq,
                                                           paper, page_done);
            break;
    }
}

void PagePrinter::put(uint8_t byte) {
    if (closed_) return;
    if (language_) {
        stream_.put(*language_, byte);
        return;
    }
    detecting_.push_back(byte);
    const PrinterModel model = detect_printer(detecting_.data(), detecting_.size(), false);
    if (model == PrinterModel::automatic) return;
    start_language(model);
    // Replays the buffered bytes in order, then empties the buffer.
    for (uint8_t b : detecting_) stream_.put(*language_, b);
    detecting_.clear();
}

void PagePrinter::close() {
    if (closed_) return;
    if (!language_ && !detecting_.empty()) {
        // With complete set, detection always names a model.
        start_language(detect_printer(detecting_.data(), detecting_.size(), true));
        for (uint8_t b : detecting_) stream_.put(*language_, b);
    }
    if (language_) stream_.flush(*language_);  // a command cut off at the end is dropped
    closed_ = true;
    if (language_) {
        language_->finish();
        if (auto* ps = dynamic_cast<PostScriptPrinter*>(language_.get()))
            messages_.insert(messages_.end(), ps->messages().begin(), ps->messages().end());
    }
    // Closed after finish, so a page the language hands out while finishing reaches the PDF before
    // it is completed.
    if (files_) files_->close();
}

}  // namespace host::pages
