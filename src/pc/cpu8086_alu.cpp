// The arithmetic and logic unit: results and the flags as the 8086 sets them. Flags the
// 8086 leaves undefined get a fixed, plain value (the logic rule for SF, ZF and PF after
// MUL; auxiliary carry cleared after logic and shifts); nothing may rely on them.
#include "pc/cpu8086_core.h"

namespace pc::cpu {

namespace {

using namespace cpu_flag;

// The six status flags that addition, subtraction and the logic operations clear before setting
// them again; trap, interrupt and direction are never touched here.
constexpr uint16_t arith_flags = carry | parity | auxiliary | zero | sign | overflow;

uint16_t size_mask(bool wide) { return wide ? 0xFFFF : 0xFF; }
uint16_t sign_bit(bool wide) { return wide ? 0x8000 : 0x80; }

// Folds the byte onto itself by halves so that bit 0 ends up as the XOR of all eight bits; PF is
// set for an even count of ones, so 0x03 gives true and 0x07 gives false.
bool even_parity(uint8_t v) {
    v ^= v >> 4;
    v ^= v >> 2;
    v ^= v >> 1;
    return (v & 1) == 0;
}

// ZF and SF come from the result masked to the operand size, but PF always comes from the low byte
// only, for word results too.
void set_szp(Cpu& c, uint16_t result, bool wide) {
    result &= size_mask(wide);
    set_flag(c, zero, result == 0);
    set_flag(c, sign, (result & sign_bit(wide)) != 0);
    set_flag(c, parity, even_parity(uint8_t(result)));
}

// Sums in 32 bits so that a carry out of the top bit shows as r > m: byte 0xFF + 0x01 gives r =
// 0x100, CF = 1, result 0, ZF = 1. AF is the carry into bit 4. OF is set when both operands differ
// in sign from the result: 0x7F + 0x01 gives 0x80 with OF set.
uint16_t add_with(Cpu& c, uint16_t a, uint16_t b, uint16_t carry_in, bool wide) {
    uint32_t r = uint32_t(a) + b + carry_in;
    uint16_t m = size_mask(wide);
    uint16_t result = uint16_t(r & m);
    c.flags &= uint16_t(~arith_flags);
    set_flag(c, carry, r > m);
    set_flag(c, auxiliary, ((a ^ b ^ result) & 0x10) != 0);
    set_flag(c, overflow, ((a ^ result) & (b ^ result) & sign_bit(wide)) != 0);
    set_szp(c, result, wide);
    return result;
}

// The borrow is found by comparing before subtracting, so byte 0x00 - 0x01 gives 0xFF with CF set.
// OF is set when the operands differ in sign and the result's sign differs from a's: 0x80 - 0x01
// gives 0x7F with OF set.
uint16_t subtract_with(Cpu& c, uint16_t a, uint16_t b, uint16_t borrow_in, bool wide) {
    uint32_t r = uint32_t(a) - b - borrow_in;
    uint16_t m = size_mask(wide);
    uint16_t result = uint16_t(r & m);
    c.flags &= uint16_t(~arith_flags);
    set_flag(c, carry, uint32_t(a) < uint32_t(b) + borrow_in);
    set_flag(c, auxiliary, ((a ^ b ^ result) & 0x10) != 0);
    set_flag(c, overflow, ((a ^ b) & (a ^ result) & sign_bit(wide)) != 0);
    set_szp(c, result, wide);
    return result;
}

}  // namespace

// Leaves CF, OF and AF cleared and sets only SF, ZF and PF from the result.
void set_logic_flags(Cpu& c, uint16_t result, bool wide) {
    c.flags &= uint16_t(~arith_flags);
    set_szp(c, result, wide);
}

// Operands are masked first, so callers may pass a whole register for a byte operation. The AluOp
// values follow bits 3-5 of the opcode, which the decoder casts straight into AluOp. CMP is
// computed exactly as SUB; the caller drops its result.
uint16_t alu(Cpu& c, AluOp op, uint16_t a, uint16_t b, bool wide) {
    const uint16_t m = size_mask(wide);
    a &= m;
    b &= m;
    switch (op) {
        case AluOp::add: return add_with(c, a, b, 0, wide);
        // The carry is read while the arguments are evaluated, before add_with clears the flags.
        case AluOp::adc: return add_with(c, a, b, flag(c, carry) ? 1 : 0, wide);
        case AluOp::sub:
        case AluOp::cmp: return subtract_with(c, a, b, 0, wide);
        case AluOp::sbb: return subtract_with(c, a, b, flag(c, carry) ? 1 : 0, wide);
        case AluOp::or_: a |= b; break;
        case AluOp::and_: a &= b; break;
        case AluOp::xor_: a ^= b; break;
    }
    set_logic_flags(c, a, wide);
    return a;
}

// INC and DEC keep CF, so it is saved before add_with clears it and put back afterwards: word
// 0xFFFF + 1 gives 0 with ZF set and CF unchanged.
uint16_t alu_inc(Cpu& c, uint16_t a, bool wide) {
    const bool old_carry = flag(c, carry);
    uint16_t r = add_with(c, a & size_mask(wide), 1, 0, wide);
    set_flag(c, carry, old_carry);
    return r;
}

uint16_t alu_dec(Cpu& c, uint16_t a, bool wide) {
    const bool old_carry = flag(c, carry);
    uint16_t r = subtract_with(c, a & size_mask(wide), 1, 0, wide);
    set_flag(c, carry, old_carry);
    return r;
}

// Computed as 0 - a, so CF is set for any nonzero operand; byte 0x80 gives 0x80 with OF set.
uint16_t alu_neg(Cpu& c, uint16_t a, bool wide) { return subtract_with(c, 0, a & size_mask(wide), 0, wide); }

// Moves the value one bit per step, count times; a count of zero returns with the flags untouched.
// Byte SAR of 0x81 by 1 gives CF = 1 and 0xC0, the sign bit kept.
uint16_t alu_shift(Cpu& c, int kind, uint16_t a, uint8_t count, bool wide) {
    // The 80186 and later use the count's low five bits; the 8086 took all eight.
    count &= 0x1F;
    const uint16_t m = size_mask(wide), top = sign_bit(wide);
    uint16_t v = a & m;
    if (count == 0) return v;
    // Starts from the current carry, because RCL and RCR rotate through it.
    bool cf = flag(c, carry);
    // SHR's OF needs the top bit as it was before any step.
    const bool original_top = (v & top) != 0;
    for (int i = 0; i < count; ++i) {
        switch (kind & 7) {
            case 0:  // ROL
                cf = (v & top) != 0;
                v = uint16_t(((v << 1) | (cf ? 1 : 0)) & m);
                break;
            case 1:  // ROR
                cf = (v & 1) != 0;
                v = uint16_t((v >> 1) | (cf ? top : 0));
                break;
            case 2: {  // RCL
                bool out = (v & top) != 0;
                v = uint16_t(((v << 1) | (cf ? 1 : 0)) & m);
                cf = out;
                break;
            }
            case 3: {  // RCR
                bool out = (v & 1) != 0;
                v = uint16_t((v >> 1) | (cf ? top : 0));
                cf = out;
                break;
            }
            case 4:
            case 6:  // SHL (6 is the 8086's undocumented copy of it)
                cf = (v & top) != 0;
                v = uint16_t((v << 1) & m);
                break;
            case 5:  // SHR
                cf = (v & 1) != 0;
                v = uint16_t(v >> 1);
                break;
            case 7:  // SAR
                cf = (v & 1) != 0;
                v = uint16_t((v >> 1) | (v & top));
                break;
        }
    }
    // OF follows each kind's own rule: ROL, RCL and SHL use the new top bit XOR CF (byte SHL 0x40
    // by 1 gives 0x80, CF 0, OF 1); ROR and RCR use the top two bits; SHR uses the original top
    // bit for a count of 1; SAR uses 0. The rotates leave SF, ZF, PF and AF as they were.
    set_flag(c, carry, cf);
    const bool result_top = (v & top) != 0;
    const bool next_top = (v & (top >> 1)) != 0;
    switch (kind & 7) {
        case 0:
        case 2: set_flag(c, overflow, result_top != cf); break;
        case 1:
        case 3: set_flag(c, overflow, result_top != next_top); break;
        case 4:
        case 6:
            set_flag(c, overflow, result_top != cf);
            set_szp(c, v, wide);
            set_flag(c, auxiliary, false);
            break;
        case 5:
            set_flag(c, overflow, count == 1 && original_top);
            set_szp(c, v, wide);
            set_flag(c, auxiliary, false);
            break;
        case 7:
            set_flag(c, overflow, false);
            set_szp(c, v, wide);
            set_flag(c, auxiliary, false);
            break;
    }
    return v;
}

// A byte operand multiplies AL into AX; a word operand multiplies AX into DX:AX. CF and OF are set
// together when the product needs its upper half: for unsigned, when that half is nonzero; for
// signed, when the product differs from its sign-extended low half. Signed byte -1 * 2 gives
// 0xFFFE, which fits, so CF = OF = 0.
void alu_multiply(Cpu& c, uint16_t operand, bool wide, bool is_signed) {
    bool high_used;
    if (!wide) {
        uint8_t al = uint8_t(c.reg[AX]);
        uint16_t product;
        if (is_signed) {
            int16_t p = int16_t(int8_t(al) * int8_t(operand));
            product = uint16_t(p);
            high_used = p != int8_t(p);
        } else {
            product = uint16_t(al * uint8_t(operand));
            high_used = (product >> 8) != 0;
        }
        c.reg[AX] = product;
        set_szp(c, product, false);
    } else {
        uint32_t product;
        if (is_signed) {
            int32_t p = int32_t(int16_t(c.reg[AX])) * int16_t(operand);
            product = uint32_t(p);
            high_used = p != int16_t(p);
        } else {
            product = uint32_t(c.reg[AX]) * operand;
            high_used = (product >> 16) != 0;
        }
        c.reg[AX] = uint16_t(product);
        c.reg[DX] = uint16_t(product >> 16);
        set_szp(c, uint16_t(product), true);
    }
    set_flag(c, carry, high_used);
    set_flag(c, overflow, high_used);
    set_flag(c, auxiliary, false);
}

// Only the low 16 bits are returned; CF and OF use the same signed test as IMUL.
uint16_t alu_imul3(Cpu& c, uint16_t a, uint16_t b) {
    int32_t p = int32_t(int16_t(a)) * int16_t(b);
    bool high_used = p != int16_t(p);
    set_szp(c, uint16_t(p), true);
    set_flag(c, carry, high_used);
    set_flag(c, overflow, high_used);
    set_flag(c, auxiliary, false);
    return uint16_t(p);
}

// A quotient that does not fit raises interrupt 0; so does a zero divisor. The signed
// range is the 80186's (-128 and -32768 are valid quotients; the 8086 faulted on them).
bool alu_divide(Cpu& c, uint16_t operand, bool wide, bool is_signed) {
    // A byte operand divides AX, leaving the quotient in AL and the remainder in AH. On a false
    // return no register has been changed, and no flag is touched in any case. Unsigned AX =
    // 0x0100 divided by 1 gives 256, too large, so false.
    if (!wide) {
        uint8_t divisor = uint8_t(operand);
        if (divisor == 0) return false;
        if (is_signed) {
            int32_t dividend = int16_t(c.reg[AX]);
            // C++ division truncates toward zero and the remainder takes the dividend's sign, as
            // IDIV does: -7 / 2 gives -3 remainder -1.
            int32_t q = dividend / int8_t(divisor), r = dividend % int8_t(divisor);
            if (q > 127 || q < -128) return false;
            c.reg[AX] = uint16_t((uint8_t(r) << 8) | uint8_t(q));
        } else {
            uint32_t dividend = c.reg[AX];
            uint32_t q = dividend / divisor, r = dividend % divisor;
            if (q > 0xFF) return false;
            c.reg[AX] = uint16_t((r << 8) | q);
        }
    } else {
        if (operand == 0) return false;
        uint32_t dividend = (uint32_t(c.reg[DX]) << 16) | c.reg[AX];
        if (is_signed) {
            // Done in 64 bits so that 0x80000000 divided by -1 can reach the range check without
            // overflowing.
            int64_t d = int32_t(dividend);
            int64_t q = d / int16_t(operand), r = d % int16_t(operand);
            if (q > 32767 || q < -32768) return false;
            c.reg[AX] = uint16_t(q);
            c.reg[DX] = uint16_t(r);
        } else {
            uint32_t q = dividend / operand, r = dividend % operand;
            if (q > 0xFFFF) return false;
            c.reg[AX] = uint16_t(q);
            c.reg[DX] = uint16_t(r);
        }
    }
    return true;
}

// After ADD 0x15 + 0x27, AL = 0x3C with AF = 0: the low digit C is above 9, so AL becomes 0x42
// with AF set. 0x3C is not above 0x99 and CF was clear, so CF ends 0: 15 + 27 = 42 in decimal.
void alu_daa(Cpu& c) {
    uint8_t al = uint8_t(c.reg[AX]);
    const uint8_t old_al = al;
    const bool old_cf = flag(c, carry);
    bool cf = false;
    if ((al & 0x0F) > 9 || flag(c, auxiliary)) {
        cf = old_cf || al > 0xF9;
        al = uint8_t(al + 6);
        set_flag(c, auxiliary, true);
    } else {
        set_flag(c, auxiliary, false);
    }
    // This second step alone decides CF, tested on AL as it was before the first step.
    if (old_al > 0x99 || old_cf) {
        al = uint8_t(al + 0x60);
        cf = true;
    } else {
        cf = false;
    }
    set_flag(c, carry, cf);
    set_reg8(c, AX, al);
    set_szp(c, al, false);
}

// After SUB 0x42 - 0x15, AL = 0x2D with AF set: subtracting 6 gives 0x27 and CF stays 0, so 42 -
// 15 = 27. Unlike DAA, a CF from the first step stands when the second step does not apply.
void alu_das(Cpu& c) {
    uint8_t al = uint8_t(c.reg[AX]);
    const uint8_t old_al = al;
    const bool old_cf = flag(c, carry);
    bool cf = false;
    if ((al & 0x0F) > 9 || flag(c, auxiliary)) {
        cf = old_cf || al < 6;
        al = uint8_t(al - 6);
        set_flag(c, auxiliary, true);
    } else {
        set_flag(c, auxiliary, false);
    }
    if (old_al > 0x99 || old_cf) {
        al = uint8_t(al - 0x60);
        cf = true;
    }
    set_flag(c, carry, cf);
    set_reg8(c, AX, al);
    set_szp(c, al, false);
}

// The 8086 adjusts AL and AH separately (the 80286 and later add 106h to AX as a whole).
void alu_aaa(Cpu& c) {
    // After ADD 8 + 7 with AX = 0x000F, the low digit is above 9, so AL becomes 0x15 and AH
    // becomes 1; the masked AL gives AX = 0x0105, unpacked 1 5. Only AF and CF are set here.
    uint8_t al = uint8_t(c.reg[AX]), ah = uint8_t(c.reg[AX] >> 8);
    const bool adjust = (al & 0x0F) > 9 || flag(c, auxiliary);
    if (adjust) {
        al = uint8_t(al + 6);
        ah = uint8_t(ah + 1);
    }
    set_flag(c, auxiliary, adjust);
    set_flag(c, carry, adjust);
    c.reg[AX] = uint16_t((ah << 8) | (al & 0x0F));
}

void alu_aas(Cpu& c) {
    // After SUB 3 - 5, AL = 0xFE with AF set: AL becomes 0xF8 and then 0x08 once masked, AH drops
    // by one, and CF reports the borrow.
    uint8_t al = uint8_t(c.reg[AX]), ah = uint8_t(c.reg[AX] >> 8);
    const bool adjust = (al & 0x0F) > 9 || flag(c, auxiliary);
    if (adjust) {
        al = uint8_t(al - 6);
        ah = uint8_t(ah - 1);
    }
    set_flag(c, auxiliary, adjust);
    set_flag(c, carry, adjust);
    c.reg[AX] = uint16_t((ah << 8) | (al & 0x0F));
}

// A base of 0 returns false so that the caller can raise interrupt 0. With AL = 47 and base 10, AH
// = 4 and AL = 7; the flags come from the new AL.
bool alu_aam(Cpu& c, uint8_t base) {
    if (base == 0) return false;
    uint8_t al = uint8_t(c.reg[AX]);
    c.reg[AX] = uint16_t(((al / base) << 8) | (al % base));
    set_logic_flags(c, uint8_t(c.reg[AX]), false);
    return true;
}

// Stores the byte into the whole of AX, which leaves AH zero: AH = 4, AL = 7 and base 10 give AX =
// 47. The sum wraps at 8 bits.
void alu_aad(Cpu& c, uint8_t base) {
    uint8_t al = uint8_t(c.reg[AX]), ah = uint8_t(c.reg[AX] >> 8);
    uint8_t result = uint8_t(al + ah * base);
    c.reg[AX] = result;
    set_logic_flags(c, result, false);
}

}  // namespace pc::cpu
