// The GIF reader on the large benchmark pictures, drawn through the row pipeline into the
// VGA's 320 x 200 256-colour mode, against giflib's DGifSlurp on the same files (read
// from memory), in one run; the ratio giflib / reader is printed at the end.
//
// Two views, so that every row is decoded and passed through the pipeline:
//   fit    the picture scaled to the screen (prescale 3, "full"), every row scaled down;
//   100%   the picture at 100 % panned to its bottom-right corner: every row goes through
//          the pipeline, the last 200 are drawn.
//
//   bash scripts/perf-fixtures.sh             # once; prints the fixtures folder
//   LUMORA_PERF_DIR=build/perf/fixtures build/bench/gif_bench
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "console/console.h"
#include "pc/machine.h"
#include "readers/buffered_file.h"
#include "readers/gif_reader.h"
#include "readers/image_info.h"
#include "settings/settings.h"
#include "video/detect.h"
#include "video/mode_selection.h"
#include "video/video_mode.h"
#include "viewer/file_type.h"
#include "viewer/image_mode.h"
#include "viewer/row_interface.h"
#include "viewer/view_geometry.h"

namespace {

struct Fixture {
    const char* file;
    const char* dos_short_name;
};
const Fixture kFixtures[] = {
    {"photo-256.gif", "PHOTO.GIF"},
    {"photo-256-interlaced.gif", "PHOTOI.GIF"},
    {"fax-2c.gif", "FAX.GIF"},
};

std::string fixture_path(const Fixture& f) {
    const char* dir = std::getenv("LUMORA_PERF_DIR");
    return dir ? std::string(dir) + "/" + f.file : std::string();
}

std::vector<uint8_t> read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The fixtures under 8.3 names in a scratch folder that the PC's drive C: reaches.
std::string dos_name(const Fixture& f) {
    static std::filesystem::path dir = [] {
        char name[32];
        std::snprintf(name, sizeof name, "/tmp/LGB%05X", unsigned(getpid()) & 0xFFFFF);
        std::filesystem::create_directories(name);
        return std::filesystem::path(name);
    }();
    std::filesystem::path copy = dir / f.dos_short_name;
    if (!std::filesystem::exists(copy)) std::filesystem::copy_file(fixture_path(f), copy);
    std::string dos = "C:" + copy.string();
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

uint16_t mode_entry_320x200x256() {
    for (uint16_t n = 1; n <= video_mode_entries; ++n) {
        const VideoMode& m = video_mode_table[n];
        if (m.mode_number == 0x13 && m.width == 320 && m.colours == 256) return n;
    }
    return 0;
}

void boot_once() {
    static bool booted = false;
    if (booted) return;
    booted = true;
    pc::MachineConfig config;
    config.adapter = pc::Adapter::vga;
    pc::boot(config);
    settings = Settings{};
    video_startup();
    uint16_t error = 0;
    video_mode_setup(0, error);
    report_errors = 1;
    file_type = file_type_gif;
}

// Opens, reads the header, sets up the view as the viewer does and draws the file.
bool draw_with_reader(const std::string& dos, bool fit) {
    open_input(dos.c_str(), at_eof, io_error, last_byte);
    if (io_error) return false;
    uint16_t failed = 0;
    gif_read_header(0, failed);
    if (!failed) {
        settings.video_mode = mode_entry_320x200x256();
        settings.prescale_mode = fit ? 3 : 1;
        mode_change_pending = 1;
        compute_view_size();
        const uint16_t w = image_info.screen_width, h = image_info.screen_height;
        view.pan_x = fit || w <= view.view_width ? 0 : uint16_t(w - view.view_width);
        view.pan_y = fit || h <= view.view_height ? 0 : uint16_t(h - view.view_height);
        view.view_last_x = uint16_t(view.pan_x + view.view_width - 1);
        view.view_last_y = uint16_t(view.pan_y + view.view_height - 1);
        enter_image_mode();
        key_queue[0] = 0;
        view.clip_min_x = view.pan_x;
        view.clip_min_y = view.pan_y;
        view.clip_max_x = view.view_last_x;
        view.clip_max_y = view.view_last_y;
        compute_scale(view.view_width, view.view_height);
        gif_decode(1, failed);
    }
    close_input();
    return failed == 0;
}

void BM_Reader(benchmark::State& state, const Fixture* f, bool fit) {
    if (fixture_path(*f).empty() || !std::filesystem::exists(fixture_path(*f))) {
        state.SkipWithError("set LUMORA_PERF_DIR to the fixtures folder");
        return;
    }
    boot_once();
    const std::string dos = dos_name(*f);
    uint32_t rows = 0;
    for (auto _ : state) {
        if (!draw_with_reader(dos, fit)) {
            state.SkipWithError("the reader failed");
            return;
        }
        rows = image_info.image_height;
    }
    state.counters["ns/pixel"] =
        benchmark::Counter(double(image_info.image_width) * rows * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct MemoryInput {
    const std::vector<uint8_t>* bytes;
    size_t pos;
};

int read_memory(GifFileType* gif, GifByteType* to, int n) {
    auto* in = static_cast<MemoryInput*>(gif->UserData);
    size_t left = in->bytes->size() - in->pos;
    size_t take = size_t(n) < left ? size_t(n) : left;
    std::memcpy(to, in->bytes->data() + in->pos, take);
    in->pos += take;
    return int(take);
}

void BM_Giflib(benchmark::State& state, const Fixture* f) {
    if (fixture_path(*f).empty() || !std::filesystem::exists(fixture_path(*f))) {
        state.SkipWithError("set LUMORA_PERF_DIR to the fixtures folder");
        return;
    }
    const std::vector<uint8_t> bytes = read_all(fixture_path(*f));
    double pixels = 0;
    for (auto _ : state) {
        MemoryInput in{&bytes, 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&in, read_memory, &error);
        if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
            state.SkipWithError("giflib failed");
            return;
        }
        pixels = double(gif->SWidth) * gif->SHeight;
        DGifCloseFile(gif, &error);
    }
    state.counters["ns/pixel"] = benchmark::Counter(
        pixels * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Keeps each run's time per iteration so that the ratios can be printed afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median stands for the benchmark.
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration && times.count(name) == 0) times[name] = run.GetAdjustedCPUTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                times[name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    for (const Fixture& f : kFixtures) {
        benchmark::RegisterBenchmark((std::string("giflib_DGifSlurp/") + f.file).c_str(), BM_Giflib, &f)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("reader_fit/") + f.file).c_str(), BM_Reader, &f, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("reader_100pct/") + f.file).c_str(), BM_Reader, &f, false)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nspeed-up over giflib (giflib CPU time / reader CPU time):\n");
    for (const Fixture& f : kFixtures) {
        auto g = reporter.times.find(std::string("giflib_DGifSlurp/") + f.file);
        if (g == reporter.times.end()) continue;
        for (const char* view : {"reader_fit/", "reader_100pct/"}) {
            auto r = reporter.times.find(std::string(view) + f.file);
            if (r != reporter.times.end() && r->second > 0)
                std::printf("  %-14s %-26s %.2f\n", view, f.file, g->second / r->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
