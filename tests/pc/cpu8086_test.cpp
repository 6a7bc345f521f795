// The processor instruction by instruction: addressing, data movement, control transfer,
// the 80186 additions, string instructions, decimal adjustment, interrupts (to the model's
// own BIOS, through a vector, divide overflow) and the guards that end a runaway.
#include <string>

#include "cpu_fixture.h"
#include "pc/ports.h"

namespace {

// Describes bytes placed, or expected, at segment:offset. Offsets run on in 16 bits, so a run past
// FFFFh continues at offset 0 of the same segment.
struct Bytes {
    uint16_t segment, offset;
    std::vector<uint8_t> bytes;
};

// Any register a case does not name is 0, so on the output side an unnamed register is checked to
// be 0.
struct Regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0;
};

// memory_in is written before the run and memory_out is read after it. Only the flag bits in
// flags_mask are compared with flags_out, so a mask of 0 compares no flags.
struct InstructionCase {
    const char* name;
    std::vector<uint8_t> code;
    Regs in;
    Regs out;
    std::vector<Bytes> memory_in = {};
    std::vector<Bytes> memory_out = {};
    uint16_t flags_in = 0;
    uint16_t flags_mask = 0;  // flags compared after the run
    uint16_t flags_out = 0;
};

// DS, ES and SS point at different segments, so the value read or written shows which segment an
// instruction used.
constexpr uint16_t DS = 0x4000, ES = 0x5000, SS = stack_segment;
constexpr uint16_t CF = 0x0001, PF = 0x0004, AF = 0x0010, ZF = 0x0040, SF = 0x0080, DF = 0x0400, OF = 0x0800;

void poke_bytes(const Bytes& b) {
    for (size_t i = 0; i < b.bytes.size(); ++i) pc::poke8(b.segment, uint16_t(b.offset + i), b.bytes[i]);
}

// Each case boots a fresh machine, so memory written by one case cannot reach the next.
void run_case(const InstructionCase& k) {
    SCOPED_TRACE(k.name);
    pc::boot(pc::MachineConfig{});
    for (const Bytes& b : k.memory_in) poke_bytes(b);
    pc::CpuRegisters r = fresh_registers();
    r.ds = DS;
    r.es = ES;
    r.ax = k.in.ax, r.bx = k.in.bx, r.cx = k.in.cx, r.dx = k.in.dx;
    r.si = k.in.si, r.di = k.in.di, r.bp = k.in.bp;
    r.flags = k.flags_in;
    pc::CpuResult result = run_code(k.code, r);
    ASSERT_EQ(result.fault, pc::CpuFault::none) << "stopped at " << result.ip;
    EXPECT_EQ(r.ax, k.out.ax);
    EXPECT_EQ(r.bx, k.out.bx);
    EXPECT_EQ(r.cx, k.out.cx);
    EXPECT_EQ(r.dx, k.out.dx);
    EXPECT_EQ(r.si, k.out.si);
    EXPECT_EQ(r.di, k.out.di);
    EXPECT_EQ(r.bp, k.out.bp);
    // Inside the code SP starts at FFEAh, as the PUSH SP and PUSHA cases show. Returning to FFF0h
    // means the case left the stack as it found it.
    EXPECT_EQ(r.sp, 0xFFF0) << "the stack is balanced";
    EXPECT_EQ(r.ds, DS);
    EXPECT_EQ(r.es, ES);
    EXPECT_EQ(r.flags & k.flags_mask, k.flags_out);
    for (const Bytes& b : k.memory_out) {
        for (size_t i = 0; i < b.bytes.size(); ++i)
            EXPECT_EQ(pc::peek8(b.segment, uint16_t(b.offset + i)), b.bytes[i]) << "byte " << i;
    }
}

