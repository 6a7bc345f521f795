// The PC that the program runs on: which parts are fitted, starting it, ending a run.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

enum class Adapter { vga, ega, ega_mono, cga, mcga, herc, att, none };

struct MachineConfig {
    Adapter adapter = Adapter::vga;
    bool virtual_clock = true;
    uint32_t clock_start_hundredths = 12 * 360000;  // time of day the virtual clock starts at
    uint32_t far_heap_bytes = 400 * 1024;           // conventional memory left for the far heap
    uint32_t xms_kilobytes = 4096;                  // 0: no XMS driver
    std::string program_path;                       // DOS path of the program, e.g. "C:\\LUMORA\\LUMORA.EXE"
    std::string host_program_directory;             // host directory that DOS sees as the program's
                                                    // (empty: the per-user default, see pc/dos_host.h)
    std::string command_tail;                       // PSP:81h, the program's arguments as one line
};

// Resets every part of the machine to its power-on state with the given fittings
// (video in the start-up text mode of the adapter, empty keyboard buffer, no open files).
void boot(const MachineConfig& config);
const MachineConfig& config();

// DOS function 4Ch: the program ends with a return code. Thrown, so that the host can
// restore its screen and tests can catch it; nothing in the program catches it.
struct ProgramExit {
    int code;
    bool by_break = false;  // ended by Ctrl-C or Ctrl-Break (DOS termination type 1)
};
[[noreturn]] void dos_exit(uint8_t code);

// Ctrl-C or Ctrl-Break answered by DOS's default break handler (INT 23h): the program
// ends at once, whatever it was doing.
[[noreturn]] void dos_break();

// What DOS does when the program has ended, however it ended: the files it left open are
// closed, so that what it wrote (a print file half done) is complete on the disk.
void dos_end_program();

}  // namespace pc
