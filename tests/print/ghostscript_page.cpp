/*
 * Drives Ghostscript from tests that check PostScript jobs. run_ghostscript runs gs through a
 * shell pipe and collects everything gs prints. render_page uses it to rasterise a job to a binary
 * PGM file next to the job, then parses that file into a GreyPage. compare_page maps each device
 * pixel back into picture coordinates, using the placement in hundredths of inches or centimetres.
 * It then counts the pixels that differ from the expected grey.
 */
#include "ghostscript_page.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

// std::system returns 0 only when the shell ran gs and gs exited with status 0.
bool ghostscript_available() { return std::system("gs --version >/dev/null 2>&1") == 0; }

std::string run_ghostscript(const std::filesystem::path& job, const std::string& options, bool& succeeded) {
    // The job path is single-quoted for the shell, and stderr is merged into the captured output.
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE " + options + " '" + job.string() + "' 2>&1";
    std::string out;
    succeeded = false;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
    // pclose yields gs's exit status; only a clean exit counts as success.
    succeeded = pclose(pipe) == 0;
    return out;
}

GreyPage render_page(const std::filesystem::path& job, int dpi, int width_points, int height_points,
                     std::string& messages) {
    const auto out = job.parent_path() / (job.stem().string() + "_page.pgm");
    // Removing any earlier output stops a stale page from being read when gs writes nothing.
    std::filesystem::remove(out);
    bool ok = false;
    messages = run_ghostscript(job,
                               "-sDEVICE=pgmraw -r" + std::to_string(dpi) +
                                   " -dDEVICEWIDTHPOINTS=" + std::to_string(width_points) +
                                   " -dDEVICEHEIGHTPOINTS=" + std::to_string(height_points) +
                                   " -dFIXEDMEDIA -sOutputFile='" + out.string() + "'",
                               ok);
    if (!ok) messages += " (gs failed)";
    GreyPage page;
    std::ifstream in(out, std::ios::binary);
    if (!in) return page;
    // "P5", width, height, largest value, with "#" comment lines between them.
    int fields[3] = {};
    std::string word;
    in >> word;
    // Reads width, height and largest value in that order, skipping any "#" comment lines before
    // each.
    for (int& field : fields) {
        while (in >> std::ws && in.peek() == '#') std::getline(in, word);
        in >> field;
    }
    // Exactly one whitespace byte separates the header from the samples.
    in.get();
    page.width = fields[0];
    page.height = fields[1];
    // One byte per pixel, which holds only while the largest value is below 256.
    page.grey.resize(size_t(page.width) * size_t(page.height));
    in.read(reinterpret_cast<char*>(page.grey.data()), std::streamsize(page.grey.size()));
    return page;
}

PageComparison compare_page(const GreyPage& page, int dpi, const PrintPlacement& p,
                            const std::vector<std::vector<uint8_t>>& picture, int tolerance) {
    PageComparison result;
    if (picture.empty()) return result;
    const int columns = int(picture[0].size()), rows = int(picture.size());
    const double pt = p.unit == 1 ? 28.24 : 72.0;
    const double to_device = dpi / 72.0;
    // Size and offsets in points: with unit 0 (inches), width 120 gives 1.20 x 72 = 86.4 points.
    const double gx = p.width / 100.0 * pt, gy = p.height / 100.0 * pt;
    const double gl = p.left / 100.0 * pt, gt = p.top / 100.0 * pt, pl = p.paper_height / 100.0 * pt;
    const double page_height = page.height / to_device;
    const double margin = 0.15;
    auto near_edge = [margin](double t) { return t - std::floor(t) < margin || std::ceil(t) - t < margin; };
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            // Device pixel centre in page coordinates (points, y up), then picture column u and row v.
            const double px = (x + 0.5) / to_device, py = page_height - (y + 0.5) / to_device;
            double u, v;
            if (p.orientation == 0) {
                u = (px - gl) / gx * columns;
                // Portrait: the picture's top edge is at paper height minus top margin (y up), so
                // v grows downward from there.
                v = ((pl - gt) - py) / gy * rows;
            } else {
                u = (py - gl) / gx * columns;
                v = (px - gt) / gy * rows;
            }
            // Pixels within 0.15 of the picture's border count as neither inside nor outside.
            const bool inside = u > margin && v > margin && u < columns - margin && v < rows - margin;
            const bool outside = u < -margin || v < -margin || u > columns + margin || v > rows + margin;
            // Also skips interior pixels whose centre is within 0.15 of a picture pixel boundary,
            // where antialiasing or rounding may mix two greys.
            if ((!inside && !outside) || (inside && (near_edge(u) || near_edge(v)))) continue;
            const int expected = inside ? picture[size_t(v)][size_t(u)] : 255;
            ++result.checked;
            // Every mismatch is counted, but only the first five are described.
            if (std::abs(page.at(x, y) - expected) > tolerance && ++result.wrong <= 5)
                result.first_wrong += "device pixel " + std::to_string(x) + "," + std::to_string(y) +
                                      " shows " + std::to_string(page.at(x, y)) + ", expected " +
                                      std::to_string(expected) + "; ";
        }
    return result;
}
