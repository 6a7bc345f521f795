// Lines of text: option lines as the command line and the configuration file give them,
// the configuration file itself, and slideshow scripts read line by line and interpreted.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_entries.h"
#include "fuzz_machine.h"
#include "run/line_files.h"
#include "run/slideshow.h"
#include "settings/config_file.h"
#include "settings/options.h"
#include "settings/settings.h"
#include "video/mode_selection.h"
#include "viewer/image_mode.h"

namespace {

// A command line holds at most 255 characters.
constexpr size_t line_size = 256;
constexpr size_t rest_size = 90;

}  // namespace

// Every input line (up to LF, NUL ending it early) is applied in turn, as lines of the
// configuration file are; then the display modes are set up from what they chose, as the
// program does after its command line.
void fuzz_option_line(const uint8_t* data, size_t size) {
    fuzz_boot();
    try {
        size_t at = 0;
        while (at < size) {
            char line[line_size] = {};
            size_t length = 0;
            while (at < size && data[at] != '\n') {
                if (length < line_size - 1) line[length++] = char(data[at]);
                ++at;
            }
            ++at;
            char rest[rest_size];
            uint16_t error = 0, quit = 0;
            apply_option_line(line, rest, error, quit);
            if (quit) break;
        }
        uint16_t error = 0;
        video_mode_setup(0, error);
    } catch (const KeysUsedUp&) {
    }
}

// The input as a script file: first read back line by line in text and binary mode with
// buffers of several sizes, then run as a slideshow in a folder that holds only it.
void fuzz_slideshow(const uint8_t* data, size_t size) {
    fuzz_boot();
    std::string dos = fuzz_write_file("S.SS", data, size);
    for (const char* mode : {"r", "rb"}) {
        LineStream* stream = open_line_stream(dos.c_str(), mode);
        if (stream == nullptr) continue;
        static const uint16_t capacities[] = {90, 1, 2, 7, 256};
        char buffer[256];
        for (size_t k = 0; read_line(buffer, capacities[k % 5], stream) != nullptr; ++k)
            fuzz_expect(std::strlen(buffer) < capacities[k % 5], "read_line kept more than its capacity");
        close_line_stream(stream);
    }
    try {
        slideshow_requested = 1;
        no_title = 1;
        uint16_t error = 0, status = 0;
        video_mode_setup(0, error);
        mode_change_pending = 1;
        run_slideshow(dos.c_str(), status);
    } catch (const KeysUsedUp&) {
    }
    close_script_file();
}

// The input as the configuration file: read at start-up and saved, then the save read into
// default settings and saved, twice. The first round may settle a value (a device name in
// capitals, a driver name dropped when its file is missing); after it a save must read
// back to the same save.
void fuzz_config_file(const uint8_t* data, size_t size) {
    fuzz_boot();
    fuzz_write_file("LUMORX.CFG", data, size);
    const std::filesystem::path saved = std::filesystem::path(fuzz_folder()) / "LUMORX.CFG";
    auto contents = [&] {
        std::ifstream in(saved, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto round = [&] {
        reset_settings();
        read_config_file();
        save_config_file();
        return contents();
    };
    try {
        round();
        const std::string settled = round();
        fuzz_expect(round() == settled, "a saved configuration reads back to other settings");
    } catch (const KeysUsedUp&) {
    }
}
