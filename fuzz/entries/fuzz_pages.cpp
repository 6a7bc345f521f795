// The printer at the end of a port: the input is a print job, interpreted by the language
// its first bytes call for (as the page printer chooses; a PostScript job, which goes to
// Ghostscript, by the Epson interpreter instead), in steps as the port delivers bytes. For
// some inputs the first finished page is drawn into its raster as the page files would be.
#include <algorithm>
#include <memory>

#include "fuzz_entries.h"
#include "fuzz_machine.h"
#include "host/pages/dot_matrix_printer.h"
#include "host/pages/okidata_printer.h"
#include "host/pages/page_printer.h"
#include "host/pages/pcl_printer.h"

namespace {

using namespace host::pages;

std::unique_ptr<PrinterLanguage> language_for(PrinterModel model, Paper paper, PrinterLanguage::PageDone done) {
    switch (model) {
        case PrinterModel::okidata: return std::make_unique<OkidataPrinter>(paper, done);
        case PrinterModel::laserjet:
        case PrinterModel::thinkjet:
            return std::make_unique<PclPrinter>(model == PrinterModel::thinkjet, paper, done);
        case PrinterModel::ibm:
        case PrinterModel::ibm_x24:
            return std::make_unique<DotMatrixPrinter>(DotMatrixFamily::ibm, model == PrinterModel::ibm_x24, paper,
                                                      done);
        default:
            return std::make_unique<DotMatrixPrinter>(DotMatrixFamily::epson, model == PrinterModel::epson_lq, paper,
                                                      done);
    }
}

}  // namespace

void fuzz_pages(const uint8_t* data, size_t size) {
    const Paper paper = size % 2 ? a4_paper : letter_paper;
    const PrinterModel model = detect_printer(data, size, true);
    int pages = 0;
    auto language = language_for(model, paper, [&](const PrintedPage& page) {
        // A raster can take tens of megabytes: one input in eight has its first page drawn.
        if (pages++ > 0 || size % 8 != 0) return;
        const PageRaster raster = page.draw();
        fuzz_expect(raster.width > 0 && raster.height > 0 &&
                        raster.pixels.size() == size_t(raster.width) * size_t(raster.height),
                    "a page raster of no size or the wrong number of pixels");
    });
    // Commands are taken as the page printer takes them: an incomplete one waits for more
    // bytes, here as many as it asks for or one more.
    size_t have = 0, pos = 0;
    while (pos < size) {
        if (have < pos + 1) have = pos + 1;
        const Step s = language->step(data + pos, have - pos);
        if (s.used == 0) {
            if (have == size) break;  // cut off at the end: dropped
            have = std::min(size, std::max(have + 1, pos + s.needed));
            continue;
        }
        fuzz_expect(s.used <= have - pos, "a command used more bytes than it was given");
        pos += s.used;
    }
    language->finish();
}
