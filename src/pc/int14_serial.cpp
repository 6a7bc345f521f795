// INT 14h serial BIOS over the 8250 registers. The port base comes from the BIOS data
// area; a port that is not fitted leaves every register as it was.
#include "pc/memory.h"
#include "pc/ports.h"
#include "pc/registers.h"

namespace pc {
namespace {

constexpr uint8_t line_time_out = 0x80;
constexpr uint8_t line_data_ready = 0x01;
constexpr uint8_t line_holding_empty = 0x20;

// Divisors of the 1.8432 MHz clock for the rates in AL bits 7-5.
constexpr uint16_t divisors[8] = {1047, 768, 384, 192, 96, 48, 24, 12};

bool wait_line_status(uint16_t base, uint8_t port_number, uint8_t bit) {
    int polls = peek8(0x0040, uint16_t(0x7C + port_number)) * 256 + 1;
    for (int i = 0; i < polls; ++i) {
        if (port_in(base + 5) & bit) return true;
    }
    return false;
}

}  // namespace

void int14_serial(Registers& r) {
    if (r.dx > 3) return;
    uint8_t number = uint8_t(r.dx);
    uint16_t base = peek16(0x0040, uint16_t(2 * number));
    if (base == 0) return;
    switch (r.ah()) {
        case 0x00: {
            uint16_t divisor = divisors[r.al() >> 5];
            port_out(base + 3, 0x80);  // divisor latch access
            port_out(base, uint8_t(divisor));
            port_out(base + 1, uint8_t(divisor >> 8));
            port_out(base + 3, r.al() & 0x1F);
            port_out(base + 1, 0x00);  // no interrupts
            r.set_ah(port_in(base + 5));
            r.set_al(port_in(base + 6));
            break;
        }
        case 0x01:
            port_out(base + 4, 0x03);  // DTR and RTS
            if (!wait_line_status(base, number, line_holding_empty)) {
                r.set_ah(uint8_t(port_in(base + 5) | line_time_out));
                break;
            }
            port_out(base, r.al());
            r.set_ah(uint8_t(port_in(base + 5) & 0x7F));
            break;
        case 0x02:
            port_out(base + 4, 0x01);  // DTR
            if (!wait_line_status(base, number, line_data_ready)) {
                r.set_ah(uint8_t(port_in(base + 5) | line_time_out));
                break;
            }
            r.set_al(port_in(base));
            r.set_ah(uint8_t(port_in(base + 5) & 0x1E));
            break;
        case 0x03:
            r.set_ah(port_in(base + 5));
            r.set_al(port_in(base + 6));
            break;
        default:
            break;
    }
}

}  // namespace pc
