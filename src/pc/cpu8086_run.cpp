// Running code on the processor: the call into it, interrupts, and the guards that end a
// run that has gone astray (an unknown instruction, execution outside the code's area and
// the ROM, no return within the instruction budget, HLT) with the place where it stopped.
#include "pc/cpu8086_core.h"
#include "pc/registers.h"

namespace pc::cpu {

namespace {

// The far return address of a call: a ROM address that no code of the model uses. The run
// ends when execution comes back to it, before anything there is fetched.
constexpr uint16_t return_segment = 0xF000;
constexpr uint16_t return_offset = 0xFF00;

bool model_service(uint8_t number) {
    switch (number) {
        case 0x10: case 0x14: case 0x16: case 0x17: case 0x21: case 0x2F: return true;
        default: return false;
    }
}

// DOS takes its names and buffers at DS:DX; the model's DOS takes them as a pointer into
// the PC's memory. The whole 64 KB a DOS call may reach from there (a name, a '$' string,
// a buffer of CX bytes) must lie inside the 1 MB, or the call is refused.
bool takes_pointer(uint8_t function) {
    switch (function) {
        case 0x09: case 0x1A: case 0x3C: case 0x3D: case 0x3F: case 0x40: case 0x41: case 0x43: case 0x4E:
        case 0x56: return true;
        default: return false;
    }
}

// The registers both the model's service record and the call's record hold, each passed
// to `copy` with the CPU's register first.
template <typename Record, typename Copy>
void shared_registers(Cpu& c, Record& r, Copy copy) {
    copy(c.reg[AX], r.ax);
    copy(c.reg[BX], r.bx);
    copy(c.reg[CX], r.cx);
    copy(c.reg[DX], r.dx);
    copy(c.reg[SI], r.si);
    copy(c.reg[DI], r.di);
    copy(c.reg[BP], r.bp);
    copy(c.sreg[DS], r.ds);
    copy(c.sreg[ES], r.es);
}

template <typename Record>
void registers_to_cpu(Cpu& c, Record& r) {
    shared_registers(c, r, [](uint16_t& cpu, uint16_t record) { cpu = record; });
}

template <typename Record>
void registers_from_cpu(Cpu& c, Record& r) {
    shared_registers(c, r, [](uint16_t cpu, uint16_t& record) { record = cpu; });
}

// The model's BIOS and DOS are C++ routines taking the registers; the flags they return
// are CF and ZF.
void call_model_service(Cpu& c, uint8_t number) {
    Registers r;
    registers_from_cpu(c, r);
    r.carry = flag(c, cpu_flag::carry);
    r.zero = flag(c, cpu_flag::zero);
    if (number == 0x21 && takes_pointer(r.ah())) {
        r.pointer = memory_pointer(r.ds, r.dx, 0x10000);
        if (r.ah() == 0x56) r.second_pointer = memory_pointer(r.es, r.di, 0x10000);  // the new name
        if (!r.pointer || (r.ah() == 0x56 && !r.second_pointer)) {
            set_flag(c, cpu_flag::carry, true);
            c.reg[AX] = 0x05;  // access denied: the data does not lie in memory
            return;
        }
    }
    raise_interrupt(number, r);
    registers_to_cpu(c, r);
    set_flag(c, cpu_flag::carry, r.carry);
    set_flag(c, cpu_flag::zero, r.zero);
}

constexpr uint32_t model_service_instructions = 1000;

bool runs_in(const CpuLimits& limits, uint32_t address) {
    return address >= rom_start || (address >= limits.code_begin && address < limits.code_end);
}

}  // namespace

void software_interrupt(Cpu& c, uint8_t number) {
    uint16_t segment, offset;
    get_interrupt_vector(number, segment, offset);
    // A vector nobody has taken over leads to the model's own service.
    if (segment == dummy_handler_segment && offset == dummy_handler_offset) {
        if (model_service(number)) {
            call_model_service(c, number);
            // A BIOS or DOS routine runs many instructions (a mode set clears the whole video
            // memory): counted so, a loop of such calls ends within the budget as its real
            // counterpart would take as long.
            c.executed += model_service_instructions;
        }
        return;
    }
    push(c, flags_image(c));
    set_flag(c, cpu_flag::interrupt, false);
    set_flag(c, cpu_flag::trap, false);
    push(c, c.sreg[CS]);
    push(c, c.ip);
    c.sreg[CS] = segment;
    c.ip = offset;
}

}  // namespace pc::cpu

namespace pc {

CpuResult cpu_interrupt_call(CpuRegisters& r, uint16_t segment, uint16_t offset, const CpuLimits& limits) {
    using namespace cpu;
    Cpu c;
    c.ram = memory_pointer(0, 0, 0x100000);
    registers_to_cpu(c, r);
    c.reg[SP] = r.sp;
    c.sreg[SS] = r.ss;
    load_flags(c, r.flags);
    push(c, flags_image(c));
    push(c, return_segment);
    push(c, return_offset);
    c.sreg[CS] = segment;
    c.ip = offset;

    CpuResult result;
    while (c.sreg[CS] != return_segment || c.ip != return_offset) {
        if (!runs_in(limits, linear(c.sreg[CS], c.ip))) {
            result.fault = CpuFault::outside_code;
            break;
        }
        if (c.executed >= limits.budget) {
            result.fault = CpuFault::no_return;
            break;
        }
        execute_one(c);
        ++c.executed;
        if (c.fault != CpuFault::none) {
            result.fault = c.fault;
            c.ip = c.start_ip;
            break;
        }
    }
    result.cs = c.sreg[CS];
    result.ip = c.ip;

    registers_from_cpu(c, r);
    r.sp = c.reg[SP];
    r.ss = c.sreg[SS];
    r.cs = c.sreg[CS];
    r.ip = c.ip;
    r.flags = c.flags;
    return result;
}

const char* cpu_fault_text(CpuFault fault) {
    switch (fault) {
        case CpuFault::none: return "returned";
        case CpuFault::invalid_opcode: return "invalid instruction";
        case CpuFault::outside_code: return "jump outside its code";
        case CpuFault::no_return: return "no return";
        case CpuFault::halted: return "halted";
    }
    return "";
}

}  // namespace pc
