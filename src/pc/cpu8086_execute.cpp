// Decoding and executing one instruction: prefixes, the ModR/M operand and the opcode map
// of the 8086 with the 80186's additions. String instructions and interrupts have their
// own files.
#include "pc/cpu8086_core.h"
#include "pc/ports.h"

namespace pc::cpu {

namespace {

using namespace cpu_flag;

// Decodes the ModR/M byte that follows the opcode; a memory operand's segment and offset
// are kept for the operand accessors.
void decode_modrm(Cpu& c) {
    // Must run before any immediate is fetched, because the displacement bytes come first.
    // BP-based forms default to SS; mod 0 with rm 6 is a direct 16-bit address instead. A byte
    // displacement is sign-extended, and every sum wraps at 16 bits. For example, 0x46 means mod
    // 1, rm 6: [BP + disp8] in SS.
    c.modrm = fetch8(c);
    const int mod = c.modrm >> 6, rm = c.modrm & 7;
    if (mod == 3) {
        c.operand_is_register = true;
        return;
    }
    c.operand_is_register = false;
    uint16_t offset = 0;
    int segment = DS;
    switch (rm) {
        case 0: offset = uint16_t(c.reg[BX] + c.reg[SI]); break;
        case 1: offset = uint16_t(c.reg[BX] + c.reg[DI]); break;
        case 2: offset = uint16_t(c.reg[BP] + c.reg[SI]); segment = SS; break;
        case 3: offset = uint16_t(c.reg[BP] + c.reg[DI]); segment = SS; break;
        case 4: offset = c.reg[SI]; break;
        case 5: offset = c.reg[DI]; break;
        case 6:
            if (mod == 0) {
                offset = fetch16(c);
            } else {
                offset = c.reg[BP];
                segment = SS;
            }
            break;
        case 7: offset = c.reg[BX]; break;
    }
    if (mod == 1) offset = uint16_t(offset + int8_t(fetch8(c)));
    if (mod == 2) offset = uint16_t(offset + fetch16(c));
    // A segment prefix replaces the default, even for BP-based forms.
    c.operand_segment = data_segment(c, segment);
    c.operand_offset = offset;
}

int reg_field(const Cpu& c) { return (c.modrm >> 3) & 7; }

// A register operand is named by the rm field, in word numbering or in byte numbering (AL CL DL BL
// AH CH DH BH).
uint16_t read_operand(Cpu& c, bool wide) {
    if (c.operand_is_register) return wide ? c.reg[c.modrm & 7] : reg8(c, c.modrm & 7);
    return wide ? read16(c, c.operand_segment, c.operand_offset) : read8(c, c.operand_segment, c.operand_offset);
}

void write_operand(Cpu& c, uint16_t value, bool wide) {
    if (c.operand_is_register) {
        if (wide)
            c.reg[c.modrm & 7] = value;
        else
            set_reg8(c, c.modrm & 7, uint8_t(value));
    } else if (wide) {
        write16(c, c.operand_segment, c.operand_offset, value);
    } else {
        write8(c, c.operand_segment, c.operand_offset, uint8_t(value));
    }
}

uint16_t read_reg(const Cpu& c, int n, bool wide) { return wide ? c.reg[n] : reg8(c, n); }
void write_reg(Cpu& c, int n, uint16_t value, bool wide) {
    if (wide)
        c.reg[n] = value;
    else
        set_reg8(c, n, uint8_t(value));
}

// The second word of a memory operand (far pointers, BOUND limits).
uint16_t read_operand_high(Cpu& c) { return read16(c, c.operand_segment, uint16_t(c.operand_offset + 2)); }

// Bits 1-3 of the condition code pick the test and bit 0 inverts it: 0x74 (JE) gives code 4, which
// tests ZF, while 0x75 tests !ZF. 0x7C (JL) tests SF != OF.
bool condition(const Cpu& c, int code) {
    bool r = false;
    switch (code >> 1) {
        case 0: r = flag(c, overflow); break;
        case 1: r = flag(c, carry); break;
        case 2: r = flag(c, zero); break;
        case 3: r = flag(c, carry) || flag(c, zero); break;
        case 4: r = flag(c, sign); break;
        case 5: r = flag(c, parity); break;
        case 6: r = flag(c, sign) != flag(c, overflow); break;
        case 7: r = flag(c, zero) || flag(c, sign) != flag(c, overflow); break;
    }
    return (code & 1) ? !r : r;
}

// The displacement is always fetched, so IP steps past it even when the jump is not taken; a taken
// jump is relative to the next instruction.
void jump_short(Cpu& c, bool taken) {
    int8_t displacement = int8_t(fetch8(c));
    if (taken) c.ip = uint16_t(c.ip + displacement);
}

void invalid(Cpu& c) { c.fault = CpuFault::invalid_opcode; }

// Pops IP and then CS, then drops the extra bytes named by RETF n.
void far_return(Cpu& c, uint16_t release) {
    c.ip = pop(c);
    c.sreg[CS] = pop(c);
    c.reg[SP] = uint16_t(c.reg[SP] + release);
}

// The caller decodes ModR/M first, so that C0/C1 can fetch their count byte after any
// displacement.
void group_shift(Cpu& c, bool wide, uint8_t count) {
    uint16_t v = read_operand(c, wide);
    write_operand(c, alu_shift(c, reg_field(c), v, count, wide), wide);
}

// TEST's immediate follows the ModR/M displacement. A failed division raises interrupt 0.
void group3(Cpu& c, bool wide) {
    decode_modrm(c);
    const uint16_t v = read_operand(c, wide);
    switch (reg_field(c)) {
        case 0:
        case 1: {  // TEST (1 is the 8086's copy of 0)
            uint16_t imm = wide ? fetch16(c) : fetch8(c);
            alu(c, AluOp::and_, v, imm, wide);
            break;
        }
        case 2: write_operand(c, uint16_t(~v), wide); break;  // NOT: no flags
        case 3: write_operand(c, alu_neg(c, v, wide), wide); break;
        case 4: alu_multiply(c, v, wide, false); break;
        case 5: alu_multiply(c, v, wide, true); break;
        case 6:
        case 7:
            if (!alu_divide(c, v, wide, reg_field(c) == 7)) software_interrupt(c, 0);
            break;
    }
}

// Near and far CALL push the IP of the next instruction. The far forms take the offset from the
// operand and the segment from the word after it; a register operand has no second word, so it is
// invalid.
void group5(Cpu& c) {
    decode_modrm(c);
    const int kind = reg_field(c);
    const uint16_t v = read_operand(c, true);
    switch (kind) {
        case 0: write_operand(c, alu_inc(c, v, true), true); break;
        case 1: write_operand(c, alu_dec(c, v, true), true); break;
        case 2:
            push(c, c.ip);
            c.ip = v;
            break;
        case 3:
        case 5: {
            if (c.operand_is_register) return invalid(c);
            const uint16_t segment = read_operand_high(c);
            if (kind == 3) {
                push(c, c.sreg[CS]);
                push(c, c.ip);
            }
            c.sreg[CS] = segment;
            c.ip = v;
            break;
        }
        case 4: c.ip = v; break;
        case 6: push(c, v); break;
        default: invalid(c); break;
    }
}

// The level uses only the low five bits. ENTER 4,0 pushes BP, sets BP to the new SP and lowers SP
// by 4. At level 2 it also copies the word at the old BP - 2 and then pushes the new frame pointer
// before setting BP.
void enter(Cpu& c) {
    const uint16_t size = fetch16(c);
    const uint8_t level = fetch8(c) & 0x1F;
    push(c, c.reg[BP]);
    const uint16_t frame = c.reg[SP];
    if (level > 0) {
        for (int i = 1; i < level; ++i) {
            c.reg[BP] = uint16_t(c.reg[BP] - 2);
            push(c, read16(c, c.sreg[SS], c.reg[BP]));
        }
        push(c, frame);
    }
    c.reg[BP] = frame;
    c.reg[SP] = uint16_t(c.reg[SP] - size);
}

// Pushes in register order, storing for SP the value it had before the first push.
void pusha(Cpu& c) {
    const uint16_t sp = c.reg[SP];
    for (int n = AX; n <= DI; ++n) push(c, n == SP ? sp : c.reg[n]);
}

// Pops in the opposite order; the stored SP is thrown away, and SP still ends 16 bytes higher
// through the pops.
void popa(Cpu& c) {
    for (int n = DI; n >= AX; --n) {
        uint16_t v = pop(c);
        if (n != SP) c.reg[n] = v;
    }
}

// Reads two byte ports, the lower one giving the low byte.
uint16_t port_in_word(uint16_t port) { return uint16_t(port_in(port) | port_in(uint16_t(port + 1)) << 8); }

}  // namespace

// The per-instruction state is reset here, so that a prefix never carries over to the next
// instruction.
void execute_one(Cpu& c) {
    c.start_ip = c.ip;
    c.segment_override = -1;
    c.repeat = 0;
    uint8_t op;
    // Prefixes: any number, in any order (the budget bounds a run of them).
    for (;;) {
        op = fetch8(c);
        // Bits 3-4 of a segment prefix give the sreg index: 0x26 gives 0 (ES), 0x2E gives 1 (CS),
        // 0x36 gives 2 (SS), 0x3E gives 3 (DS). When several REP prefixes appear, the last one
        // wins.
        if (op == 0x26 || op == 0x2E || op == 0x36 || op == 0x3E)
            c.segment_override = (op >> 3) & 3;
        else if (op == 0xF2 || op == 0xF3)
            c.repeat = op;
        else if (op != 0xF0)  // LOCK: nothing to lock on one processor
            break;
        // Each prefix counts toward the budget, so an endless run of prefixes still ends.
        ++c.executed;
    }

    // The eight ALU operations in their six forms: 00-05, 08-0D, ..., 38-3D.
    if (op < 0x40 && (op & 7) < 6) {
        // Bits 3-5 give the operation, bit 0 the width and bit 1 the direction; forms 4 and 5 use
        // AL or AX with an immediate. 0x2B, for example, is SUB r16, r/m16.
        const AluOp kind = AluOp((op >> 3) & 7);
        const bool wide = op & 1;
        uint16_t a, b;
        if ((op & 7) < 4) {
            decode_modrm(c);
            const bool to_register = op & 2;
            a = to_register ? read_reg(c, reg_field(c), wide) : read_operand(c, wide);
            b = to_register ? read_operand(c, wide) : read_reg(c, reg_field(c), wide);
            uint16_t r = alu(c, kind, a, b, wide);
            // CMP keeps only its flags.
            if (kind == AluOp::cmp) return;
            if (to_register)
                write_reg(c, reg_field(c), r, wide);
            else
                write_operand(c, r, wide);
        } else {
            a = read_reg(c, AX, wide);
            b = wide ? fetch16(c) : fetch8(c);
            uint16_t r = alu(c, kind, a, b, wide);
            if (kind != AluOp::cmp) write_reg(c, AX, r, wide);
        }
        return;
    }

    switch (op) {
        // Bits 3-4 give the segment register: 0x0E pushes CS. POP CS (0x0F) is left to the default
        // and so is invalid.
        case 0x06: case 0x0E: case 0x16: case 0x1E: push(c, c.sreg[(op >> 3) & 3]); break;
        case 0x07: case 0x17: case 0x1F: c.sreg[(op >> 3) & 3] = pop(c); break;
        case 0x27: alu_daa(c); break;
        case 0x2F: alu_das(c); break;
        case 0x37: alu_aaa(c); break;
        case 0x3F: alu_aas(c); break;
        case 0x40: case 0x41: case 0x42: case 0x43: case 0x44: case 0x45: case 0x46: case 0x47:
            c.reg[op & 7] = alu_inc(c, c.reg[op & 7], true);
            break;
        case 0x48: case 0x49: case 0x4A: case 0x4B: case 0x4C: case 0x4D: case 0x4E: case 0x4F:
            c.reg[op & 7] = alu_dec(c, c.reg[op & 7], true);
            break;
        case 0x50: case 0x51: case 0x52: case 0x53: case 0x54: case 0x55: case 0x56: case 0x57:
            // PUSH SP stores the value after the decrement on the 8086 and 80186.
            if ((op & 7) == SP) {
                c.reg[SP] = uint16_t(c.reg[SP] - 2);
                write16(c, c.sreg[SS], c.reg[SP], c.reg[SP]);
            } else {
                push(c, c.reg[op & 7]);
            }
            break;
        case 0x58: case 0x59: case 0x5A: case 0x5B: case 0x5C: case 0x5D: case 0x5E: case 0x5F:
            c.reg[op & 7] = pop(c);
            break;
        case 0x60: pusha(c); break;
        case 0x61: popa(c); break;
        // A signed compare against the two words of the operand. IP is reset to the instruction's
        // first byte, prefixes included, so a return from the handler runs BOUND again.
        case 0x62: {  // BOUND: interrupt 5 with the instruction's own address pushed
            decode_modrm(c);
            if (c.operand_is_register) return invalid(c);
            const int16_t value = int16_t(c.reg[reg_field(c)]);
            if (value < int16_t(read_operand(c, true)) || value > int16_t(read_operand_high(c))) {
                c.ip = c.start_ip;
                software_interrupt(c, 5);
            }
            break;
        }
        case 0x68: push(c, fetch16(c)); break;
        // The byte is sign-extended, so 0xFF pushes 0xFFFF.
        case 0x6A: push(c, uint16_t(int8_t(fetch8(c)))); break;
        case 0x69:
        case 0x6B: {
            decode_modrm(c);
            const uint16_t a = read_operand(c, true);
            // 0x69 takes a word immediate and 0x6B a sign-extended byte, both fetched after the
            // displacement.
            const uint16_t b = op == 0x69 ? fetch16(c) : uint16_t(int8_t(fetch8(c)));
            c.reg[reg_field(c)] = alu_imul3(c, a, b);
            break;
        }
        case 0x6C: case 0x6D: case 0x6E: case 0x6F: execute_string(c, op); break;
        case 0x70: case 0x71: case 0x72: case 0x73: case 0x74: case 0x75: case 0x76: case 0x77:
        case 0x78: case 0x79: case 0x7A: case 0x7B: case 0x7C: case 0x7D: case 0x7E: case 0x7F:
            jump_short(c, condition(c, op & 0x0F));
            break;
        // 0x82 acts as 0x80. For 0x83 the byte is sign-extended into a word, so an immediate of
        // 0xFF acts as -1.
        case 0x80: case 0x81: case 0x82: case 0x83: {
            const bool wide = op & 1;
            decode_modrm(c);
            const uint16_t a = read_operand(c, wide);
            uint16_t b = op == 0x81 ? fetch16(c) : fetch8(c);
            if (op == 0x83) b = uint16_t(int8_t(b));
            const AluOp kind = AluOp(reg_field(c));
            const uint16_t r = alu(c, kind, a, b, wide);
            if (kind != AluOp::cmp) write_operand(c, r, wide);
            break;
        }
        case 0x84: case 0x85: {
            const bool wide = op & 1;
            decode_modrm(c);
            alu(c, AluOp::and_, read_operand(c, wide), read_reg(c, reg_field(c), wide), wide);
            break;
        }
        case 0x86: case 0x87: {
            const bool wide = op & 1;
            decode_modrm(c);
            const uint16_t a = read_operand(c, wide);
            write_operand(c, read_reg(c, reg_field(c), wide), wide);
            write_reg(c, reg_field(c), a, wide);
            break;
        }
        case 0x88: case 0x89: decode_modrm(c); write_operand(c, read_reg(c, reg_field(c), op & 1), op & 1); break;
        case 0x8A: case 0x8B: decode_modrm(c); write_reg(c, reg_field(c), read_operand(c, op & 1), op & 1); break;
        // Only the low two bits of the reg field name the segment register.
        case 0x8C: decode_modrm(c); write_operand(c, c.sreg[reg_field(c) & 3], true); break;
        // Stores only the computed offset; no memory is read.
        case 0x8D:
            decode_modrm(c);
            if (c.operand_is_register) return invalid(c);
            c.reg[reg_field(c)] = c.operand_offset;
            break;
        case 0x8E:
            decode_modrm(c);
            // Loading CS this way is refused as invalid.
            if ((reg_field(c) & 3) == CS) return invalid(c);
            c.sreg[reg_field(c) & 3] = read_operand(c, true);
            break;
        case 0x8F: {
            const uint16_t v = pop(c);
            decode_modrm(c);
            write_operand(c, v, true);
            break;
        }
        case 0x90: break;
        case 0x91: case 0x92: case 0x93: case 0x94: case 0x95: case 0x96: case 0x97: {
            const uint16_t t = c.reg[AX];
            c.reg[AX] = c.reg[op & 7];
            c.reg[op & 7] = t;
            break;
        }
        case 0x98: c.reg[AX] = uint16_t(int8_t(c.reg[AX])); break;
        case 0x99: c.reg[DX] = (c.reg[AX] & 0x8000) ? 0xFFFF : 0; break;
        case 0x9A: {
            const uint16_t offset = fetch16(c), segment = fetch16(c);
            push(c, c.sreg[CS]);
            push(c, c.ip);
            c.sreg[CS] = segment;
            c.ip = offset;
            break;
        }
        case 0x9B: break;  // WAIT: no coprocessor to wait for
        case 0x9C: push(c, flags_image(c)); break;
        case 0x9D: load_flags(c, pop(c)); break;
        // SAHF copies SF, ZF, AF, PF and CF from AH, keeps the upper flag byte and forces bit 1
        // on.
        case 0x9E: c.flags = uint16_t((c.flags & 0xFF00) | ((c.reg[AX] >> 8) & 0xD5) | 0x02); break;
        // LAHF: byte register 4 is AH.
        case 0x9F: set_reg8(c, 4, uint8_t(flags_image(c))); break;
        // The offset is the immediate word; the segment is DS unless a prefix overrides it.
        case 0xA0: set_reg8(c, AX, read8(c, data_segment(c, DS), fetch16(c))); break;
        case 0xA1: c.reg[AX] = read16(c, data_segment(c, DS), fetch16(c)); break;
        case 0xA2: write8(c, data_segment(c, DS), fetch16(c), uint8_t(c.reg[AX])); break;
        case 0xA3: write16(c, data_segment(c, DS), fetch16(c), c.reg[AX]); break;
        case 0xA4: case 0xA5: case 0xA6: case 0xA7: case 0xAA: case 0xAB: case 0xAC: case 0xAD: case 0xAE:
        case 0xAF:
            execute_string(c, op);
            break;
        case 0xA8: alu(c, AluOp::and_, c.reg[AX], fetch8(c), false); break;
        case 0xA9: alu(c, AluOp::and_, c.reg[AX], fetch16(c), true); break;
        case 0xB0: case 0xB1: case 0xB2: case 0xB3: case 0xB4: case 0xB5: case 0xB6: case 0xB7:
            set_reg8(c, op & 7, fetch8(c));
            break;
        case 0xB8: case 0xB9: case 0xBA: case 0xBB: case 0xBC: case 0xBD: case 0xBE: case 0xBF:
            c.reg[op & 7] = fetch16(c);
            break;
        // The count byte follows any displacement; alu_shift keeps only its low five bits.
        case 0xC0: case 0xC1: {
            decode_modrm(c);
            const uint8_t count = fetch8(c);
            group_shift(c, op & 1, count);
            break;
        }
        case 0xC2: {
            const uint16_t release = fetch16(c);
            c.ip = pop(c);
            c.reg[SP] = uint16_t(c.reg[SP] + release);
            break;
        }
        case 0xC3: c.ip = pop(c); break;
        // The register gets the offset word and ES or DS gets the word after it.
        case 0xC4: case 0xC5: {
            decode_modrm(c);
            if (c.operand_is_register) return invalid(c);
            c.reg[reg_field(c)] = read_operand(c, true);
            c.sreg[op == 0xC4 ? ES : DS] = read_operand_high(c);
            break;
        }
        case 0xC6: case 0xC7: {
            const bool wide = op & 1;
            decode_modrm(c);
            write_operand(c, wide ? fetch16(c) : fetch8(c), wide);
            break;
        }
        case 0xC8: enter(c); break;
        // LEAVE undoes ENTER's frame: SP goes back to BP, then BP is popped.
        case 0xC9:
            c.reg[SP] = c.reg[BP];
            c.reg[BP] = pop(c);
            break;
        case 0xCA: far_return(c, fetch16(c)); break;
        case 0xCB: far_return(c, 0); break;
        case 0xCC: software_interrupt(c, 3); break;
        case 0xCD: software_interrupt(c, fetch8(c)); break;
        case 0xCE:
            if (flag(c, overflow)) software_interrupt(c, 4);
            break;
        // IRET pops IP, CS and the flags in that order; load_flags keeps only the defined bits.
        case 0xCF:
            c.ip = pop(c);
            c.sreg[CS] = pop(c);
            load_flags(c, pop(c));
            break;
        case 0xD0: case 0xD1: decode_modrm(c); group_shift(c, op & 1, 1); break;
        // The count comes from CL.
        case 0xD2: case 0xD3: decode_modrm(c); group_shift(c, op & 1, uint8_t(c.reg[CX])); break;
        case 0xD4:
            // A zero base raises interrupt 0, as a failed division does.
            if (!alu_aam(c, fetch8(c))) software_interrupt(c, 0);
            break;
        case 0xD5: alu_aad(c, fetch8(c)); break;
        // XLAT reads the byte at BX + AL, the offset wrapping at 16 bits.
        case 0xD7:
            set_reg8(c, AX, read8(c, data_segment(c, DS), uint16_t(c.reg[BX] + uint8_t(c.reg[AX]))));
            break;
        case 0xD8: case 0xD9: case 0xDA: case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF:
            decode_modrm(c);  // ESC: with no coprocessor fitted only the operand is addressed
            break;
        // LOOP, LOOPE and LOOPNE lower CX without touching the flags and jump only while CX is
        // nonzero; the Z forms also test ZF.
        case 0xE0: case 0xE1: case 0xE2: {
            c.reg[CX] = uint16_t(c.reg[CX] - 1);
            bool taken = c.reg[CX] != 0;
            if (op == 0xE0) taken = taken && !flag(c, zero);
            if (op == 0xE1) taken = taken && flag(c, zero);
            jump_short(c, taken);
            break;
        }
        // JCXZ tests CX but does not change it.
        case 0xE3: jump_short(c, c.reg[CX] == 0); break;
        case 0xE4: set_reg8(c, AX, port_in(fetch8(c))); break;
        case 0xE5: c.reg[AX] = port_in_word(fetch8(c)); break;
        case 0xE6: port_out(fetch8(c), uint8_t(c.reg[AX])); break;
        case 0xE7: port_out_word(fetch8(c), c.reg[AX]); break;
        // The 16-bit add wraps, so a displacement of 0xFFFD jumps back three bytes from the next
        // instruction.
        case 0xE8: {
            const uint16_t displacement = fetch16(c);
            push(c, c.ip);
            c.ip = uint16_t(c.ip + displacement);
            break;
        }
        case 0xE9: {
            const uint16_t displacement = fetch16(c);
            c.ip = uint16_t(c.ip + displacement);
            break;
        }
        case 0xEA: {
            const uint16_t offset = fetch16(c), segment = fetch16(c);
            c.sreg[CS] = segment;
            c.ip = offset;
            break;
        }
        case 0xEB: jump_short(c, true); break;
        case 0xEC: set_reg8(c, AX, port_in(c.reg[DX])); break;
        case 0xED: c.reg[AX] = port_in_word(c.reg[DX]); break;
        case 0xEE: port_out(c.reg[DX], uint8_t(c.reg[AX])); break;
        case 0xEF: port_out_word(c.reg[DX], c.reg[AX]); break;
        // Sets the fault, so the run stops at this instruction.
        case 0xF4: c.fault = CpuFault::halted; break;
        case 0xF5: c.flags ^= carry; break;
        case 0xF6: group3(c, false); break;
        case 0xF7: group3(c, true); break;
        case 0xF8: set_flag(c, carry, false); break;
        case 0xF9: set_flag(c, carry, true); break;
        case 0xFA: set_flag(c, cpu_flag::interrupt, false); break;
        case 0xFB: set_flag(c, cpu_flag::interrupt, true); break;
        case 0xFC: set_flag(c, direction, false); break;
        case 0xFD: set_flag(c, direction, true); break;
        // Only INC and DEC exist in this group; other reg values are invalid, although the operand
        // has already been read by then.
        case 0xFE: {
            decode_modrm(c);
            const uint16_t v = read_operand(c, false);
            if (reg_field(c) == 0)
                write_operand(c, alu_inc(c, v, false), false);
            else if (reg_field(c) == 1)
                write_operand(c, alu_dec(c, v, false), false);
            else
                invalid(c);
            break;
        }
        case 0xFF: group5(c); break;
        default: invalid(c); break;  // 0F, 63-67, D6, F1
    }
}

}  // namespace pc::cpu