TEST(Cpu8086, EffectiveAddressFormsAndSegmentOverrides) {
    const std::vector<uint8_t> data = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    // The data bytes 11h to 88h make each address visible in the result: [BX+SI] with BX 10h and
    // SI 2 reads offset 12h and gives 4433h. The [BP+SI] case also puts EEh bytes at the same
    // offset in DS, which the wrong segment would read. In the CS case AL receives 2Eh, the
    // override byte itself, showing the code starts at offset 100h.
    const std::vector<InstructionCase> cases = {
        {"MOV AX,[BX+SI]", {0x8B, 0x00}, {.bx = 0x10, .si = 0x02}, {.ax = 0x4433, .bx = 0x10, .si = 0x02},
         {{DS, 0x10, data}}},
        {"MOV AX,[BX+DI+disp8]", {0x8B, 0x41, 0x03}, {.bx = 0x10, .di = 0x01},
         {.ax = 0x6655, .bx = 0x10, .di = 0x01}, {{DS, 0x10, data}}},
        {"MOV AX,[BP+SI] uses SS", {0x8B, 0x02}, {.si = 0x04, .bp = 0x100},
         {.ax = 0x6655, .si = 0x04, .bp = 0x100}, {{SS, 0x100, data}, {DS, 0x104, {0xEE, 0xEE}}}},
        {"MOV AX,[BP+DI+disp16]", {0x8B, 0x83, 0x00, 0x01}, {.di = 0x02, .bp = 0x10},
         {.ax = 0x4433, .di = 0x02, .bp = 0x10}, {{SS, 0x110, data}}},
        {"MOV AX,[SI]", {0x8B, 0x04}, {.si = 0x20}, {.ax = 0x2211, .si = 0x20}, {{DS, 0x20, data}}},
        {"MOV AX,[DI]", {0x8B, 0x05}, {.di = 0x21}, {.ax = 0x3322, .di = 0x21}, {{DS, 0x20, data}}},
        {"MOV AX,[disp16]", {0x8B, 0x06, 0x26, 0x00}, {}, {.ax = 0x8877}, {{DS, 0x20, data}}},
        {"MOV AX,[BP+disp8] uses SS", {0x8B, 0x46, 0x02}, {.bp = 0x30}, {.ax = 0x4433, .bp = 0x30},
         {{SS, 0x30, data}}},
        {"MOV AX,[BX+negative disp8]", {0x8B, 0x47, 0xFE}, {.bx = 0x32}, {.ax = 0x2211, .bx = 0x32},
         {{DS, 0x30, data}}},
        {"MOV AX,[BX] wraps in the segment", {0x8B, 0x07}, {.bx = 0xFFFF}, {.ax = 0x1100, .bx = 0xFFFF},
         {{DS, 0xFFFF, {0x00}}, {DS, 0x0000, {0x11}}}},
        {"ES: MOV AX,[BX]", {0x26, 0x8B, 0x07}, {.bx = 0x40}, {.ax = 0x2211, .bx = 0x40}, {{ES, 0x40, data}}},
        {"SS: MOV AX,[SI]", {0x36, 0x8B, 0x04}, {.si = 0x40}, {.ax = 0x2211, .si = 0x40}, {{SS, 0x40, data}}},
        {"DS: MOV AX,[BP] overrides SS", {0x3E, 0x8B, 0x46, 0x00}, {.bp = 0x50}, {.ax = 0x2211, .bp = 0x50},
         {{DS, 0x50, data}}},
        {"CS: MOV AL,[disp16] reads the code", {0x2E, 0xA0, 0x00, 0x01}, {.ax = 0xAB00}, {.ax = 0xAB2E}},
        {"MOV [BX+SI+disp16],CX", {0x89, 0x88, 0x00, 0x02}, {.bx = 0x10, .cx = 0xBEEF, .si = 0x01},
         {.bx = 0x10, .cx = 0xBEEF, .si = 0x01}, {}, {{DS, 0x211, {0xEF, 0xBE}}}},
        {"LEA DX,[BX+SI+disp8]", {0x8D, 0x50, 0x7F}, {.bx = 0x1000, .si = 0x0001},
         {.bx = 0x1000, .dx = 0x1080, .si = 0x0001}},
        {"XLAT", {0xD7}, {.ax = 0x1203, .bx = 0x40}, {.ax = 0x1244, .bx = 0x40}, {{DS, 0x40, data}}},
        {"ES: XLAT", {0x26, 0xD7}, {.ax = 0x1201, .bx = 0x40}, {.ax = 0x1222, .bx = 0x40}, {{ES, 0x40, data}}},
    };
    for (const InstructionCase& k : cases) run_case(k);
}

