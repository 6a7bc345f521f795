// A booted PC and a helper that runs a few bytes of machine code on its processor: the
// bytes go to 3000:0100, followed by RETF 2 (which returns keeping the flags the code set).
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pc/cpu8086.h"
#include "pc/machine.h"
#include "pc/memory.h"

constexpr uint16_t code_segment = 0x3000;
constexpr uint16_t code_offset = 0x0100;
constexpr uint16_t stack_segment = 0x2000;
constexpr uint16_t flag_mask_arith = 0x08D5;  // OF SF ZF AF PF CF

inline pc::CpuLimits code_limits() {
    pc::CpuLimits limits;
    limits.code_begin = pc::linear_address(code_segment, 0);
    limits.code_end = limits.code_begin + 0x10000;
    limits.budget = 1'000'000;
    return limits;
}

inline void place_code(std::vector<uint8_t> code, bool keep_flags = true) {
    if (keep_flags) code.insert(code.end(), {0xCA, 0x02, 0x00});  // RETF 2
    uint8_t* p = pc::memory_pointer(code_segment, code_offset, uint32_t(code.size()));
    std::memcpy(p, code.data(), code.size());
}

// Registers for a run: stack at 2000:FFF0, data segments 4000h unless a test sets them.
inline pc::CpuRegisters fresh_registers() {
    pc::CpuRegisters r;
    r.ss = stack_segment;
    r.sp = 0xFFF0;
    r.ds = 0x4000;
    r.es = 0x5000;
    return r;
}

inline pc::CpuResult run_code(const std::vector<uint8_t>& code, pc::CpuRegisters& r, bool keep_flags = true) {
    place_code(code, keep_flags);
    return pc::cpu_interrupt_call(r, code_segment, code_offset, code_limits());
}
