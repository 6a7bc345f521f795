// Ghostscript as the reader of PostScript jobs: runs it on a job, renders the page as 8-bit
// grey, and compares the page with the picture placed as the prolog's parameters say.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

bool ghostscript_available();

// Runs gs (quiet, safe, batch) with `options` on `job`; its standard output and errors.
std::string run_ghostscript(const std::filesystem::path& job, const std::string& options, bool& succeeded);

struct GreyPage {
    int width = 0, height = 0;
    std::vector<uint8_t> grey;
    int at(int x, int y) const { return grey[size_t(y) * size_t(width) + size_t(x)]; }
};

// The job's first page at `dpi` on a page of the given size in points; an empty page when
// Ghostscript printed none. `messages` receives what it said.
GreyPage render_page(const std::filesystem::path& job, int dpi, int width_points, int height_points,
                     std::string& messages);

// Sizes and margins in hundredths of the unit, as on the parameter line.
struct PrintPlacement {
    uint16_t orientation, paper_height, width, height, left, top, unit;
};

struct PageComparison {
    int checked = 0, wrong = 0;
    std::string first_wrong;  // the first few differences, for the failure message
};

// Every device pixel whose centre lies well inside one picture pixel must show that pixel's
// grey (within `tolerance`); the page around the picture must be white. `picture` holds grey
// levels, rows top first. Points per unit as the prolog has them: 72 an inch, 28.24 a centimetre.
PageComparison compare_page(const GreyPage& page, int dpi, const PrintPlacement& placement,
                            const std::vector<std::vector<uint8_t>>& picture, int tolerance);