TEST(Cpu8086, DataMovementAndStack) {
    // LAHF starts from SF, ZF, AF, PF and CF set (D5h), and AH receives D7h because bit 1 reads as
    // 1. PUSHA takes SP from FFEAh to FFDAh, and the stored SP lies 6 above the lowest word, so
    // [BP+6] gives FFEAh. ENTER 4,0 pushes BP to reach FFE8h, then reserves 4 more, giving FFE4h.
    // OUT DX,AX writes AL to 3C4h and AH to 3C5h, so reading 3C5h gives 05h beside the 05h still
    // in AH.
    const std::vector<InstructionCase> cases = {
        {"XCHG AX,BX", {0x93}, {.ax = 1, .bx = 2}, {.ax = 2, .bx = 1}},
        {"XCHG AL,[BX]", {0x86, 0x07}, {.ax = 0x1234, .bx = 0x10}, {.ax = 0x1299, .bx = 0x10},
         {{DS, 0x10, {0x99}}}, {{DS, 0x10, {0x34}}}},
        {"MOV CH,DL", {0x88, 0xD5}, {.dx = 0x00AB}, {.cx = 0xAB00, .dx = 0x00AB}},
        {"MOV byte [BX],imm", {0xC6, 0x07, 0x5A}, {.bx = 0x8}, {.bx = 0x8}, {}, {{DS, 0x8, {0x5A}}}},
        {"CBW", {0x98}, {.ax = 0x1280}, {.ax = 0xFF80}},
        {"CWD", {0x99}, {.ax = 0x8000}, {.ax = 0x8000, .dx = 0xFFFF}},
        {"LAHF", {0x9F}, {.ax = 0x0000}, {.ax = 0xD700}, {}, {}, 0x08D5 & ~OF, 0, 0},
        {"SAHF", {0x9E}, {.ax = 0x4100}, {.ax = 0x4100}, {}, {}, CF | ZF | SF, CF | ZF | SF, CF | ZF},
        {"PUSH DS; LDS SI,[BX]; MOV AX,DS; POP DS", {0x1E, 0xC5, 0x37, 0x8C, 0xD8, 0x1F}, {.bx = 0x10},
         {.ax = 0x1234, .bx = 0x10, .si = 0x5678}, {{DS, 0x10, {0x78, 0x56, 0x34, 0x12}}}},
        {"PUSH ES; LES DI,[BX]; MOV AX,ES; POP ES", {0x06, 0xC4, 0x3F, 0x8C, 0xC0, 0x07}, {.bx = 0x10},
         {.ax = 0x1234, .bx = 0x10, .di = 0x5678}, {{DS, 0x10, {0x78, 0x56, 0x34, 0x12}}}},
        {"PUSH AX; PUSH BX; POP AX; POP BX", {0x50, 0x53, 0x58, 0x5B}, {.ax = 1, .bx = 2}, {.ax = 2, .bx = 1}},
        {"PUSH SP pushes the decremented value", {0x54, 0x58}, {}, {.ax = 0xFFE8}},
        {"PUSH [BX]; POP [BX+2]", {0xFF, 0x37, 0x8F, 0x47, 0x02}, {.bx = 0x10}, {.bx = 0x10},
         {{DS, 0x10, {0xCD, 0xAB}}}, {{DS, 0x12, {0xCD, 0xAB}}}},
        {"PUSH imm16; PUSH imm8 (sign-extended); POP; POP", {0x68, 0x34, 0x12, 0x6A, 0xFE, 0x58, 0x5B}, {},
         {.ax = 0xFFFE, .bx = 0x1234}},
        {"PUSHA; POPA keeps SP and restores all", {0x60, 0xB8, 0, 0, 0xBD, 0, 0, 0x61},
         {.ax = 1, .bx = 2, .cx = 3, .dx = 4, .si = 5, .di = 6, .bp = 7},
         {.ax = 1, .bx = 2, .cx = 3, .dx = 4, .si = 5, .di = 6, .bp = 7}},
        {"PUSHA stores SP as it was", {0x60, 0x8B, 0xEC, 0x8B, 0x46, 0x06, 0x83, 0xC4, 0x10}, {},
         {.ax = 0xFFEA, .bp = 0xFFDA}},
        {"ENTER 4,0; LEAVE", {0xC8, 0x04, 0x00, 0x00, 0x8B, 0xC4, 0xC9}, {.bp = 0x1234},
         {.ax = 0xFFE4, .bp = 0x1234}},
        {"ENTER 0,2 copies the outer frame pointer", {0xC8, 0x00, 0x00, 0x02, 0x8B, 0x5E, 0xFE, 0xC9},
         {.bp = 0xFF00}, {.bx = 0xAAAA, .bp = 0xFF00}, {{SS, 0xFEFE, {0xAA, 0xAA}}}},
        {"PUSH ES; MOV ES,AX; MOV BX,ES; POP ES", {0x06, 0x8E, 0xC0, 0x8C, 0xC3, 0x07}, {.ax = 0x1234},
         {.ax = 0x1234, .bx = 0x1234}},
        {"IN/OUT through the sequencer index", {0xBA, 0xC4, 0x03, 0xB0, 0x02, 0xEE, 0xB0, 0x00, 0xEC}, {},
         {.ax = 0x0002, .dx = 0x03C4}},
        {"OUT DX,AX then IN AL of the data port", {0xBA, 0xC4, 0x03, 0xB8, 0x02, 0x05, 0xEF, 0x42, 0xEC}, {},
         {.ax = 0x0505, .dx = 0x03C5}},
    };
    for (const InstructionCase& k : cases) run_case(k);
}

