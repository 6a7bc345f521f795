// Machine code from the input on the PC's 8086, called as a routine in the driver area
// (driver files themselves: fuzz_driver.cpp).
// Code can reach the model's DOS, whose drive C: is the host's file system; the fuzz
// targets of these entries confine themselves first (fuzz_confine.h).
#include <algorithm>
#include <cstring>

#include "fuzz_entries.h"
#include "fuzz_machine.h"
#include "pc/driver_area.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "settings/settings.h"
#include "support/strings.h"
#include "video/mode_selection.h"
#include "video/video_driver.h"

namespace {

// Enough for every loop of a real driver over a few rows; a run-away ends quickly.
constexpr uint32_t instructions_allowed = 200000;

uint16_t word_at(const uint8_t* data, size_t size, size_t at) {
    return uint16_t((at < size ? data[at] : 0) | (at + 1 < size ? data[at + 1] : 0) << 8);
}

template <typename Body>
void on_the_machine(Body body) {
    try {
        body();
    } catch (const KeysUsedUp&) {
    } catch (const pc::ProgramExit&) {
    }
}

}  // namespace

// The first 20 bytes are AX, BX, CX, DX, SI, DI, BP, DS, ES and the flags; the rest is code
// from the driver area's first byte, where the call starts.
void fuzz_cpu(const uint8_t* data, size_t size) {
    fuzz_boot();
    constexpr size_t registers_size = 20;
    pc::CpuRegisters r;
    uint16_t* fields[] = {&r.ax, &r.bx, &r.cx, &r.dx, &r.si, &r.di, &r.bp, &r.ds, &r.es, &r.flags};
    for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = word_at(data, size, 2 * i);
    r.ss = pc::program_data_segment;
    r.sp = pc::program_stack_top;
    if (size > registers_size)
        std::memcpy(pc::driver_area(), data + registers_size,
                    std::min<size_t>(size - registers_size, pc::driver_area_size));
    pc::CpuLimits limits;
    limits.code_begin = pc::linear_address(pc::driver_area_segment, pc::driver_area_offset);
    limits.code_end = limits.code_begin + pc::driver_area_size;
    limits.budget = instructions_allowed;
    on_the_machine([&] {
        const pc::CpuResult result = pc::cpu_interrupt_call(r, pc::driver_area_segment, pc::driver_area_offset, limits);
        fuzz_expect(pc::cpu_fault_text(result.fault) != nullptr, "a fault without a text");
    });
}
