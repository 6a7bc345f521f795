// deweave on the large interlaced GIFs, against `gifsicle --no-interlace` on the same files, both as whole
// processes, plus the conversion alone in this process. Every deweave output is checked once: giflib must
// decode it to the input's pixels.
//
//   bash scripts/perf-fixtures.sh             # once; prints the fixtures folder
//   LUMORA_PERF_DIR=build/perf/fixtures build/bench/deweave_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <gif_lib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "deweave/byte_streams.h"
#include "deweave/gif_block_walk.h"

namespace {

// Times the conversion of interlaced GIF fixtures three ways: the deweave binary as a child
// process, gifsicle --no-interlace as a child process, and convert_gif called inside this process
// on stream objects. Each benchmark picks its fixture by index into kFiles, writes to a fixed file
// in one shared temporary folder, and runs its work through timed_loop, which keeps the fastest
// iteration per name in best_seconds. After all runs, main prints deweave's speed relative to
// gifsicle's from those fastest times, then deletes the outputs and the folder.
const char* const kFiles[] = {"photo-256-interlaced.gif", "fax-2c-interlaced.gif"};

// Gives an empty string when LUMORA_PERF_DIR is unset or realpath fails. The result is cached per
// index, including a failed one, so realpath runs once per fixture.
std::string fixture(int index) {
    const char* dir = std::getenv("LUMORA_PERF_DIR");
    if (dir == nullptr) return "";
    // Absolute, as the runs happen in a scratch folder.
    static std::map<int, std::string> found;
    if (found.count(index) == 0) {
        char* path = realpath((std::string(dir) + "/" + kFiles[index]).c_str(), nullptr);
        found[index] = path ? path : "";
        std::free(path);
    }
    return found[index];
}

std::string scratch_dir() {
    // The static initializer runs mkdtemp once per process, so every benchmark and main share the
    // same folder.
    static std::string dir = [] {
        char pattern[] = "/tmp/deweave-bench-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return dir;
}

bool run(const std::vector<std::string>& args) {
    pid_t pid = fork();
    // The child sends all three standard streams to /dev/null so tool output stays out of the
    // report. It works inside the scratch folder, and _exit(127) ends it if exec fails, so the
    // child never falls back into the benchmark code.
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        if (chdir(scratch_dir().c_str()) != 0) _exit(127);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // True only for a normal exit with status 0. A signal, a failed exec or a nonzero exit gives
    // false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// All images' pixels as giflib decodes them, rows top to bottom.
bool giflib_pixels(const std::string& path, std::vector<uint8_t>& pixels) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) return false;
    bool ok = DGifSlurp(gif) == GIF_OK;
    pixels.clear();
    // Frames are appended one after another. Width times height is computed in size_t so large
    // frames do not overflow int.
    for (int i = 0; ok && i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        pixels.insert(pixels.end(), image.RasterBits,
                      image.RasterBits + size_t(image.ImageDesc.Width) * size_t(image.ImageDesc.Height));
    }
    DGifCloseFile(gif, &error);
    return ok;
}

std::map<std::string, double> best_seconds;  // by benchmark name, the fastest iteration

void note_time(const std::string& name, double seconds) {
    auto known = best_seconds.find(name);
    // Keeps the minimum: after 0.12 and then 0.10 for the same name, 0.10 stays.
    if (known == best_seconds.end() || seconds < known->second) best_seconds[name] = seconds;
}

template <typename Work>
void timed_loop(benchmark::State& state, const std::string& name, const std::string& output, Work work) {
    for (auto _ : state) {
        // The old output is deleted outside the timing, so each run writes a fresh file and the
        // delete is not counted.
        state.PauseTiming();
        unlink(output.c_str());
        state.ResumeTiming();
        // This separate steady_clock measurement feeds only best_seconds, which main compares
        // after the runs.
        auto start = std::chrono::steady_clock::now();
        if (!work()) {
            state.SkipWithError("the conversion failed");
            return;
        }
        note_time(name, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_DeweaveProcess(benchmark::State& state) {
    std::string input = fixture(static_cast<int>(state.range(0)));
    if (input.empty())
        return state.SkipWithError("no fixtures: run scripts/perf-fixtures.sh, set LUMORA_PERF_DIR");
    std::string output = scratch_dir() + "/deweave-out.gif";
    timed_loop(state, "deweave " + std::string(kFiles[state.range(0)]), output, [&] {
        return run({DEWEAVE_BINARY, input, output});
    });
    std::vector<uint8_t> expected;
    std::vector<uint8_t> got;
    // The check uses the output left by the last iteration and compares palette indices, not
    // colours.
    if (!giflib_pixels(input, expected) || !giflib_pixels(output, got) || expected != got)
        state.SkipWithError("giflib decodes the output to other pixels");
    state.SetLabel(kFiles[state.range(0)]);
}

void BM_GifsicleProcess(benchmark::State& state) {
    std::string input = fixture(static_cast<int>(state.range(0)));
    if (input.empty())
        return state.SkipWithError("no fixtures: run scripts/perf-fixtures.sh, set LUMORA_PERF_DIR");
    std::string output = scratch_dir() + "/gifsicle-out.gif";
    timed_loop(state, "gifsicle " + std::string(kFiles[state.range(0)]), output, [&] {
        return run({"gifsicle", "--no-interlace", input, "-o", output});
    });
    state.SetLabel(kFiles[state.range(0)]);
}

void BM_DeweaveInProcess(benchmark::State& state) {
    std::string input = fixture(static_cast<int>(state.range(0)));
    if (input.empty())
        return state.SkipWithError("no fixtures: run scripts/perf-fixtures.sh, set LUMORA_PERF_DIR");
    std::string output = scratch_dir() + "/in-process-out.gif";
    auto in = std::make_unique<deweave::InputStream>();
    auto out = std::make_unique<deweave::OutputStream>();
    // The temporary file goes to the current folder.
    if (chdir(scratch_dir().c_str()) != 0) return state.SkipWithError("no scratch folder");
    // Standard output is saved here so it can be restored after each conversion.
    int saved_stdout = dup(1);
    timed_loop(state, "in-process " + std::string(kFiles[state.range(0)]), output, [&] {
        int in_fd = open(input.c_str(), O_RDONLY);
        int out_fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        deweave::input_attach(*in, in_fd);
        deweave::output_attach(*out, out_fd);
        deweave::Conversion job;
        job.in = in.get();
        job.out = out.get();
        // Flushing before redirecting sends pending text to the real stdout. Flushing again before
        // restoring sends the conversion's notices to /dev/null.
        std::fflush(stdout);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);  // the per-image notice
        close(null);
        deweave::ConvertResult result = deweave::convert_gif(job);
        std::fflush(stdout);
        dup2(saved_stdout, 1);
        bool written = deweave::output_close(*out);
        deweave::input_close(*in);
        // Counts as success only if the conversion finished and the output also closed without
        // error.
        return result == deweave::kConvertDone && written;
    });
    close(saved_stdout);
    state.SetLabel(kFiles[state.range(0)]);
}

// Arg is the index into kFiles. Real time is used because the child processes' work does not show
// in this process's CPU time.
BENCHMARK(BM_DeweaveProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GifsicleProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeweaveInProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* file : kFiles) {
        auto ours = best_seconds.find("deweave " + std::string(file));
        auto theirs = best_seconds.find("gifsicle " + std::string(file));
        // Printed only when both tools have times. The ratio is gifsicle over deweave: 0.30 s
        // against 0.12 s prints 2.50x.
        if (ours != best_seconds.end() && theirs != best_seconds.end())
            std::printf(
                "%s: deweave %.0f ms, gifsicle --no-interlace %.0f ms (fastest runs): %.2fx gifsicle's "
                "speed\n",
                file, ours->second * 1000, theirs->second * 1000, theirs->second / ours->second);
    }
    std::string dir = scratch_dir();
    // The files are removed first because rmdir fails on a folder that is not empty.
    for (const char* name : {"/deweave-out.gif", "/gifsicle-out.gif", "/in-process-out.gif"})
        unlink((dir + name).c_str());
    rmdir(dir.c_str());
    return 0;
}
