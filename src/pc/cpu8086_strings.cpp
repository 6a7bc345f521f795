// String instructions (MOVS, CMPS, STOS, LODS, SCAS, and the 80186's INS and OUTS), alone
// or repeated by REP/REPE/REPNE. The source DS:SI takes a segment override; the
// destination is always ES:DI. The direction flag steps SI and DI down instead of up.
#include "pc/cpu8086_core.h"
#include "pc/ports.h"

namespace pc::cpu {

namespace {

// One execution of the instruction; answers the ZF test of CMPS and SCAS under REPE/REPNE.
void string_step(Cpu& c, uint8_t op, bool wide, int16_t step) {
    const uint16_t source = data_segment(c, DS);
    const uint16_t destination = c.sreg[ES];
    switch (op) {
        case 0xA4: case 0xA5:  // MOVS
            if (wide)
                write16(c, destination, c.reg[DI], read16(c, source, c.reg[SI]));
            else
                write8(c, destination, c.reg[DI], read8(c, source, c.reg[SI]));
            c.reg[SI] = uint16_t(c.reg[SI] + step);
            c.reg[DI] = uint16_t(c.reg[DI] + step);
            break;
        case 0xA6: case 0xA7: {  // CMPS: source minus destination
            uint16_t a = wide ? read16(c, source, c.reg[SI]) : read8(c, source, c.reg[SI]);
            uint16_t b = wide ? read16(c, destination, c.reg[DI]) : read8(c, destination, c.reg[DI]);
            alu(c, AluOp::cmp, a, b, wide);
            c.reg[SI] = uint16_t(c.reg[SI] + step);
            c.reg[DI] = uint16_t(c.reg[DI] + step);
            break;
        }
        case 0xAA: case 0xAB:  // STOS
            if (wide)
                write16(c, destination, c.reg[DI], c.reg[AX]);
            else
                write8(c, destination, c.reg[DI], uint8_t(c.reg[AX]));
            c.reg[DI] = uint16_t(c.reg[DI] + step);
            break;
        case 0xAC: case 0xAD:  // LODS
            if (wide)
                c.reg[AX] = read16(c, source, c.reg[SI]);
            else
                set_reg8(c, AX, read8(c, source, c.reg[SI]));
            c.reg[SI] = uint16_t(c.reg[SI] + step);
            break;
        case 0xAE: case 0xAF: {  // SCAS: accumulator minus destination
            uint16_t b = wide ? read16(c, destination, c.reg[DI]) : read8(c, destination, c.reg[DI]);
            alu(c, AluOp::cmp, wide ? c.reg[AX] : uint8_t(c.reg[AX]), b, wide);
            c.reg[DI] = uint16_t(c.reg[DI] + step);
            break;
        }
        case 0x6C: case 0x6D:  // INS
            if (wide) {
                uint16_t v = uint16_t(port_in(c.reg[DX]) | port_in(uint16_t(c.reg[DX] + 1)) << 8);
                write16(c, destination, c.reg[DI], v);
            } else {
                write8(c, destination, c.reg[DI], port_in(c.reg[DX]));
            }
            c.reg[DI] = uint16_t(c.reg[DI] + step);
            break;
        case 0x6E: case 0x6F:  // OUTS
            if (wide)
                port_out_word(c.reg[DX], read16(c, source, c.reg[SI]));
            else
                port_out(c.reg[DX], read8(c, source, c.reg[SI]));
            c.reg[SI] = uint16_t(c.reg[SI] + step);
            break;
    }
}

bool compares(uint8_t op) { return op == 0xA6 || op == 0xA7 || op == 0xAE || op == 0xAF; }

// REP MOVS upwards from plain memory, with neither offset nor the destination's address
// wrapping (at 1 MB it goes on at 0, perhaps into the source) and the two ranges apart:
// one block write does what the repetitions would (a driver's rows into the video
// window take this way).
bool block_move(Cpu& c, bool wide) {
    const uint32_t bytes = uint32_t(c.reg[CX]) * (wide ? 2 : 1);
    const uint16_t source_segment = data_segment(c, DS);
    const uint32_t from = linear(source_segment, c.reg[SI]), to = linear(c.sreg[ES], c.reg[DI]);
    if (flag(c, cpu_flag::direction) || bytes > 0xFFFF) return false;
    if (uint32_t(c.reg[SI]) + bytes > 0x10000 || uint32_t(c.reg[DI]) + bytes > 0x10000) return false;
    if (from + bytes > plain_memory_end || to + bytes > 0x100000 || (to < from + bytes && from < to + bytes))
        return false;
    poke_block(c.sreg[ES], c.reg[DI], c.ram + from, uint16_t(bytes));
    c.reg[SI] = uint16_t(c.reg[SI] + bytes);
    c.reg[DI] = uint16_t(c.reg[DI] + bytes);
    c.executed += c.reg[CX];
    c.reg[CX] = 0;
    return true;
}

}  // namespace

void execute_string(Cpu& c, uint8_t op) {
    const bool wide = op & 1;
    const int16_t size = wide ? 2 : 1;
    const int16_t step = flag(c, cpu_flag::direction) ? int16_t(-size) : size;
    if (c.repeat == 0) return string_step(c, op, wide, step);
    // REPE/REPNE end a compare when ZF no longer matches; plain REP ignores ZF.
    const bool until_equal = c.repeat == 0xF2;
    if ((op == 0xA4 || op == 0xA5) && block_move(c, op == 0xA5)) return;
    while (c.reg[CX] != 0) {
        string_step(c, op, wide, step);
        c.reg[CX] = uint16_t(c.reg[CX] - 1);
        ++c.executed;
        if (compares(op) && flag(c, cpu_flag::zero) == until_equal) break;
    }
}

}  // namespace pc::cpu
