// INT 14h serial BIOS over the 8250 registers. The port base comes from the BIOS data
// area; a port that is not fitted leaves every register as it was. As the IBM ROM does,
// sending waits for the device's DSR and CTS and receiving for DSR, so a port with nothing
// attached times out instead of sending into the void.
#include "pc/bios_data.h"
#include "pc/ports.h"
#include "pc/registers.h"
#include "pc/serial_registers.h"

namespace pc {
namespace {

constexpr uint8_t modem_dsr_cts = modem_dsr | modem_cts;

// Divisors of the 1.8432 MHz clock for the rates in AL bits 7-5.
constexpr uint16_t divisors[8] = {1047, 768, 384, 192, 96, 48, 24, 12};

// Polls register `offset` until all of `bits` are set, a bounded number of times (the
// BDA time-out count).
bool wait_status(uint16_t base, uint8_t port_number, uint16_t offset, uint8_t bits) {
    int polls = bda8(uint16_t(bda_serial_time_outs + port_number)) * 256 + 1;
    for (int i = 0; i < polls; ++i) {
        if ((port_in(uint16_t(base + offset)) & bits) == bits) return true;
    }
    return false;
}

bool wait_line_status(uint16_t base, uint8_t port_number, uint8_t bits) {
    return wait_status(base, port_number, serial_line_status, bits);
}

bool wait_modem_status(uint16_t base, uint8_t port_number, uint8_t bits) {
    return wait_status(base, port_number, serial_modem_status, bits);
}

}  // namespace

void int14_serial(Registers& r) {
    if (r.dx > 3) return;
    uint8_t number = uint8_t(r.dx);
    uint16_t base = bda16(uint16_t(bda_serial_ports + 2 * number));
    if (base == 0) return;
    switch (r.ah()) {
        case 0x00: {
            uint16_t divisor = divisors[r.al() >> 5];
            port_out(base + serial_line_control, divisor_latch);
            port_out(base + serial_data, uint8_t(divisor));
            port_out(base + serial_interrupt_enable, uint8_t(divisor >> 8));
            port_out(base + serial_line_control, r.al() & line_format_bits);
            port_out(base + serial_interrupt_enable, 0x00);  // no interrupts
            r.set_ah(port_in(base + serial_line_status));
            r.set_al(port_in(base + serial_modem_status));
            break;
        }
        case 0x01:
            port_out(base + serial_modem_control, modem_control_dtr | modem_control_rts);
            if (!wait_modem_status(base, number, modem_dsr_cts) ||
                !wait_line_status(base, number, line_holding_empty)) {
                r.set_ah(uint8_t(port_in(base + serial_line_status) | line_time_out));
                break;
            }
            port_out(base + serial_data, r.al());
            r.set_ah(uint8_t(port_in(base + serial_line_status) & ~line_time_out));
            break;
        case 0x02:
            port_out(base + serial_modem_control, modem_control_dtr);
            if (!wait_modem_status(base, number, modem_dsr) ||
                !wait_line_status(base, number, line_data_ready)) {
                r.set_ah(uint8_t(port_in(base + serial_line_status) | line_time_out));
                break;
            }
            r.set_al(port_in(base + serial_data));
            r.set_ah(uint8_t(port_in(base + serial_line_status) & 0x1E));  // the error bits
            break;
        case 0x03:
            r.set_ah(port_in(base + serial_line_status));
            r.set_al(port_in(base + serial_modem_status));
            break;
        default:
            break;
    }
}

}  // namespace pc