TEST(Cpu8086, ArithmeticForms) {
    // ADD [BX],imm8 extends FFh to FFFFh, so 0001h plus FFFFh gives 0 with CF and ZF. IMUL
    // DX,[BX],FDh computes 5 * -3 = FFF1h, which fits, so CF and OF stay clear; 10h * 1000h =
    // 10000h does not fit. DIV divides 10007h by 2, giving quotient 8003h and remainder 1. IDIV
    // divides -7 by 2, giving FDh in AL and FFh in AH.
    const std::vector<InstructionCase> cases = {
        {"ADD [BX],imm8 sign-extended", {0x83, 0x07, 0xFF}, {.bx = 0x10}, {.bx = 0x10}, {{DS, 0x10, {0x01, 0x00}}},
         {{DS, 0x10, {0x00, 0x00}}}, 0, CF | ZF, CF | ZF},
        {"SUB AX,imm16", {0x2D, 0x01, 0x00}, {.ax = 0}, {.ax = 0xFFFF}, {}, {}, 0, CF | SF | ZF, CF | SF},
        {"CMP leaves the operand", {0x3C, 0x05}, {.ax = 0x0005}, {.ax = 0x0005}, {}, {}, 0, ZF | CF, ZF},
        {"ADC BL,AL with carry", {0x10, 0xC3}, {.ax = 1, .bx = 0xFE}, {.ax = 1, .bx = 0x00}, {}, {}, CF, CF | ZF,
         CF | ZF},
        {"NOT word [BX]", {0xF7, 0x17}, {.bx = 0x4}, {.bx = 0x4}, {{DS, 0x4, {0x0F, 0xF0}}},
         {{DS, 0x4, {0xF0, 0x0F}}}, CF | ZF, CF | ZF, CF | ZF},
        {"TEST AL,imm clears CF and OF", {0xA8, 0x80}, {.ax = 0x80}, {.ax = 0x80}, {}, {}, CF | OF, CF | OF | SF | ZF,
         SF},
        {"TEST [BX],imm8", {0xF6, 0x07, 0x01}, {.bx = 0}, {.bx = 0}, {{DS, 0, {0x02}}}, {}, 0, ZF, ZF},
        {"INC keeps CF", {0x41}, {.cx = 0xFFFF}, {.cx = 0}, {}, {}, CF, CF | ZF, CF | ZF},
        {"DEC byte [BX]", {0xFE, 0x0F}, {.bx = 0}, {.bx = 0}, {{DS, 0, {0x80}}}, {{DS, 0, {0x7F}}}, 0, OF, OF},
        {"IMUL DX,[BX],imm8", {0x6B, 0x17, 0xFD}, {.bx = 0}, {.dx = 0xFFF1}, {{DS, 0, {0x05, 0x00}}}, {}, 0, CF | OF,
         0},
        {"IMUL BX,CX,imm16 overflows", {0x69, 0xD9, 0x00, 0x10}, {.cx = 0x10}, {.cx = 0x10}, {}, {}, 0, CF | OF,
         CF | OF},
        {"SHL AX,4 (by immediate)", {0xC1, 0xE0, 0x04}, {.ax = 0x1234}, {.ax = 0x2340}},
        {"SAR byte [BX],1", {0xD0, 0x3F}, {.bx = 0}, {.bx = 0}, {{DS, 0, {0x81}}}, {{DS, 0, {0xC0}}}, 0, CF, CF},
        {"ROL word [BX],imm 8", {0xC1, 0x07, 0x08}, {.bx = 0}, {.bx = 0}, {{DS, 0, {0x34, 0x12}}},
         {{DS, 0, {0x12, 0x34}}}},
        {"MUL byte [BX]", {0xF6, 0x27}, {.ax = 0x0010, .bx = 0}, {.ax = 0x0100, .bx = 0}, {{DS, 0, {0x10}}}, {}, 0,
         CF | OF, CF | OF},
        {"DIV word [BX]", {0xF7, 0x37}, {.ax = 0x0007, .bx = 0, .dx = 0x0001}, {.ax = 0x8003, .bx = 0, .dx = 0x0001},
         {{DS, 0, {0x02, 0x00}}}},
        {"IDIV CL gives the remainder the dividend's sign", {0xF6, 0xF9}, {.ax = 0xFFF9, .cx = 0x0002},
         {.ax = 0xFFFD, .cx = 0x0002}},
    };
    for (const InstructionCase& k : cases) run_case(k);
}

