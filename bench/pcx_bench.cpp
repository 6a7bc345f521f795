// The PCX reader on the large benchmark pictures, drawn through the row pipeline into the
// VGA's 320 x 200 256-colour mode, against netpbm's `pcxtoppm` and ImageMagick's `convert`
// decoding the same files as whole processes (their output thrown away), in one run. Each
// side is timed in CPU seconds (the reader's from this process, the tools' from their
// rusage); the fastest iteration of each stands for it, and the ratio tool / reader is
// printed at the end.
//
//   bash scripts/perf-fixtures.sh             # once; prints the fixtures folder
//   LUMORA_PERF_DIR=build/perf/fixtures build/bench/pcx_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "pipeline_bench.h"
#include "readers/image_info.h"
#include "readers/pcx_reader.h"

namespace {

const Fixture kFixtures[] = {
    {"photo-8bit.pcx", "PHOTO8.PCX"},
    {"photo-16c-4plane.pcx", "PHOTO4P.PCX"},
    {"photo-16c-4bit.pcx", "PHOTO4B.PCX"},
    {"photo-1bit.pcx", "PHOTO1.PCX"},
};

struct Tool {
    const char* name;  // as printed
    std::vector<std::string> (*command)(const std::string& file);
};

const Tool kTools[] = {
    {"pcxtoppm", [](const std::string& file) { return std::vector<std::string>{"pcxtoppm", file}; }},
    {"convert", [](const std::string& file) { return std::vector<std::string>{"convert", file, "ppm:-"}; }},
};

std::map<std::string, double> best_seconds;  // by benchmark name, the fastest iteration

void note_time(const std::string& name, double seconds) {
    auto known = best_seconds.find(name);
    if (known == best_seconds.end() || seconds < known->second) best_seconds[name] = seconds;
}

double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs the command with its output to /dev/null; the child's user and system CPU seconds,
// or a negative number when it failed.
double run_cpu_seconds(const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_Reader(benchmark::State& state, const Fixture* f, bool fit) {
    if (!have_fixture(state, *f)) return;
    boot_once(file_type_pcx);
    const std::string dos = dos_name(*f, "LPB");
    const std::string name = std::string(fit ? "reader_fit/" : "reader_100pct/") + f->file;
    for (auto _ : state) {
        const double start = process_cpu_seconds();
        if (!draw_file(dos, vga_256_colour_entry(), fit, [](uint16_t& failed) { pcx_read_header(0, failed); },
                       pcx_decode)) {
            state.SkipWithError("the reader failed");
            return;
        }
        note_time(name, process_cpu_seconds() - start);
    }
    if (!drew_through_timed_mode(state)) return;
    state.counters["ns/pixel"] =
        benchmark::Counter(double(image_info.image_width) * image_info.image_height * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The tool's CPU time is reported as the iteration's time.
void BM_Tool(benchmark::State& state, const Fixture* f, const Tool* tool) {
    if (!have_fixture(state, *f)) return;
    const std::vector<std::string> command = tool->command(fixture_path(*f));
    for (auto _ : state) {
        const double seconds = run_cpu_seconds(command);
        if (seconds < 0) {
            state.SkipWithError("the tool failed or is not installed");
            return;
        }
        state.SetIterationTime(seconds);
        note_time(std::string(tool->name) + "/" + f->file, seconds);
    }
}

void print_speed_ups() {
    for (const Tool& tool : kTools) {
        std::printf("\nspeed-up over %s (%s whole-process CPU time / reader CPU time, fastest runs), VGA mode 13h, "
                    "drawing mode %04Xh:\n",
                    tool.name, tool.name, timed_drawing_mode);
        for (const Fixture& f : kFixtures) {
            auto theirs = best_seconds.find(std::string(tool.name) + "/" + f.file);
            if (theirs == best_seconds.end()) continue;
            for (const char* view : {"reader_fit/", "reader_100pct/"}) {
                auto ours = best_seconds.find(std::string(view) + f.file);
                if (ours != best_seconds.end() && ours->second > 0)
                    std::printf("  %-15s %-26s %.2f\n", view, f.file, theirs->second / ours->second);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (const Fixture& f : kFixtures) {
        for (const Tool& tool : kTools)
            benchmark::RegisterBenchmark((std::string(tool.name) + "/" + f.file).c_str(), BM_Tool, &f, &tool)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("reader_fit/") + f.file).c_str(), BM_Reader, &f, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("reader_100pct/") + f.file).c_str(), BM_Reader, &f, false)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    print_speed_ups();
    benchmark::Shutdown();
    return 0;
}
