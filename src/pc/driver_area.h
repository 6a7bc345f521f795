// The extended video driver area: 4096 bytes at offset 100h of a segment reserved for the
// whole run, and the far call into it. Until a driver file is loaded the area holds IRET
// instructions, so a call into it returns at once. The call runs on the program's stack
// in its own data segment, where the program also puts what it hands the driver.
#pragma once
#include <cstdint>

#include "pc/cpu8086.h"

namespace pc {

constexpr uint16_t driver_area_segment = 0x9000;
constexpr uint16_t driver_area_offset = 0x0100;
constexpr uint16_t driver_area_size = 4096;
constexpr uint16_t driver_entry_offset = 0x0120;

// The program's data segment as the driver sees it (DS, ES and SS of every call): the data
// the program passes from offset 0, its stack below program_stack_top.
constexpr uint16_t program_data_segment = 0x8000;
constexpr uint16_t program_stack_top = 0xFFF0;
constexpr uint16_t program_data_limit = 0xE000;  // the stack's 8 KB lie above

// The area's bytes, for loading a file into it and checking it.
uint8_t* driver_area();

// Pushes the flags and calls the entry point far, with DS = ES = SS = the program's data
// segment (ES, DS and the other registers as r gives them) and SP at the top of its stack.
// A driver that runs away (pc/cpu8086.h) ends the call; the result says where.
CpuResult driver_far_call(CpuRegisters& r);

// The instruction budget of each call (pc/cpu8086.h's default unless changed); the fuzz
// targets lower it so that a driver that loops ends quickly.
void set_driver_call_budget(uint32_t instructions);

}  // namespace pc
