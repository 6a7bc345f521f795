// The processor's arithmetic checked against the machine the tests run on: the host x86
// executes the same 8- and 16-bit instruction on the same operands and flags, and results
// and the flags the 8086 defines for that instruction must agree.
#include <random>
#include <string>

#include "cpu_fixture.h"

namespace {

#if defined(__x86_64__)

// Operands live in RAX, RCX (CL: shift counts) and RDX (the high half of MUL and DIV). The
// stack pointer steps over the red zone before the flags are pushed.
using HostOp = void (*)(uint64_t& a, uint64_t& b, uint64_t& d, uint64_t& flags);

// Each generated function loads the given flags with popfq, runs one host instruction on RAX, RCX
// and RDX, and reads the flags back with pushfq; the operands come and go through the reference
// parameters. The step is written as adding -128 because -128 fits a sign-extended 8-bit immediate
// while +128 does not.
#define HOST_OP(name, instruction)                                                                        \
    void name(uint64_t& a, uint64_t& b, uint64_t& d, uint64_t& flags) {                                   \
        asm volatile("add $-128, %%rsp\n\tpush %[f]\n\tpopfq\n\t" instruction                             \
                     "\n\tpushfq\n\tpop %[f]\n\tsub $-128, %%rsp"                                         \
                     : "+a"(a), "+c"(b), "+d"(d), [f] "+r"(flags)                                         \
                     :                                                                                    \
                     : "cc", "memory");                                                                   \
    }

// Byte forms work on AL and CL, so only the low bytes of a and b take part. The word forms of MUL,
// IMUL, DIV and IDIV also use DX, which is why d is passed through every function.
HOST_OP(add8, "addb %%cl, %%al")
HOST_OP(add16, "addw %%cx, %%ax")
HOST_OP(adc8, "adcb %%cl, %%al")
HOST_OP(adc16, "adcw %%cx, %%ax")
HOST_OP(sub8, "subb %%cl, %%al")
HOST_OP(sub16, "subw %%cx, %%ax")
HOST_OP(sbb8, "sbbb %%cl, %%al")
HOST_OP(sbb16, "sbbw %%cx, %%ax")
HOST_OP(cmp8, "cmpb %%cl, %%al")
HOST_OP(cmp16, "cmpw %%cx, %%ax")
HOST_OP(and8, "andb %%cl, %%al")
HOST_OP(and16, "andw %%cx, %%ax")
HOST_OP(or8, "orb %%cl, %%al")
HOST_OP(or16, "orw %%cx, %%ax")
HOST_OP(xor8, "xorb %%cl, %%al")
HOST_OP(xor16, "xorw %%cx, %%ax")
HOST_OP(neg8, "negb %%al")
HOST_OP(neg16, "negw %%ax")
HOST_OP(inc8, "incb %%al")
HOST_OP(inc16, "incw %%ax")
HOST_OP(dec8, "decb %%al")
HOST_OP(dec16, "decw %%ax")
HOST_OP(mul8, "mulb %%cl")
HOST_OP(mul16, "mulw %%cx")
HOST_OP(imul8, "imulb %%cl")
HOST_OP(imul16, "imulw %%cx")
HOST_OP(div8, "divb %%cl")
HOST_OP(div16, "divw %%cx")
HOST_OP(idiv8, "idivb %%cl")
HOST_OP(idiv16, "idivw %%cx")
HOST_OP(rol8, "rolb %%cl, %%al")
HOST_OP(rol16, "rolw %%cl, %%ax")
HOST_OP(ror8, "rorb %%cl, %%al")
HOST_OP(ror16, "rorw %%cl, %%ax")
HOST_OP(rcl8, "rclb %%cl, %%al")
HOST_OP(rcl16, "rclw %%cl, %%ax")
HOST_OP(rcr8, "rcrb %%cl, %%al")
HOST_OP(rcr16, "rcrw %%cl, %%ax")
HOST_OP(shl8, "shlb %%cl, %%al")
HOST_OP(shl16, "shlw %%cl, %%ax")
HOST_OP(shr8, "shrb %%cl, %%al")
HOST_OP(shr16, "shrw %%cl, %%ax")
HOST_OP(sar8, "sarb %%cl, %%al")
HOST_OP(sar16, "sarw %%cl, %%ax")
HOST_OP(imul3, "imulw %%cx, %%ax")  // the two-operand form: same product and flags

enum class Kind { arith, logic, incdec, multiply, divide, signed_divide, shift, rotate };

// Describes one instruction under test: its 8086 bytes for the emulator, the matching host
// function, whether it works on words, and the kind that chooses the checked flags and the
// divide-overflow rule.
struct HostCase {
    const char* name;
    std::vector<uint8_t> code;  // the 8086 encoding with AX/AL, CX/CL, DX
    HostOp host;
    bool wide;
    Kind kind;
};

// The flags the 8086 defines after the instruction; the others are left out of the check.
uint16_t defined_flags(const HostCase& k, uint16_t count) {
    const uint16_t size = k.wide ? 16 : 8;
    // Only the low five bits of the count take part, as on the host. This drops the random high
    // byte of CX and turns counts of 32 and 33 into 0 and 1.
    count &= 0x1F;
    switch (k.kind) {
        case Kind::arith: return flag_mask_arith;
        case Kind::logic: return 0x08C5;   // AF undefined
        case Kind::incdec: return 0x08D5;  // CF unchanged, so it is checked too
        case Kind::multiply: return 0x0801;
        case Kind::divide:
        case Kind::signed_divide: return 0;
        case Kind::shift:
            if (count == 0) return flag_mask_arith;  // nothing changes
            // A non-zero shift defines SF, ZF and PF. It defines CF only while the count is below
            // the operand size, and OF only for a count of 1. So a count of 1 on a word gives
            // 08C5h, and a count of 20 on a byte gives only 00C4h.
            return uint16_t(0x00C4 | (count < size ? 0x0001 : 0) | (count == 1 ? 0x0800 : 0));
        case Kind::rotate:
            if (count == 0) return flag_mask_arith;
            // Rotates leave SF, ZF, AF and PF alone, so those bits (00D4h) are checked as
            // unchanged. CF is checked on every non-zero count, and OF only for a count of 1.
            return uint16_t(0x08D4 & ~0x0800) | 0x0001 | (count == 1 ? 0x0800 : 0);
    }
    return 0;
}

// A division the host would fault on: the 8086 takes interrupt 0 there instead.
bool divide_faults(const HostCase& k, uint16_t ax, uint16_t cx, uint16_t dx) {
    if (k.kind == Kind::divide) {
        // A byte division faults when CL is zero or the quotient needs more than 8 bits. For
        // example, AX 0400h over 2 gives 200h, so that pair is skipped.
        if (!k.wide) return uint8_t(cx) == 0 || ax / uint8_t(cx) > 0xFF;
        return cx == 0 || ((uint32_t(dx) << 16 | ax) / cx) > 0xFFFF;
    }
    if (k.kind == Kind::signed_divide) {
        if (!k.wide) {
            if (uint8_t(cx) == 0) return true;
            int32_t q = int16_t(ax) / int8_t(cx);
            return q > 127 || q < -128;
        }
        if (cx == 0) return true;
        // DX:AX is taken as a signed 32-bit dividend and divided in 64 bits, so -2147483648 over
        // -1 cannot overflow in C++. DX:AX FFFF7FFFh, which is -32769, over -1 gives 32769. That
        // is above 32767 and counts as a fault.
        int64_t q = int64_t(int32_t(uint32_t(dx) << 16 | ax)) / int16_t(cx);
        return q > 32767 || q < -32768;
    }
    return false;
}

// The table is built once, on the first call. Register forms use ModRM C8h: CX or CL in the reg
// field and AX or AL as the other operand. In the F6h, F7h, FEh, FFh, D2h and D3h groups the reg
// field selects the operation instead.
const std::vector<HostCase>& host_cases() {
    static const std::vector<HostCase> cases = {
        {"ADD AL,CL", {0x00, 0xC8}, add8, false, Kind::arith},
        {"ADD AX,CX", {0x01, 0xC8}, add16, true, Kind::arith},
        {"ADC AL,CL", {0x10, 0xC8}, adc8, false, Kind::arith},
        {"ADC AX,CX", {0x11, 0xC8}, adc16, true, Kind::arith},
        {"SUB AL,CL", {0x28, 0xC8}, sub8, false, Kind::arith},
        {"SUB AX,CX", {0x29, 0xC8}, sub16, true, Kind::arith},
        {"SBB AL,CL", {0x18, 0xC8}, sbb8, false, Kind::arith},
        {"SBB AX,CX", {0x19, 0xC8}, sbb16, true, Kind::arith},
        {"CMP AL,CL", {0x38, 0xC8}, cmp8, false, Kind::arith},
        {"CMP AX,CX", {0x39, 0xC8}, cmp16, true, Kind::arith},
        {"AND AL,CL", {0x20, 0xC8}, and8, false, Kind::logic},
        {"AND AX,CX", {0x21, 0xC8}, and16, true, Kind::logic},
        {"OR AL,CL", {0x08, 0xC8}, or8, false, Kind::logic},
        {"OR AX,CX", {0x09, 0xC8}, or16, true, Kind::logic},
        {"XOR AL,CL", {0x30, 0xC8}, xor8, false, Kind::logic},
        {"XOR AX,CX", {0x31, 0xC8}, xor16, true, Kind::logic},
        {"NEG AL", {0xF6, 0xD8}, neg8, false, Kind::arith},
        {"NEG AX", {0xF7, 0xD8}, neg16, true, Kind::arith},
        {"INC AL", {0xFE, 0xC0}, inc8, false, Kind::incdec},
        {"INC AX", {0x40}, inc16, true, Kind::incdec},
        {"DEC AL", {0xFE, 0xC8}, dec8, false, Kind::incdec},
        {"DEC AX", {0xFF, 0xC8}, dec16, true, Kind::incdec},
        {"MUL CL", {0xF6, 0xE1}, mul8, false, Kind::multiply},
        {"MUL CX", {0xF7, 0xE1}, mul16, true, Kind::multiply},
        {"IMUL CL", {0xF6, 0xE9}, imul8, false, Kind::multiply},
        {"IMUL CX", {0xF7, 0xE9}, imul16, true, Kind::multiply},
        {"IMUL AX,AX,CX", {0x69, 0xC0, 0, 0}, imul3, true, Kind::multiply},
        {"DIV CL", {0xF6, 0xF1}, div8, false, Kind::divide},
        {"DIV CX", {0xF7, 0xF1}, div16, true, Kind::divide},
        {"IDIV CL", {0xF6, 0xF9}, idiv8, false, Kind::signed_divide},
        {"IDIV CX", {0xF7, 0xF9}, idiv16, true, Kind::signed_divide},
        {"ROL AL,CL", {0xD2, 0xC0}, rol8, false, Kind::rotate},
        {"ROL AX,CL", {0xD3, 0xC0}, rol16, true, Kind::rotate},
        {"ROR AL,CL", {0xD2, 0xC8}, ror8, false, Kind::rotate},
        {"ROR AX,CL", {0xD3, 0xC8}, ror16, true, Kind::rotate},
        {"RCL AL,CL", {0xD2, 0xD0}, rcl8, false, Kind::rotate},
        {"RCL AX,CL", {0xD3, 0xD0}, rcl16, true, Kind::rotate},
        {"RCR AL,CL", {0xD2, 0xD8}, rcr8, false, Kind::rotate},
        {"RCR AX,CL", {0xD3, 0xD8}, rcr16, true, Kind::rotate},
        {"SHL AL,CL", {0xD2, 0xE0}, shl8, false, Kind::shift},
        {"SHL AX,CL", {0xD3, 0xE0}, shl16, true, Kind::shift},
        {"SHR AL,CL", {0xD2, 0xE8}, shr8, false, Kind::shift},
        {"SHR AX,CL", {0xD3, 0xE8}, shr16, true, Kind::shift},
        {"SAR AL,CL", {0xD2, 0xF8}, sar8, false, Kind::shift},
        {"SAR AX,CL", {0xD3, 0xF8}, sar16, true, Kind::shift},
    };
    return cases;
}

// Operands: the edges of both sizes, then random words.
std::vector<uint16_t> operand_values(std::mt19937& rng, int random_count) {
    // These values sit next to the 8-bit and 16-bit sign and carry borders, where flag results
    // change.
    std::vector<uint16_t> v = {0, 1, 2, 7, 8, 9, 0x0F, 0x10, 0x7F, 0x80, 0x81, 0xFF, 0x100, 0x7FFF, 0x8000, 0x8001, 0xFFFF};
    for (int i = 0; i < random_count; ++i) v.push_back(uint16_t(rng()));
    return v;
}

TEST(Cpu8086Host, ArithmeticAndFlagsAgreeWithTheHostProcessor) {
    pc::boot(pc::MachineConfig{});
    // A fixed seed draws the same operands on every run, so a failure repeats. The 17 edges and 40
    // random words give 3249 pairs per instruction.
    std::mt19937 rng(8086);
    const std::vector<uint16_t> values = operand_values(rng, 40);
    for (const HostCase& k : host_cases()) {
        int compared = 0;
        for (uint16_t a : values) {
            for (uint16_t b : values) {
                const bool shift = k.kind == Kind::shift || k.kind == Kind::rotate;
                // Shift counts: every count from 0 to 33 over the table, the rest random.
                uint16_t cx = shift ? uint16_t((b & 0xFF00) | (compared % 34)) : b;
                std::vector<uint8_t> code = k.code;
                // The host's two-operand IMUL multiplies by CX, so the same value goes into the
                // immediate, low byte first.
                if (code[0] == 0x69) {  // IMUL AX, AX, imm16: the immediate is the second operand
                    code[2] = uint8_t(cx);
                    code[3] = uint8_t(cx >> 8);
                }
                // Dividends mostly of a size that divides without overflow.
                uint16_t dx = uint16_t(rng());
                if ((k.kind == Kind::divide || k.kind == Kind::signed_divide) && (dx & 3) != 0)
                    dx = (dx & 1) ? (int16_t(a) < 0 ? 0xFFFF : 0) : uint16_t(dx & 0x0100 ? 0xFFFF : dx & 7);
                const uint16_t flags_in = uint16_t(rng() & flag_mask_arith);
                // Overflowing divisions are skipped before either processor runs, so they are not
                // counted.
                if (divide_faults(k, a, cx, dx)) continue;

                // Bit 1 of the host flags register always reads as 1, so it is set before popfq.
                uint64_t ha = a, hb = cx, hd = dx, hf = flags_in | 0x0002;
                k.host(ha, hb, hd, hf);

                pc::CpuRegisters r = fresh_registers();
                r.ax = a;
                r.cx = cx;
                r.dx = dx;
                r.flags = flags_in;
                pc::CpuResult result = run_code(code, r);
                ASSERT_EQ(result.fault, pc::CpuFault::none) << k.name;

                const uint16_t mask = defined_flags(k, cx);
                const std::string where = std::string(k.name) + " a=" + std::to_string(a) +
                                          " cx=" + std::to_string(cx) + " dx=" + std::to_string(dx) +
                                          " flags=" + std::to_string(flags_in);
                // Byte forms leave AH untouched on both sides, and kinds that do not use DX leave
                // it as loaded. That is why the full 16 bits of AX and DX are compared for every
                // kind.
                ASSERT_EQ(r.ax, uint16_t(ha)) << where;
                ASSERT_EQ(r.dx, uint16_t(hd)) << where;
                ASSERT_EQ(r.flags & mask, uint16_t(hf) & mask) << where;
                ++compared;
            }
        }
        // The case fails when skipped divisions leave 1000 or fewer compared pairs.
        EXPECT_GT(compared, 1000) << k.name << ": too few operand pairs compared";
    }
}

#else

TEST(Cpu8086Host, ArithmeticAndFlagsAgreeWithTheHostProcessor) { GTEST_SKIP() << "needs an x86-64 host"; }

#endif

}  // namespace
