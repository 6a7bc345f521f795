// A redraw of a picture (what a zoom asks for) from the preload store against decoding the
// same GIF file again, in the VGA's 320 x 200 256-colour mode. Each redraw is the reader's
// decode call on the file the viewer holds open, delivering every row the view needs; the
// file is opened, the mode entered and the preload pass run once, outside the timing (the
// name lookup of an open costs as much as a decode in a crowded temporary folder, and the
// viewer does not reopen the file to redraw it). The ratio decode / replay is printed at
// the end.
//
// Two pictures written with giflib at start-up: a 640 x 480 photo-like picture of 256
// colours and a 1728 x 1100 two-colour page (rows stored 8 pixels a byte). Two views: the
// picture fitted to the screen (every row scaled down) and at 100 % (the top 200 rows
// drawn, the rest of the decode stopped by the pipeline).
//
//   build/bench/preload_bench
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/pipeline_view.h"
#include "pipeline_bench.h"
#include "readers/buffered_file.h"
#include "readers/gif_reader.h"
#include "readers/image_info.h"
#include "readers/preload_store.h"
#include "video/drawing.h"
#include "viewer/dither.h"

namespace {

struct Picture {
    const char* name;
    const char* dos_name;
    int width, height, colours;
};
const Picture kPictures[] = {{"photo-640x480-256", "PHOTO.GIF", 640, 480, 256},
                             {"page-1728x1100-2", "PAGE.GIF", 1728, 1100, 2}};

// Smooth shading with a little noise for the photo; lines of word-like black runs for the page.
std::vector<GifPixelType> picture_pixels(const Picture& p) {
    std::vector<GifPixelType> v(size_t(p.width) * size_t(p.height));
    uint32_t s = 12345;
    auto next = [&] { return (s = s * 1103515245u + 12345u) >> 16; };
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            GifPixelType& out = v[size_t(y) * size_t(p.width) + size_t(x)];
            if (p.colours == 2) {
                const bool text_line = (y / 12) % 3 != 2 && y % 12 < 9;
                out = text_line && (x / 7 + y / 12) % 9 != 0 && next() % 3 == 0 ? 1 : 0;
            } else {
                const double shade = 127.5 + 60 * std::sin(x / 41.0) + 60 * std::cos(y / 29.0 + x / 97.0);
                out = GifPixelType(int(shade + next() % 8) & 0xFF);
            }
        }
    return v;
}

bool write_gif(const std::string& path, const Picture& p) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (gif == nullptr) return false;
    std::vector<GifColorType> colours(size_t(p.colours));
    for (int i = 0; i < p.colours; ++i)
        colours[size_t(i)] = GifColorType{GifByteType(i), GifByteType(255 - i), GifByteType(i * 7)};
    ColorMapObject* map = GifMakeMapObject(p.colours, colours.data());
    std::vector<GifPixelType> pixels = picture_pixels(p);
    bool ok = EGifPutScreenDesc(gif, p.width, p.height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, p.width, p.height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < p.height; ++y)
        ok = EGifPutLine(gif, pixels.data() + size_t(y) * size_t(p.width), p.width) == GIF_OK;
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok;
}

std::string dos_file(const Picture& p) {
    static const std::filesystem::path dir = make_scratch_directory("LPB");
    const std::filesystem::path path = dir / p.dos_name;
    if (!std::filesystem::exists(path) && !write_gif(path.string(), p)) return {};
    return dos_path(path);
}

// Opens the file, reads its header and sets the view up as the viewer does (the mode
// entered, the colours mapped); the file stays open, as it does while the viewer shows it.
bool open_and_enter(const std::string& dos, bool fit) {
    open_input(dos.c_str(), at_eof, io_error, last_byte);
    if (io_error) return false;
    uint16_t failed = 0;
    gif_read_header(0, failed);
    if (failed) return false;
    mode_change_pending = 1;
    size_view(vga_256_colour_entry(), fit ? 3 : 1);
    enter_view_at(0, 0);
    return true;
}

