#include "fuzz_machine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "console/console.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "readers/image_info.h"
#include "readers/buffered_file.h"
#include "run/power_on.h"
#include "settings/settings.h"
#include "video/detect.h"
#include "common/pipeline_view.h"

namespace {

// Each wait is a screen the program shows (an error, a pause): a few dozen reach every one.
constexpr int blocking_reads_allowed = 30;
// A program that only polls (a slideshow on a timeout) gets Esc now and then, and is
// given up after many polls.
constexpr int polls_between_keys = 200;
constexpr int polls_allowed = 20000;
constexpr uint16_t escape_key = 0x011B;
int blocking_reads = 0;
int polls = 0;

std::string make_folder() {
    char name[16];
    std::snprintf(name, sizeof name, "LF%06X", unsigned(getpid()) & 0xFFFFFF);
    std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder);
    // Wildcards in slideshow lines and the utility's temporary file stay inside it.
    std::filesystem::current_path(folder);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(fuzz_folder(), ignored);
    });
    return folder.string();
}

}  // namespace

const std::string& fuzz_folder() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* folder = new std::string(make_folder());
    return *folder;
}

void fuzz_boot() {
    // A run given up inside a reader leaves the input file open: closed (with the rest of
    // the program's state put back) before its folder is emptied.
    program_power_on();
    // Only this input's files are there to be found by name patterns.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(fuzz_folder(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    pc::MachineConfig config;
    config.adapter = pc::Adapter::vga;
    config.host_program_directory = fuzz_folder();
    config.driver_call_budget = 20000;  // a driver that loops gives up quickly
    pc::boot(config);
    blocking_reads = 0;
    polls = 0;
    pc::set_input_pump([](bool will_block) {
        if (++polls > polls_allowed) throw KeysUsedUp{};
        if (!will_block && polls % polls_between_keys != 0) return;
        if (will_block && ++blocking_reads > blocking_reads_allowed) throw KeysUsedUp{};
        pc::keyboard_push(escape_key);
    });
    video_startup();
}

std::string fuzz_write_file(const char* name, const uint8_t* data, size_t size) {
    std::ofstream out(std::filesystem::path(fuzz_folder()) / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    out.close();
    // Relative to the current directory: a full path would make DOS list the long
    // temporary folder's siblings at every open.
    return name;
}

bool fuzz_small_picture() {
    const uint64_t wide = std::max(image_info.screen_width, image_info.image_width);
    const uint64_t high = std::max(image_info.screen_height, image_info.image_height);
    return wide * high <= fuzz_pixels_drawn;
}

void fuzz_draw(uint16_t mode_number, uint16_t percent, void (*decode)(uint16_t& failed)) {
    // A few bytes can declare a picture of millions of pixels that codes of a few bits
    // fill (LZW strings, PackBits and PCX runs, long CCITT runs). Such pictures are read
    // for their header only, so that every input takes a short time.
    if (!fuzz_small_picture()) return;
    uint16_t entry = entry_of(mode_number);
    if (entry == 0) return;
    settings.scale_x_percent = settings.scale_y_percent = percent;
    size_view(entry, percent == 100 ? 1 : 2);
    // Some inputs are looked at panned towards the picture's middle (no further than the
    // viewer's pans go), so that rows and columns are clipped on both sides.
    auto pan = [&](uint16_t size, uint16_t view_size) {
        if (mode_number != 0x12 || size <= view_size) return uint16_t(0);
        return std::min(uint16_t(size / 2), uint16_t(size - view_size));
    };
    enter_view_at(pan(image_info.screen_width, view.view_width), pan(image_info.screen_height, view.view_height));
    key_queue[0] = 0;
    uint16_t failed = 0;
    decode(failed);
}

void fuzz_expect(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
