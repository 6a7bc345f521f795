// Inside the processor model: its state during one run, memory access through the
// model's memory, and the arithmetic of the ALU shared by the instruction files.
#pragma once
#include <cstdint>

#include "pc/cpu8086.h"
#include "pc/memory.h"

namespace pc::cpu {

constexpr uint32_t plain_memory_end = 0xA0000;  // below the video windows
constexpr uint32_t rom_start = 0xC0000;

struct Cpu {
    // AX CX DX BX SP BP SI DI, in the order of the instructions' register field.
    uint16_t reg[8] = {};
    uint16_t sreg[4] = {};  // ES CS SS DS
    uint16_t ip = 0;
    uint16_t flags = 0x0002;

    // The instruction being executed.
    uint16_t start_ip = 0;      // its first byte (prefixes included)
    int segment_override = -1;  // 0-3, or -1 for the default segment
    uint8_t repeat = 0;         // 0, 0xF2 (REPNE) or 0xF3 (REP/REPE)
    uint32_t executed = 0;      // instructions (and string repetitions) so far
    CpuFault fault = CpuFault::none;
    uint8_t* ram = nullptr;     // the model's 1 MB

    // ModR/M operand of the instruction.
    uint8_t modrm = 0;
    bool operand_is_register = false;
    uint16_t operand_segment = 0, operand_offset = 0;
};

enum : int { AX, CX, DX, BX, SP, BP, SI, DI };
enum : int { ES, CS, SS, DS };

inline uint32_t linear(uint16_t segment, uint16_t offset) {
    return ((uint32_t(segment) << 4) + offset) & 0xFFFFF;
}

// Plain memory and ROM are read in place; the video windows go through the adapter.
inline uint8_t read8(Cpu& c, uint16_t segment, uint16_t offset) {
    uint32_t a = linear(segment, offset);
    if (a < plain_memory_end || a >= rom_start) return c.ram[a];
    return peek8(segment, offset);
}
inline uint16_t read16(Cpu& c, uint16_t segment, uint16_t offset) {
    return uint16_t(read8(c, segment, offset) | read8(c, segment, uint16_t(offset + 1)) << 8);
}
inline void write8(Cpu& c, uint16_t segment, uint16_t offset, uint8_t value) {
    uint32_t a = linear(segment, offset);
    if (a < plain_memory_end)
        c.ram[a] = value;
    else
        poke8(segment, offset, value);
}
inline void write16(Cpu& c, uint16_t segment, uint16_t offset, uint16_t value) {
    write8(c, segment, offset, uint8_t(value));
    write8(c, segment, uint16_t(offset + 1), uint8_t(value >> 8));
}

inline uint8_t fetch8(Cpu& c) { return read8(c, c.sreg[CS], c.ip++); }
inline uint16_t fetch16(Cpu& c) {
    uint16_t v = read16(c, c.sreg[CS], c.ip);
    c.ip = uint16_t(c.ip + 2);
    return v;
}

inline void push(Cpu& c, uint16_t value) {
    c.reg[SP] = uint16_t(c.reg[SP] - 2);
    write16(c, c.sreg[SS], c.reg[SP], value);
}
inline uint16_t pop(Cpu& c) {
    uint16_t v = read16(c, c.sreg[SS], c.reg[SP]);
    c.reg[SP] = uint16_t(c.reg[SP] + 2);
    return v;
}

inline bool flag(const Cpu& c, uint16_t f) { return (c.flags & f) != 0; }

// The flags word as PUSHF stores it: bits 12-15 read as ones on the 8086 and 80186, bit 1
// always; the other unused bits as zeros.
constexpr uint16_t flags_defined = 0x0FD5;
constexpr uint16_t flags_reserved_one = 0x0002;
constexpr uint16_t flags_high_ones = 0xF000;
inline uint16_t flags_image(const Cpu& c) {
    return uint16_t((c.flags & flags_defined) | flags_high_ones | flags_reserved_one);
}
inline void load_flags(Cpu& c, uint16_t value) {
    c.flags = uint16_t((value & flags_defined) | flags_reserved_one);
}

inline void set_flag(Cpu& c, uint16_t f, bool on) { c.flags = on ? uint16_t(c.flags | f) : uint16_t(c.flags & ~f); }

// Byte registers: AL CL DL BL AH CH DH BH.
inline uint8_t reg8(const Cpu& c, int n) { return n < 4 ? uint8_t(c.reg[n]) : uint8_t(c.reg[n - 4] >> 8); }
inline void set_reg8(Cpu& c, int n, uint8_t v) {
    if (n < 4)
        c.reg[n] = uint16_t((c.reg[n] & 0xFF00) | v);
    else
        c.reg[n - 4] = uint16_t((c.reg[n - 4] & 0x00FF) | (v << 8));
}

// Data segment of an operand: the override if any, else `default_segment`.
inline uint16_t data_segment(const Cpu& c, int default_segment) {
    return c.sreg[c.segment_override >= 0 ? c.segment_override : default_segment];
}

// ALU operations (cpu8086_alu.cpp). `wide` selects 16 bits; results are masked to the size.
enum class AluOp : uint8_t { add, or_, adc, sbb, and_, sub, xor_, cmp };
uint16_t alu(Cpu& c, AluOp op, uint16_t a, uint16_t b, bool wide);
uint16_t alu_inc(Cpu& c, uint16_t a, bool wide);
uint16_t alu_dec(Cpu& c, uint16_t a, bool wide);
uint16_t alu_neg(Cpu& c, uint16_t a, bool wide);
// Shift or rotate by the instruction's /r field (ROL ROR RCL RCR SHL SHR SAL SAR).
uint16_t alu_shift(Cpu& c, int kind, uint16_t a, uint8_t count, bool wide);
void set_logic_flags(Cpu& c, uint16_t result, bool wide);
// MUL, IMUL, DIV, IDIV on AL/AX (and AH/DX); false when a division faults.
void alu_multiply(Cpu& c, uint16_t operand, bool wide, bool is_signed);
bool alu_divide(Cpu& c, uint16_t operand, bool wide, bool is_signed);
// IMUL r16, r/m16, imm: the 16-bit product, CF and OF set when it does not fit.
uint16_t alu_imul3(Cpu& c, uint16_t a, uint16_t b);
void alu_daa(Cpu& c);
void alu_das(Cpu& c);
void alu_aaa(Cpu& c);
void alu_aas(Cpu& c);
bool alu_aam(Cpu& c, uint8_t base);
void alu_aad(Cpu& c, uint8_t base);

// Instruction groups in their own files.
void execute_string(Cpu& c, uint8_t opcode);  // A4-A7, AA-AF, 6C-6F
void software_interrupt(Cpu& c, uint8_t number);  // INT n: the model's services, or the vector
void execute_one(Cpu& c);                     // one instruction, prefixes included

}  // namespace pc::cpu