// Decimal adjustment is not available to 64-bit host code: these cases follow the
// Intel manual's descriptions and worked examples (the 8086 form of AAA and AAS, which
// adjust AL and AH separately).
TEST(Cpu8086, DecimalAdjustment) {
    // DAA after 79h + 35h: the sum AEh has a low digit above 9, so 6 is added for B4h and AF. B is
    // above 9 too, so 60h more leaves 14h with CF. AAA on FAh adds 6 to AL alone, wrapping to 00h
    // with AH raised to 1, where a word-wide add of 106h would give 0200h. AAS on FCh takes 6 from
    // AL and 1 from AH and masks AL, giving FF06h. AAM 10 splits 3Fh (63) into 6 and 3.
    const std::vector<InstructionCase> cases = {
        {"DAA after 79h+35h", {0x00, 0xD8, 0x27}, {.ax = 0x79, .bx = 0x35}, {.ax = 0x14, .bx = 0x35}, {}, {}, 0,
         CF | AF | ZF | SF | PF, CF | AF | PF},
        {"DAA after 38h+49h", {0x00, 0xD8, 0x27}, {.ax = 0x38, .bx = 0x49}, {.ax = 0x87, .bx = 0x49}, {}, {}, 0,
         CF | AF | ZF | SF, AF | SF},
        {"DAA after 99h+01h", {0x00, 0xD8, 0x27}, {.ax = 0x99, .bx = 0x01}, {.ax = 0x00, .bx = 0x01}, {}, {}, 0,
         CF | AF | ZF | SF | PF, CF | AF | ZF | PF},
        {"DAA with nothing to adjust", {0x27}, {.ax = 0x42}, {.ax = 0x42}, {}, {}, 0, CF | AF | ZF | SF, 0},
        {"DAS after 35h-47h", {0x28, 0xD8, 0x2F}, {.ax = 0x35, .bx = 0x47}, {.ax = 0x88, .bx = 0x47}, {}, {}, 0,
         CF | AF | ZF | SF | PF, CF | AF | SF | PF},
        {"DAS after 52h-24h", {0x28, 0xD8, 0x2F}, {.ax = 0x52, .bx = 0x24}, {.ax = 0x28, .bx = 0x24}, {}, {}, 0,
         CF | AF | ZF | SF, AF},
        {"AAA after '5'+'9'", {0x00, 0xD8, 0x37}, {.ax = 0x35, .bx = 0x39}, {.ax = 0x0104, .bx = 0x39}, {}, {}, 0,
         CF | AF, CF | AF},
        {"AAA after '2'+'3'", {0x00, 0xD8, 0x37}, {.ax = 0x32, .bx = 0x33}, {.ax = 0x0005, .bx = 0x33}, {}, {}, 0,
         CF | AF, 0},
        {"AAA after '8'+'9' (half carry)", {0x00, 0xD8, 0x37}, {.ax = 0x38, .bx = 0x39}, {.ax = 0x0107, .bx = 0x39},
         {}, {}, 0, CF | AF, CF | AF},
        {"AAA on the 8086 adjusts AL and AH apart", {0x37}, {.ax = 0x00FA}, {.ax = 0x0100}, {}, {}, 0, CF | AF,
         CF | AF},
        {"AAS after '5'-'9'", {0x28, 0xD8, 0x3F}, {.ax = 0x35, .bx = 0x39}, {.ax = 0xFF06, .bx = 0x39}, {}, {}, 0,
         CF | AF, CF | AF},
        {"AAS after '8'-'3'", {0x28, 0xD8, 0x3F}, {.ax = 0x38, .bx = 0x33}, {.ax = 0x0005, .bx = 0x33}, {}, {}, 0,
         CF | AF, 0},
        {"AAM", {0xD4, 0x0A}, {.ax = 0x003F}, {.ax = 0x0603}, {}, {}, 0, ZF | SF | PF, PF},
        {"AAM base 16", {0xD4, 0x10}, {.ax = 0x003F}, {.ax = 0x030F}, {}, {}, 0, ZF | SF | PF, PF},
        {"AAD", {0xD5, 0x0A}, {.ax = 0x0603}, {.ax = 0x003F}, {}, {}, 0, ZF | SF | PF, PF},
        {"AAD base 16", {0xD5, 0x10}, {.ax = 0x030F}, {.ax = 0x003F}, {}, {}, 0, ZF | SF | PF, PF},
    };
    for (const InstructionCase& k : cases) run_case(k);
}

TEST(Cpu8086, ControlTransfer) {
    // CMP 8000h,1 gives 7FFFh with OF set and SF clear, so JL skips INC CX while JG falls through
    // to INC DX. LOOPNE decrements CX before testing, so it stops after three passes with AL 3 and
    // CX 9 - 3 = 6. Several jumps land just past the last code byte, where the run finishes
    // normally. In the CALL [BX] case, RET 2 drops the word pushed by PUSH 0, so SP comes back
    // balanced.
    const std::vector<InstructionCase> cases = {
        // JZ over a MOV; JNZ not taken.
        {"JZ taken", {0x74, 0x03, 0xB8, 0x01, 0x00, 0x75, 0x03, 0xBB, 0x02, 0x00}, {}, {.bx = 2}, {}, {}, ZF, 0, 0},
        {"JL and JG by SF and OF", {0x3D, 0x01, 0x00, 0x7C, 0x01, 0x41, 0x7F, 0x01, 0x42}, {.ax = 0x8000},
         {.ax = 0x8000, .cx = 0x0000, .dx = 0x0001}},
        {"JBE by CF or ZF", {0x39, 0xD8, 0x76, 0x01, 0x41}, {.ax = 5, .bx = 5}, {.ax = 5, .bx = 5}},
        {"LOOP counts CX down", {0xB9, 0x05, 0x00, 0x40, 0xE2, 0xFD}, {}, {.ax = 5}},
        {"LOOPNE stops on ZF", {0xB9, 0x09, 0x00, 0x40, 0x3C, 0x03, 0xE0, 0xFB}, {}, {.ax = 3, .cx = 6}},
        {"JCXZ", {0xE3, 0x01, 0x40}, {.cx = 0}, {}},
        {"CALL near; RET", {0xE8, 0x04, 0x00, 0x43, 0xEB, 0x03, 0x90, 0x40, 0xC3}, {}, {.ax = 1, .bx = 1}},
        {"CALL [BX]; RET 2", {0x6A, 0x00, 0xFF, 0x17, 0xEB, 0x04, 0x40, 0xC2, 0x02, 0x00}, {.bx = 0x20},
         {.ax = 1, .bx = 0x20}, {{DS, 0x20, {0x06, 0x01}}}},
        {"CALL far; RETF", {0x9A, 0x07, 0x01, 0x00, 0x30, 0xEB, 0x02, 0x40, 0xCB}, {}, {.ax = 1}},
        {"CALL far [BX]; RETF", {0xFF, 0x1F, 0xEB, 0x02, 0x40, 0xCB}, {.bx = 0x30}, {.ax = 1, .bx = 0x30},
         {{DS, 0x30, {0x04, 0x01, 0x00, 0x30}}}},
        {"JMP far [BX]", {0xFF, 0x2F, 0x40}, {.bx = 0x30}, {.bx = 0x30}, {{DS, 0x30, {0x03, 0x01, 0x00, 0x30}}}},
        {"JMP near register", {0xFF, 0xE3, 0x40}, {.bx = 0x0103}, {.bx = 0x0103}},
        {"BOUND within the limits", {0x62, 0x07}, {.ax = 5, .bx = 0}, {.ax = 5, .bx = 0},
         {{DS, 0, {0x00, 0x00, 0x05, 0x00}}}},
    };
    for (const InstructionCase& k : cases) run_case(k);
}

