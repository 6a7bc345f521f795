// The processor of the PC model: an 8086 in real mode with the 80186 additions (PUSH
// immediate, PUSHA/POPA, IMUL by an immediate, shifts by an immediate, ENTER/LEAVE,
// INS/OUTS, BOUND). It runs machine code that the program loads into the PC's memory
// (the extended video drivers); memory and I/O go through the model's memory and ports,
// and INT reaches the model's own BIOS and DOS services.
#pragma once
#include <cstdint>

namespace pc {

struct CpuRegisters {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, sp = 0;
    uint16_t cs = 0, ds = 0, es = 0, ss = 0, ip = 0;
    uint16_t flags = 0x0002;
};

namespace cpu_flag {
constexpr uint16_t carry = 0x0001;
constexpr uint16_t parity = 0x0004;
constexpr uint16_t auxiliary = 0x0010;
constexpr uint16_t zero = 0x0040;
constexpr uint16_t sign = 0x0080;
constexpr uint16_t trap = 0x0100;
constexpr uint16_t interrupt = 0x0200;
constexpr uint16_t direction = 0x0400;
constexpr uint16_t overflow = 0x0800;
}  // namespace cpu_flag

// Why a run ended before the code returned.
enum class CpuFault : uint8_t {
    none,
    invalid_opcode,  // an instruction neither the 8086 nor the 80186 has
    outside_code,    // execution left the code's area and the ROM
    no_return,       // the instruction budget ran out
    halted,          // HLT: nothing would ever wake the processor
};

// Where the code may run, and how long: the linear range [code_begin, code_end) plus the
// ROM from C0000h up (the BIOS's own routines, such as the VESA window function).
struct CpuLimits {
    uint32_t code_begin = 0;
    uint32_t code_end = 0;
    uint32_t budget = 50'000'000;  // instructions, each repetition of a string instruction counted
};

struct CpuResult {
    CpuFault fault = CpuFault::none;
    uint16_t cs = 0, ip = 0;  // where the fault was found (the instruction's first byte)
};

// Calls segment:offset as an interrupt handler is called: pushes the flags and a far return
// address on the stack at r.ss:r.sp, and runs until the code returns there (IRET, or RETF 2
// to keep its flags). r holds the registers on return.
CpuResult cpu_interrupt_call(CpuRegisters& r, uint16_t segment, uint16_t offset, const CpuLimits& limits);

// Short text for a fault ("invalid instruction", ...).
const char* cpu_fault_text(CpuFault fault);

}  // namespace pc
