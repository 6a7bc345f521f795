// The host options that come first on the command line, before the program's own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/key_script.h"
#include "host/terminal_graphics.h"
#include "pc/machine.h"

namespace host {

enum class Display { automatic, window, terminal, none };

struct HostOptions {
    Display display = Display::automatic;
    pc::Adapter adapter = pc::Adapter::vga;
    bool clock_given = false;  // --clock was given; otherwise it follows the display
    bool virtual_clock = true;
    uint32_t clock_start_hundredths = 12 * 360000;
    bool keys_given = false;
    std::vector<ScriptStep> keys;
    // Port sinks: LPT1-3 then COM1-2; empty when not given.
    std::string port_sinks[5];
    std::string snap_on_exit;
    TerminalGraphics terminal_graphics = TerminalGraphics::automatic;
    bool square_pixels = false;
    int scale = 0;  // 0: the window chooses
    // Memory of the machine: extended memory behind the XMS driver (0: no driver) and the
    // conventional memory left to the program's far heap, in kilobytes.
    uint32_t xms_kilobytes = pc::MachineConfig{}.xms_kilobytes;
    uint32_t far_heap_kilobytes = pc::MachineConfig{}.far_heap_bytes / 1024;
    bool help = false;
    bool version = false;
    int first_program_argument = 1;  // index into argv
};

constexpr const char* port_names[5] = {"lpt1", "lpt2", "lpt3", "com1", "com2"};

// Reads the host options from argv[1...]. They end at the first argument that does not
// begin with "--", or after a lone "--" (dropped). False with a message for a bad one.
bool parse_host_options(int argc, char** argv, HostOptions& options, std::string& error);

// The --help text for `program` ("lumora").
std::string host_options_help(const char* program);

}  // namespace host
