// Inside the PC model: the power-on resets that boot() runs, one per part, and the
// shared idle rule for busy waits on the real clock.
#pragma once
#include <cstdint>

#include "pc/machine.h"

namespace pc {

void memory_power_on();    // clears the 1 MB, fills the interrupt vectors and the BDA
void ports_power_on();     // printer and serial chips
void keyboard_power_on();  // empty type-ahead buffer, shift flags
void clock_power_on(const MachineConfig& config);
void dos_power_on(const MachineConfig& config);  // closes handles, builds PSP and environment
void xms_power_on(uint32_t kilobytes);
void driver_area_power_on();  // IRET instructions throughout

// A key read that found no key and waits on. With the real clock, rounds that come back
// to back sleep about a millisecond so that the wait does not burn a core. Keyboard
// polls never sleep: a decoder polls between rows; the program's pauses read the clock.
void idle_poll();

// Time of day without counting as a reading (for stamps such as a device's find entry).
uint32_t clock_peek();

}  // namespace pc
