// The extended video driver against the built-in 256-colour mode: the 4000 x 3000
// photograph decoded by the GIF reader and fitted (prescale 3, "full") to the screen,
//   mode13h   BIOS mode 13h, 320 x 200, rows copied into A000h by the drawing module;
//   dvesa     DVESA.VDR's 1024 x 768 x 256 mode, every row handed to the driver, whose
//             8086 code runs on the PC model's processor and moves the VESA window;
// and the ratio dvesa / mode13h printed at the end (the target: at most 1.5).
//
//   bash scripts/perf-fixtures.sh             # once; prints the fixtures folder
//   LUMORA_PERF_DIR=build/perf/fixtures build/bench/driver_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "pipeline_bench.h"
#include "readers/gif_reader.h"
#include "readers/image_info.h"
#include "support/strings.h"
#include "video/video_driver.h"

namespace {

const Fixture kPhoto = {"photo-256.gif", "PHOTO.GIF"};

// DVESA.VDR from the build, loaded once; the table then holds its modes.
uint16_t dvesa_1024_entry() {
    static uint16_t entry = 0;
    if (entry != 0) return entry;
    const std::filesystem::path dir = make_scratch_directory("LDB");
    std::filesystem::copy_file(std::filesystem::path(LUMORA_BINARY_DIR) / "DVESA.VDR", dir / "DVESA.VDR");
    copy_string(settings.video_driver_name, (dos_path(dir) + "\\DVESA").c_str());
    uint16_t error = 0;
    load_video_driver(error);
    video_mode_setup(0, error);
    for (uint16_t n = uint16_t(builtin_mode_count + 1); n < mode_count; ++n) {
        const VideoMode& m = video_mode_table[n];
        if (m.width == 1024 && m.height == 768 && m.colours == 256) entry = n;
    }
    return entry;
}

void BM_Fitted(benchmark::State& state, bool driver) {
    if (!have_fixture(state, kPhoto)) return;
    boot_once(file_type_gif);
    const std::string dos = dos_name(kPhoto, "LDB");
    const uint16_t entry = driver ? dvesa_1024_entry() : vga_256_colour_entry();
    if (entry == 0) return state.SkipWithError("no such mode");
    for (auto _ : state) {
        if (!draw_file(dos, entry, true, [](uint16_t& failed) { gif_read_header(0, failed); },
                       [](uint16_t& failed) { gif_decode(1, failed); }))
            return state.SkipWithError("the reader failed");
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("mode13h/photo-256.gif", BM_Fitted, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("dvesa_1024x768/photo-256.gif", BM_Fitted, true)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto a = reporter.times.find("mode13h/photo-256.gif"), b = reporter.times.find("dvesa_1024x768/photo-256.gif");
    if (a != reporter.times.end() && b != reporter.times.end() && a->second > 0)
        std::printf("\ndriver path / mode 13h (CPU time): %.2f (target: at most 1.50)\n", b->second / a->second);
    benchmark::Shutdown();
    return 0;
}
