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

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pipeline_bench.h"
#include "readers/gif_reader.h"
#include "readers/image_info.h"

namespace {

const Fixture kFixtures[] = {
    {"photo-256.gif", "PHOTO.GIF"},
    {"photo-256-interlaced.gif", "PHOTOI.GIF"},
    {"fax-2c.gif", "FAX.GIF"},
};

void BM_Reader(benchmark::State& state, const Fixture* f, bool fit) {
    if (!have_fixture(state, *f)) return;
    boot_once(file_type_gif);
    const std::string dos = dos_name(*f, "LGB");
    uint32_t rows = 0;
    for (auto _ : state) {
        if (!draw_file(dos, vga_256_colour_entry(), fit, [](uint16_t& failed) { gif_read_header(0, failed); },
                       [](uint16_t& failed) { gif_decode(1, failed); })) {
            state.SkipWithError("the reader failed");
            return;
        }
        rows = image_info.image_height;
    }
    if (!drew_through_timed_mode(state)) return;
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
    if (!have_fixture(state, *f)) return;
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

}  // namespace

int main(int argc, char** argv) {
    register_runs(kFixtures, "giflib_DGifSlurp", BM_Giflib, BM_Reader);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_speed_ups(reporter, kFixtures, "giflib_DGifSlurp", "giflib");
    benchmark::Shutdown();
    return 0;
}
