// Power-on: every part of the PC back to its start state, video last so that the
// adapter can fill in its part of the BIOS data area and its fonts.
#include "pc/machine.h"

#include "pc/dos_handles.h"
#include "pc/memory.h"
#include "pc/power_on.h"
#include "pc/video_adapter.h"

namespace pc {
namespace {
MachineConfig current_config;
}

void boot(const MachineConfig& config) {
    current_config = config;
    memory_power_on();
    ports_power_on();
    keyboard_power_on();
    clock_power_on(config);
    dos_power_on(config);
    xms_power_on(config.xms_kilobytes);
    driver_area_power_on();
    video_power_on(config.adapter);
}

const MachineConfig& config() { return current_config; }

void dos_exit(uint8_t code) { throw ProgramExit{code}; }

void dos_break() { throw ProgramExit{0, true}; }

void dos_end_program() { close_process_handles(); }

}  // namespace pc