TEST(Cpu8086, StringInstructionsBothDirectionsWithRepeats) {
    const std::vector<uint8_t> text = {'A', 'B', 'C', 'D', 'E', 'F'};
    // REPE CMPSB compares A, B, C and then D against X, four steps, so CX ends at 2. CF is set
    // because 44h is below 58h. A backward REPNE SCASB for B starting at 25h checks F, E, D, C and
    // B, leaving CX 1 and DI one below the match. With an ES override only the source changes
    // segment, so the overlapping upward copy reads each byte just written and spreads A. The DAC
    // case writes entry 5 through 3C8h and 3C9h, then selects it for reading through 3C7h.
    const std::vector<InstructionCase> cases = {
        {"REP MOVSB forwards", {0xF3, 0xA4}, {.cx = 6, .si = 0x10, .di = 0x20}, {.si = 0x16, .di = 0x26},
         {{DS, 0x10, text}}, {{ES, 0x20, text}}},
        {"REP MOVSB backwards", {0xFD, 0xF3, 0xA4, 0xFC}, {.cx = 6, .si = 0x15, .di = 0x25},
         {.si = 0x0F, .di = 0x1F}, {{DS, 0x10, text}}, {{ES, 0x20, text}}},
        {"REP MOVSW backwards", {0xFD, 0xF3, 0xA5, 0xFC}, {.cx = 3, .si = 0x14, .di = 0x24},
         {.si = 0x0E, .di = 0x1E}, {{DS, 0x10, text}}, {{ES, 0x20, text}}},
        {"CS: REP MOVSB takes the source from the code", {0x2E, 0xF3, 0xA4}, {.cx = 2, .si = 0x100, .di = 0},
         {.si = 0x102, .di = 2}, {}, {{ES, 0, {0x2E, 0xF3}}}},
        {"ES: REP MOVSB overlapping upwards repeats the first byte", {0x26, 0xF3, 0xA4},
         {.cx = 4, .si = 0x20, .di = 0x21}, {.si = 0x24, .di = 0x25}, {{ES, 0x20, text}},
         {{ES, 0x20, {'A', 'A', 'A', 'A', 'A', 'F'}}}},
        {"REP MOVSB with CX 0 moves nothing", {0xF3, 0xA4}, {.cx = 0, .si = 0x10, .di = 0x20},
         {.si = 0x10, .di = 0x20}, {{DS, 0x10, text}, {ES, 0x20, {0}}}, {{ES, 0x20, {0}}}},
        {"REP STOSW", {0xF3, 0xAB}, {.ax = 0xABCD, .cx = 2, .di = 0x8}, {.ax = 0xABCD, .di = 0xC}, {},
         {{ES, 0x8, {0xCD, 0xAB, 0xCD, 0xAB}}}},
        {"STOSB backwards", {0xFD, 0xAA, 0xFC}, {.ax = 0x55, .di = 0x8}, {.ax = 0x55, .di = 0x7}, {}, {{ES, 0x8, {0x55}}}},
        {"LODSW; ES: LODSB", {0xAD, 0x26, 0xAC}, {.si = 0x10}, {.ax = 0x4278, .si = 0x13},
         {{DS, 0x10, text}, {ES, 0x12, {0x78}}}},
        {"REPE CMPSB stops at the first difference", {0xF3, 0xA6}, {.cx = 6, .si = 0x10, .di = 0x20},
         {.cx = 2, .si = 0x14, .di = 0x24}, {{DS, 0x10, text}, {ES, 0x20, {'A', 'B', 'C', 'X', 'E', 'F'}}}, {}, 0,
         ZF | CF, CF},
        {"REPNE SCASB finds the byte", {0xF2, 0xAE}, {.ax = 'D', .cx = 6, .di = 0x20},
         {.ax = 'D', .cx = 2, .di = 0x24}, {{ES, 0x20, text}}, {}, 0, ZF, ZF},
        {"REPNE SCASB backwards", {0xFD, 0xF2, 0xAE, 0xFC}, {.ax = 'B', .cx = 6, .di = 0x25},
         {.ax = 'B', .cx = 1, .di = 0x20}, {{ES, 0x20, text}}, {}, 0, ZF, ZF},
        {"REPE SCASW runs out", {0xF3, 0xAF}, {.ax = 0x4141, .cx = 2, .di = 0x20}, {.ax = 0x4141, .cx = 0, .di = 0x24},
         {{ES, 0x20, {'A', 'A', 'A', 'A'}}}, {}, 0, ZF, ZF},
        {"REP OUTSB to the DAC; REP INSB back", {0xB0, 0x05, 0xBA, 0xC8, 0x03, 0xEE, 0x42, 0xF3, 0x6E, 0xB0, 0x05,
          0xBA, 0xC7, 0x03, 0xEE, 0x42, 0x42, 0xB1, 0x03, 0xF3, 0x6C},
         {.cx = 3, .si = 0x10, .di = 0x30}, {.ax = 0x05, .dx = 0x3C9, .si = 0x13, .di = 0x33},
         {{DS, 0x10, {0x01, 0x02, 0x3F}}}, {{ES, 0x30, {0x01, 0x02, 0x3F}}}},
    };
    for (const InstructionCase& k : cases) run_case(k);
}

