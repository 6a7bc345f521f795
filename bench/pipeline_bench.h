// What the reader benchmarks share: the large pictures from $LUMORA_PERF_DIR under 8.3
// names the PC's drive C: reaches, a VGA PC booted once, and a reporter that keeps each
// run's time so that a reader's speed against its reference library can be printed after
// the runs.
#pragma once
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/pipeline_view.h"
#include "common/scratch_directory.h"
#include "console/console.h"
#include "pc/machine.h"
#include "readers/buffered_file.h"
#include "readers/image_info.h"
#include "settings/settings.h"
#include "video/detect.h"
#include "video/drawing.h"
#include "video/mode_selection.h"
#include "viewer/file_type.h"

struct Fixture {
    const char* file;
    const char* dos_short_name;
};

inline std::string fixture_path(const Fixture& f) {
    const char* dir = std::getenv("LUMORA_PERF_DIR");
    return dir ? std::string(dir) + "/" + f.file : std::string();
}

// False, with the run marked as skipped, when the fixture is missing.
inline bool have_fixture(benchmark::State& state, const Fixture& f) {
    if (!fixture_path(f).empty() && std::filesystem::exists(fixture_path(f))) return true;
    state.SkipWithError("set LUMORA_PERF_DIR to the fixtures folder");
    return false;
}

inline std::vector<uint8_t> read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The fixture under its 8.3 name in a scratch folder named `prefix` and the process id.
inline std::string dos_name(const Fixture& f, const char* prefix) {
    static const std::filesystem::path dir = make_scratch_directory(prefix);
    std::filesystem::path copy = dir / f.dos_short_name;
    if (!std::filesystem::exists(copy)) std::filesystem::copy_file(fixture_path(f), copy);
    return dos_path(copy);
}

// A VGA PC with the mode table built and the settings at their defaults, reading `type`.
inline void boot_once(uint8_t type) {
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
    file_type = type;
}

// Opens the file, reads its header with `read_header(failed)` and sets up the view and the
// display mode as the viewer does, on table entry `entry`: the picture fitted to the screen
// (prescale 3, "full"), or at 100 % panned to its bottom-right corner, so that every row
// passes through the pipeline and the last ones are drawn. False, the file closed, on failure.
template <typename ReadHeader>
bool open_view(const std::string& dos, uint16_t entry, bool fit, ReadHeader read_header) {
    open_input(dos.c_str(), at_eof, io_error, last_byte);
    if (io_error) return false;
    uint16_t failed = 0;
    read_header(failed);
    if (failed) {
        close_input();
        return false;
    }
    mode_change_pending = 1;
    size_view(entry, fit ? 3 : 1);
    const uint16_t w = image_info.screen_width, h = image_info.screen_height;
    enter_view_at(fit || w <= view.view_width ? 0 : uint16_t(w - view.view_width),
                  fit || h <= view.view_height ? 0 : uint16_t(h - view.view_height));
    key_queue[0] = 0;
    return true;
}

// open_view, the picture drawn by `decode(failed)` and the file closed.
template <typename ReadHeader, typename Decode>
bool draw_file(const std::string& dos, uint16_t entry, bool fit, ReadHeader read_header, Decode decode) {
    if (!open_view(dos, entry, fit, read_header)) return false;
    uint16_t failed = 0;
    decode(failed);
    close_input();
    return failed == 0;
}

// The reader benchmarks time the VGA's own 256-colour mode, drawn by the packed-pixel code.
// Anything else (the user's BIOS entry drawn pixel by pixel through INT 10h, a driver mode)
// would time another path; such a run is marked as failed instead of giving a ratio.
constexpr uint16_t timed_drawing_mode = 0x13;

inline bool drew_through_timed_mode(benchmark::State& state) {
    const uint16_t mode = current_drawing_limits().mode_number;
    char label[40];
    std::snprintf(label, sizeof label, "drawing mode %04Xh", mode);
    state.SetLabel(label);
    if (mode == timed_drawing_mode) return true;
    state.SkipWithError("drew through another drawing mode than the one timed");
    return false;
}

// Keeps each run's time per iteration so that the ratios can be printed afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median stands for the benchmark.
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration && times.count(name) == 0)
                times[name] = run.GetAdjustedCPUTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                times[name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// Each fixture timed three ways: the reference library (`reference`, a name such as
// "giflib_DGifSlurp"), the reader fitting the picture to the screen, the reader at 100 %.
template <size_t N>
inline void register_runs(const Fixture (&fixtures)[N], const std::string& reference,
                          void (*bm_reference)(benchmark::State&, const Fixture*),
                          void (*bm_reader)(benchmark::State&, const Fixture*, bool)) {
    for (const Fixture& f : fixtures) {
        benchmark::RegisterBenchmark((reference + "/" + f.file).c_str(), bm_reference, &f)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("reader_fit/") + f.file).c_str(), bm_reader, &f, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("reader_100pct/") + f.file).c_str(), bm_reader, &f, false)
            ->Unit(benchmark::kMillisecond);
    }
}

// After the runs: the reference's CPU time over the reader's, per fixture and view (above
// 1: the reader is faster).
template <size_t N>
inline void print_speed_ups(const RatioReporter& reporter, const Fixture (&fixtures)[N],
                            const std::string& reference, const char* library) {
    std::printf("\nspeed-up over %s (%s CPU time / reader CPU time), VGA mode 13h, drawing mode %04Xh:\n",
                library, library, timed_drawing_mode);
    for (const Fixture& f : fixtures) {
        auto l = reporter.times.find(reference + "/" + f.file);
        if (l == reporter.times.end()) continue;
        for (const char* view : {"reader_fit/", "reader_100pct/"}) {
            auto r = reporter.times.find(std::string(view) + f.file);
            if (r != reporter.times.end() && r->second > 0)
                std::printf("  %-15s %-26s %.2f\n", view, f.file, l->second / r->second);
        }
    }
}
