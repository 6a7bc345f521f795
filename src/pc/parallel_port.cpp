// The printer adapters. A byte written to the data latch goes to the printer when the
// strobe line (control bit 0) is pulsed. A printer attached (a host sink that works) is
// always on line and ready and hands each byte to the sink; with none attached the status
// lines read busy, paper out and selected, as DOS sees an empty printer port.
#include <array>

#include "pc/port_devices.h"

namespace pc {
namespace {

// Registers from the adapter's base port.
constexpr uint16_t data_register = 0;
constexpr uint16_t status_register = 1;

// Control register: the lines the computer drives.
constexpr uint8_t control_strobe = 0x01;
constexpr uint8_t control_not_initialise = 0x04;
constexpr uint8_t control_select_in = 0x08;
constexpr uint8_t control_bits = 0x1F;
constexpr uint8_t control_unused_bits = 0xE0;  // read as ones
constexpr uint8_t control_power_on = control_not_initialise | control_select_in;

struct ParallelPort {
    uint16_t base;
    PortDevice device;
    uint8_t data = 0;
    uint8_t control = control_power_on;
};

std::array<ParallelPort, 3> parallel_ports{
    {{0x378, PortDevice::lpt1}, {0x278, PortDevice::lpt2}, {0x3BC, PortDevice::lpt3}}};

// Status register: bit 7 not busy, bit 6 acknowledge (low active), bit 5 paper out,
// bit 4 selected, bit 3 error (low active). A ready printer reads D8h, which the BIOS
// turns into its status 90h.
constexpr uint8_t ready_status = 0xD8;
// Nothing attached: busy (bit 7 low), paper out and selected high, no error; the BIOS
// makes this 30h and times out waiting for the busy line.
constexpr uint8_t no_printer_status = 0x78;

ParallelPort* find(uint16_t port) {
    for (auto& p : parallel_ports) {
        if (port >= p.base && port <= p.base + 2) return &p;
    }
    return nullptr;
}

}  // namespace

bool parallel_port(uint16_t port) { return find(port) != nullptr; }

uint8_t parallel_port_in(uint16_t port) {
    ParallelPort* p = find(port);
    switch (port - p->base) {
        case data_register:
            return p->data;
        case status_register:
            return port_attached(p->device) ? ready_status : no_printer_status;
        default:
            return uint8_t(p->control | control_unused_bits);
    }
}

void parallel_port_out(uint16_t port, uint8_t value) {
    ParallelPort* p = find(port);
    switch (port - p->base) {
        case data_register:
            p->data = value;
            break;
        case status_register:
            break;  // read-only
        default: {
            // The printer takes the byte on the strobe's falling edge.
            bool was_strobing = p->control & control_strobe;
            p->control = value & control_bits;
            if (was_strobing && !(value & control_strobe)) port_sink_send(p->device, p->data);
            break;
        }
    }
}

void parallel_ports_power_on() {
    for (auto& p : parallel_ports) {
        p.data = 0;
        p.control = control_power_on;
    }
}

}  // namespace pc
