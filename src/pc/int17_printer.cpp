// INT 17h printer BIOS. Works through the printer adapter's ports, as the ROM does: the
// port base comes from the BIOS data area, the status is the adapter's status register
// with bits 6 and 3 flipped, plus bit 0 when waiting for a busy printer timed out.
#include "pc/bios_data.h"
#include "pc/parallel_registers.h"
#include "pc/ports.h"
#include "pc/registers.h"

namespace pc {
namespace {

constexpr uint8_t status_time_out = 0x01;

// The BIOS reports acknowledge and error as high active.
uint8_t bios_status(uint16_t base) {
    return uint8_t((port_in(base + printer_status) & status_line_bits) ^
                   (status_not_acknowledge | status_not_error));
}

// Waits for the busy line to drop, a bounded number of polls (the BDA time-out count).
bool wait_not_busy(uint16_t base, uint8_t printer) {
    int polls = bda8(uint16_t(bda_printer_time_outs + printer)) * 256 + 1;
    for (int i = 0; i < polls; ++i) {
        if (port_in(base + printer_status) & status_not_busy) return true;
    }
    return false;
}

}  // namespace

void int17_printer(Registers& r) {
    // With no such printer the call fails with the carry set and AH unchanged.
    if (r.dx > 2) {
        r.carry = true;
        return;
    }
    uint8_t printer = uint8_t(r.dx);
    uint16_t base = bda16(uint16_t(bda_printer_ports + 2 * printer));
    if (base == 0) {
        r.carry = true;
        return;
    }
    r.carry = false;
    switch (r.ah()) {
        case 0x00: {
            bool ready = wait_not_busy(base, printer);
            if (ready) {
                port_out(base + printer_data, r.al());
                port_out(base + printer_control, control_idle | control_strobe);
                port_out(base + printer_control, control_idle);
            }
            r.set_ah(uint8_t(bios_status(base) | (ready ? 0 : status_time_out)));
            break;
        }
        case 0x01:
            port_out(base + printer_control, control_select_in);  // initialise line low
            port_out(base + printer_control, control_idle);
            r.set_ah(bios_status(base));
            break;
        case 0x02:
            r.set_ah(bios_status(base));
            break;
        default:
            break;
    }
}

}  // namespace pc
