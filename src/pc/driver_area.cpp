// The driver area and the call into it: the driver runs on the processor model until it
// returns, may run only inside its area and the ROM, and has a budget generous enough for
// a full-screen scroll of the largest mode.
#include "pc/driver_area.h"

#include <cstring>

#include "pc/memory.h"
#include "pc/power_on.h"

namespace pc {

namespace {
uint32_t call_budget = CpuLimits{}.budget;
}

uint8_t* driver_area() { return memory_pointer(driver_area_segment, driver_area_offset, driver_area_size); }

CpuResult driver_far_call(CpuRegisters& r) {
    r.ss = program_data_segment;
    r.sp = program_stack_top;
    CpuLimits limits;
    limits.code_begin = linear_address(driver_area_segment, driver_area_offset);
    limits.code_end = limits.code_begin + driver_area_size;
    limits.budget = call_budget;
    return cpu_interrupt_call(r, driver_area_segment, driver_entry_offset, limits);
}

void set_driver_call_budget(uint32_t instructions) { call_budget = instructions; }

void driver_area_power_on() { std::memset(driver_area(), 0xCF, driver_area_size); }  // IRET

}  // namespace pc
