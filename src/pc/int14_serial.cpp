// INT 14h serial BIOS over the 8250 registers. The port base comes from the BIOS data
// area; a port that is not fitted leaves every register as it was. As the IBM ROM does,
// sending waits for the device's DSR and CTS and receiving for DSR, so a port with nothing
// attached times out instead of sending into the void.
#include "pc/memory.h"
#include "pc/ports.h"
#include "pc/registers.h"

namespace pc {
namespace {

constexpr uint8_t line_time_out = 0x80;
constexpr uint8_t line_data_ready = 0x01;
constexpr uint8_t line_holding_empty = 0x20;
constexpr uint8_t modem_dsr = 0x20;
constexpr uint8_t modem_dsr_cts = 0x30;

// Divisors of the 1.8432 MHz clock for the rates in AL bits 7-5.
constexpr uint16_t divisors[8] = {1047, 768, 384, 192, 96, 48, 24, 12};

// Polls register `offset` until all of `bits` are set, a bounded number of times (the
// BDA time-out count).
bool wait_status(uint16_t base, uint8_t port_number, uint16_t offset, uint8_t bits) {
    int polls = peek8(0x0040, uint16_t(0x7C + port_number)) * 256 + 1;
    for (int i = 0; i < polls; ++i) {
        if ((port_in(uint16_t(base + offset)) & bits) == bits) return true;
    }
    return false;
}

bool wait_line_status(uint16_t base, uint8_t port_number, uint8_t bits) {
    return wait_status(base, port_number, 5, bits);
}

bool wait_modem_status(uint16_t base, uint8_t port_number, uint8_t bits) {
    return wait_status(base, port_number, 6, bits);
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
            if (!wait_modem_status(base, number, modem_dsr_cts) ||
                !wait_line_status(base, number, line_holding_empty)) {
                r.set_ah(uint8_t(port_in(base + 5) | line_time_out));
                break;
            }
            port_out(base, r.al());
            r.set_ah(uint8_t(port_in(base + 5) & 0x7F));
            break;
        case 0x02:
            port_out(base + 4, 0x01);  // DTR
            if (!wait_modem_status(base, number, modem_dsr) ||
                !wait_line_status(base, number, line_data_ready)) {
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