// Interrupt 0 after a divide overflow: through a handler the code installs, and through the
// ROM's IRET when nobody has taken the vector. The 8086 pushes the address of the next
// instruction, so the code carries on after the division.
TEST(Cpu8086, DivideOverflowRaisesInterruptZero) {
    pc::boot(pc::MachineConfig{});
    // Handler at 3000:0200: INC BX; IRET.
    pc::poke8(code_segment, 0x200, 0x43);
    pc::poke8(code_segment, 0x201, 0xCF);
    struct Overflow {
        const char* name;
        std::vector<uint8_t> code;
        uint16_t ax, cx, dx;
    };
    // Each code is the division followed by MOV SI,1, so SI 1 shows execution went on past it.
    // DX:AX 00010001h over 1 and AX 0400h over 2 both give quotients too big for their register.
    // IDIV of 0080h (128) by 1 exceeds 127. AAM with base 0 divides by zero.
    const Overflow cases[] = {
        {"DIV CL by zero", {0xF6, 0xF1, 0xBE, 0x01, 0x00}, 0x0010, 0, 0},
        {"DIV CL quotient too big", {0xF6, 0xF1, 0xBE, 0x01, 0x00}, 0x0400, 2, 0},
        {"DIV CX quotient too big", {0xF7, 0xF1, 0xBE, 0x01, 0x00}, 0, 1, 1},
        {"IDIV CL quotient 128", {0xF6, 0xF9, 0xBE, 0x01, 0x00}, 0x0080, 1, 0},
        {"IDIV CX quotient 32769", {0xF7, 0xF9, 0xBE, 0x01, 0x00}, 0x7FFF, 0xFFFF, 0xFFFF},
        {"AAM 0", {0xD4, 0x00, 0xBE, 0x01, 0x00}, 0x0010, 0, 0},
    };
    // The machine is not rebooted between passes, so only vector 0 changes: first it points to the
    // handler above, then back to the ROM's default entry.
    for (bool hooked : {true, false}) {
        pc::poke16(0, 0, hooked ? 0x200 : pc::dummy_handler_offset);
        pc::poke16(0, 2, hooked ? code_segment : pc::dummy_handler_segment);
        for (const Overflow& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (hooked ? ", hooked" : ", default vector"));
            pc::CpuRegisters r = fresh_registers();
            r.ax = k.ax;
            r.cx = k.cx;
            r.dx = k.dx;
            ASSERT_EQ(run_code(k.code, r).fault, pc::CpuFault::none);
            EXPECT_EQ(r.bx, hooked ? 1 : 0) << "the handler ran once";
            EXPECT_EQ(r.si, 1) << "execution went on after the division";
            EXPECT_EQ(r.ax, k.ax) << "AX unchanged";
            EXPECT_EQ(r.sp, 0xFFF0);
        }
    }
}

