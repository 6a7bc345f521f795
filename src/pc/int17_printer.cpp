// INT 17h printer BIOS. Works through the printer adapter's ports, as the ROM does: the
// port base comes from the BIOS data area, the status is the adapter's status register
// with bits 6 and 3 flipped, plus bit 0 when waiting for a busy printer timed out.
#include "pc/memory.h"
#include "pc/ports.h"
#include "pc/registers.h"

namespace pc {
namespace {

constexpr uint8_t status_time_out = 0x01;

uint8_t printer_status(uint16_t base) { return uint8_t((port_in(base + 1) & 0xF8) ^ 0x48); }

// Waits for the busy line to drop, a bounded number of polls (the BDA time-out count).
bool wait_not_busy(uint16_t base, uint8_t printer) {
    int polls = peek8(0x0040, uint16_t(0x78 + printer)) * 256 + 1;
    for (int i = 0; i < polls; ++i) {
        if (port_in(base + 1) & 0x80) return true;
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
    uint16_t base = peek16(0x0040, uint16_t(0x08 + 2 * printer));
    if (base == 0) {
        r.carry = true;
        return;
    }
    r.carry = false;
    switch (r.ah()) {
        case 0x00: {
            bool ready = wait_not_busy(base, printer);
            if (ready) {
                port_out(base, r.al());
                port_out(base + 2, 0x0D);  // strobe
                port_out(base + 2, 0x0C);
            }
            r.set_ah(uint8_t(printer_status(base) | (ready ? 0 : status_time_out)));
            break;
        }
        case 0x01:
            port_out(base + 2, 0x08);  // initialise line low
            port_out(base + 2, 0x0C);
            r.set_ah(printer_status(base));
            break;
        case 0x02:
            r.set_ah(printer_status(base));
            break;
        default:
            break;
    }
}

}  // namespace pc