// What a zoom asks of the reader: the picture decoded once more from the open file (a
// replay when the store holds it).
bool redraw() {
    uint16_t failed = 0;
    key_queue[0] = 0;
    gif_decode(1, failed);
    return failed == 0;
}

// The preload pass of image loading.
void preload(const std::string& dos) {
    preload_release_all();
    preload_pass = 1;
    report_errors = 0;
    open_input(dos.c_str(), at_eof, io_error, last_byte);
    uint16_t failed = 0;
    gif_read_header(0, failed);
    if (!failed) gif_decode(1, failed);
    close_input();
    preload_pass = 0;
    report_errors = 1;
}

constexpr uint16_t decode_again = 0;

void BM_Redraw(benchmark::State& state, const Picture* p, uint16_t preload_mode, bool fit) {
    boot_once(file_type_gif);
    const std::string dos = dos_file(*p);
    if (dos.empty()) {
        state.SkipWithError("cannot write the picture");
        return;
    }
    settings.preload_mode = preload_mode;
    if (preload_mode != decode_again) {
        preload(dos);
        if (preload_directory[0] != 1) {
            state.SkipWithError("the picture did not fit in the store");
            return;
        }
    }
    if (!open_and_enter(dos, fit)) {
        state.SkipWithError("the header cannot be read");
        return;
    }
    for (auto _ : state) {
        if (!redraw()) {
            state.SkipWithError("the reader failed");
            break;
        }
    }
    close_input();
    preload_release_all();
    if (!drew_through_timed_mode(state)) return;
    state.counters["ns/pixel"] =
        benchmark::Counter(double(p->width) * p->height * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const char* const kWays[] = {"decode_again", "replay_conventional", "replay_xms"};
const char* const kViews[] = {"fit", "100pct"};

std::string run_name(const char* way, const Picture& p, const char* view) {
    return std::string(way) + "/" + p.name + "/" + view;
}

// What was measured: the display, the mode entry and how rows reach it.
void print_setup() {
    boot_once(file_type_gif);
    const uint16_t entry = vga_256_colour_entry();
    const VideoMode& m = video_mode_table[entry];
    std::printf(
        "display: VGA (display code %u); mode entry %u (family %s): BIOS mode %02Xh, %u x %u, %u colours\n",
        display_code, entry, m.family, m.mode_number, m.width, m.height, m.colours);
    std::printf(
        "drawing: row pipeline, put_row in drawing mode %04Xh (packed pixels at A000h), no dithering;\n"
        "machine: %u KB far heap, %u KB XMS; CPU time per redraw (the decode call on the open file)\n\n",
        timed_drawing_mode, unsigned(pc::config().far_heap_bytes / 1024),
        unsigned(pc::config().xms_kilobytes));
}

}  // namespace

int main(int argc, char** argv) {
    print_setup();
    for (const Picture& p : kPictures)
        for (int view = 0; view < 2; ++view)
            for (uint16_t way = 0; way < 3; ++way)
                benchmark::RegisterBenchmark(run_name(kWays[way], p, kViews[view]).c_str(), BM_Redraw, &p,
                                             way, view == 0)
                    ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf(
        "\nspeed-up of a redraw from the preload store (decode CPU time / replay CPU time), VGA mode 13h, "
        "drawing mode %04Xh:\n",
        timed_drawing_mode);
    for (const Picture& p : kPictures)
        for (const char* view : kViews) {
            auto decode = reporter.times.find(run_name(kWays[0], p, view));
            if (decode == reporter.times.end()) continue;
            for (int way = 1; way < 3; ++way) {
                auto replay = reporter.times.find(run_name(kWays[way], p, view));
                if (replay != reporter.times.end() && replay->second > 0)
                    std::printf("  %-20s %-20s %-7s %.2f\n", kWays[way], p.name, view,
                                decode->second / replay->second);
            }
        }
    benchmark::Shutdown();
    return 0;
}
