// The TIFF reader on the large benchmark pictures, drawn through the row pipeline into the
// VGA's 320 x 200 256-colour mode, against libtiff's TIFFReadEncodedStrip over every strip of
// the same files (read from memory), in one run; the ratio libtiff / reader is printed at the
// end (above 1: the reader is faster).
//
// The file is opened and the display mode entered once; each iteration is one decode call.
// Two views:
//   fit    the picture scaled to the screen (prescale 3, "full"): every row is decoded and
//          passed through the pipeline, which scales it and draws it;
//   100%   the picture at 100 % panned to its bottom-right corner: compressed pictures are
//          decoded from the strip that holds the first visible row (the fax pages are one
//          strip or strips of many rows, so nearly every row is decoded, and only the last
//          200 drawn), uncompressed ones read from that row on.
//
//   bash scripts/perf-fixtures.sh             # once; prints the fixtures folder
//   LUMORA_PERF_DIR=build/perf/fixtures build/bench/tiff_bench
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pipeline_bench.h"
#include "readers/image_info.h"
#include "readers/tiff_reader.h"

namespace {

const Fixture kFixtures[] = {
    {"fax-g4.tif", "G4.TIF"},     {"fax-g4-lsb.tif", "G4L.TIF"},     {"fax-g4-1strip.tif", "G41.TIF"},
    {"fax-g3-1d.tif", "G3.TIF"},  {"fax-g3-1d-fill.tif", "G3F.TIF"}, {"fax-g3-1d-lsb.tif", "G3L.TIF"},
    {"fax-mh.tif", "MH.TIF"},     {"fax-mh-lsb.tif", "MHL.TIF"},     {"fax-packbits.tif", "PB.TIF"},
    {"fax-none.tif", "NONE.TIF"}, {"fax-none-lsb.tif", "NONEL.TIF"}, {"photo-grey.tif", "GREY.TIF"},
};

// The decode call alone, the picture's file open and its display mode set up once: what is
// timed is the strip walk, the decompression and the row pipeline.
void BM_Reader(benchmark::State& state, const Fixture* f, bool fit) {
    if (!have_fixture(state, *f)) return;
    boot_once(file_type_tiff);
    if (!open_view(dos_name(*f, "LTB"), vga_256_colour_entry(), fit, [](uint16_t& failed) {
            uint16_t count = 0;
            tiff_read_header(0, 1, count, failed);
        })) {
        state.SkipWithError("the reader failed");
        return;
    }
    for (auto _ : state) {
        uint16_t failed = 0;
        tiff_decode(failed);
        if (failed) {
            state.SkipWithError("the reader failed");
            break;
        }
    }
    close_input();
    if (!drew_through_timed_mode(state)) return;
    state.counters["ns/pixel"] = benchmark::Counter(
        double(image_info.image_width) * image_info.image_height * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// libtiff reading a file held in memory.
struct MemoryFile {
    const std::vector<uint8_t>* bytes;
    toff_t pos;
};
tsize_t mem_read(thandle_t h, tdata_t to, tsize_t n) {
    auto* m = static_cast<MemoryFile*>(h);
    toff_t left = m->bytes->size() > m->pos ? m->bytes->size() - m->pos : 0;
    toff_t take = toff_t(n) < left ? toff_t(n) : left;
    std::memcpy(to, m->bytes->data() + m->pos, size_t(take));
    m->pos += take;
    return tsize_t(take);
}
tsize_t mem_write(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t mem_seek(thandle_t h, toff_t off, int whence) {
    auto* m = static_cast<MemoryFile*>(h);
    if (whence == SEEK_SET) m->pos = off;
    if (whence == SEEK_CUR) m->pos += off;
    if (whence == SEEK_END) m->pos = m->bytes->size() + off;
    return m->pos;
}
int mem_close(thandle_t) { return 0; }
toff_t mem_size(thandle_t h) { return static_cast<MemoryFile*>(h)->bytes->size(); }
int mem_map(thandle_t, tdata_t*, toff_t*) { return 0; }
void mem_unmap(thandle_t, tdata_t, toff_t) {}

void BM_Libtiff(benchmark::State& state, const Fixture* f) {
    if (!have_fixture(state, *f)) return;
    const std::vector<uint8_t> bytes = read_all(fixture_path(*f));
    double pixels = 0;
    std::vector<uint8_t> strip;
    for (auto _ : state) {
        MemoryFile m{&bytes, 0};
        TIFF* t = TIFFClientOpen("mem", "rm", &m, mem_read, mem_write, mem_seek, mem_close, mem_size, mem_map,
                                 mem_unmap);
        if (t == nullptr) {
            state.SkipWithError("libtiff failed");
            return;
        }
        strip.resize(size_t(TIFFStripSize(t)));
        for (uint32_t s = 0; s < TIFFNumberOfStrips(t); ++s)
            TIFFReadEncodedStrip(t, s, strip.data(), tsize_t(strip.size()));
        uint32_t w = 0, h = 0;
        TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
        pixels = double(w) * h;
        TIFFClose(t);
    }
    state.counters["ns/pixel"] = benchmark::Counter(
        pixels * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
    TIFFSetWarningHandler(nullptr);
    register_runs(kFixtures, "libtiff_ReadEncodedStrip", BM_Libtiff, BM_Reader);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_speed_ups(reporter, kFixtures, "libtiff_ReadEncodedStrip", "libtiff");
    benchmark::Shutdown();
    return 0;
}