TEST(Cpu8086, InterruptsReachTheModelsServicesOrAHookedVector) {
    pc::boot(pc::MachineConfig{});
    // INT 10h/0Fh answers from the video BIOS: mode 03h, 80 columns.
    pc::CpuRegisters r = fresh_registers();
    r.ax = 0x0F00;
    ASSERT_EQ(run_code({0xCD, 0x10}, r).fault, pc::CpuFault::none);
    EXPECT_EQ(r.ax, 0x5003);
    // INT 21h/30h: DOS 5.0.
    r = fresh_registers();
    r.ax = 0x3000;
    ASSERT_EQ(run_code({0xCD, 0x21}, r).fault, pc::CpuFault::none);
    EXPECT_EQ(r.ax, 0x0005);
    // A VESA call with ES:DI in the PC's memory fills the block there.
    r = fresh_registers();
    r.ax = 0x4F00;
    r.di = 0x0100;
    ASSERT_EQ(run_code({0xCD, 0x10}, r).fault, pc::CpuFault::none);
    // Under the VESA convention, AL 4Fh marks the function as supported and AH 0 marks it as
    // successful.
    EXPECT_EQ(r.ax, 0x004F);
    EXPECT_EQ(pc::peek8(r.es, 0x100), 'V');
    // A vector the code has taken: INT 60h runs the handler with IF clear, IRET restores the flags.
    pc::poke16(0, 0x60 * 4, 0x200);
    pc::poke16(0, 0x60 * 4 + 2, code_segment);
    pc::poke8(code_segment, 0x200, 0x9C);  // PUSHF; POP BX; IRET
    pc::poke8(code_segment, 0x201, 0x5B);
    pc::poke8(code_segment, 0x202, 0xCF);
    r = fresh_registers();
    r.flags = 0x0200 | CF;
    ASSERT_EQ(run_code({0xCD, 0x60}, r).fault, pc::CpuFault::none);
    // The handler's PUSHF captures the flags as they were inside it: CF carried over from the
    // caller, IF cleared by the INT.
    EXPECT_EQ(r.bx & 0x0201, CF) << "IF cleared inside the handler";
    EXPECT_EQ(r.flags & 0x0201, 0x0201) << "IRET brought IF back";
    EXPECT_EQ(r.sp, 0xFFF0);
}

// A call that returns by IRET gets the flags it was called with; the run ends where the
// caller's return address points.
TEST(Cpu8086, InterruptCallReturnsThroughIret) {
    pc::boot(pc::MachineConfig{});
    pc::CpuRegisters r = fresh_registers();
    r.flags = CF;
    // This call passes false as the last argument, and the code ends in its own IRET. CLC clears
    // CF inside, but IRET restores the flags pushed for the call, so CF is set again afterwards.
    ASSERT_EQ(run_code({0xF8, 0xB8, 0x34, 0x12, 0xCF}, r, false).fault, pc::CpuFault::none);  // CLC; MOV; IRET
    EXPECT_EQ(r.ax, 0x1234);
    EXPECT_EQ(r.flags & CF, CF);
    EXPECT_EQ(r.sp, 0xFFF0);
}

TEST(Cpu8086, RunawayCodeEndsWithTheFaultAndItsAddress) {
    struct Runaway {
        const char* name;
        std::vector<uint8_t> code;
        pc::CpuFault fault;
        uint16_t cs, ip;
    };
    // The reported address is the start of the failing instruction, including any prefix: the 0Fh
    // byte at 0102h, the 26h prefix at 0101h, and HLT at 0101h.
    const Runaway cases[] = {
        {"invalid opcode 0Fh", {0x90, 0x90, 0x0F, 0x00}, pc::CpuFault::invalid_opcode, code_segment, 0x102},
        {"invalid opcode after a prefix", {0x90, 0x26, 0xD6}, pc::CpuFault::invalid_opcode, code_segment, 0x101},
        {"LEA with a register operand", {0x8D, 0xC0}, pc::CpuFault::invalid_opcode, code_segment, 0x100},
        {"far jump into nothing", {0xEA, 0x00, 0x00, 0x00, 0x60}, pc::CpuFault::outside_code, 0x6000, 0x0000},
        {"return to a smashed address", {0x6A, 0x00, 0xC3}, pc::CpuFault::outside_code, code_segment, 0x0000},
        {"endless loop", {0xEB, 0xFE}, pc::CpuFault::no_return, code_segment, 0x100},
        {"HLT", {0x90, 0xF4}, pc::CpuFault::halted, code_segment, 0x101},
    };
    for (const Runaway& k : cases) {
        SCOPED_TRACE(k.name);
        pc::boot(pc::MachineConfig{});
        pc::CpuRegisters r = fresh_registers();
        place_code(k.code, false);
        pc::CpuLimits limits = code_limits();
        // The code window covers only 100h bytes from the code's start. Both the far jump to
        // 6000:0000 and the return to offset 0, below the start at 100h, leave it.
        limits.code_begin = pc::linear_address(code_segment, code_offset);
        limits.code_end = limits.code_begin + 0x100;
        // cpu_interrupt_call is called directly rather than through run_code, so these narrowed
        // limits are the ones in force.
        pc::CpuResult result = pc::cpu_interrupt_call(r, code_segment, code_offset, limits);
        EXPECT_EQ(result.fault, k.fault);
        EXPECT_EQ(result.cs, k.cs);
        EXPECT_EQ(result.ip, k.ip);
    }
}

}  // namespace
