// The printer adapters. A byte written to the data latch goes to the printer when the
// strobe line (control bit 0) is pulsed. A printer attached (a host sink that works) is
// always on line and ready and hands each byte to the sink; with none attached the status
// lines read busy, paper out and selected, as DOS sees an empty printer port.
#include <array>

#include "pc/parallel_registers.h"
#include "pc/port_devices.h"

namespace pc {
namespace {

struct ParallelPort {
    uint16_t base;
    PortDevice device;
    uint8_t data = 0;
    uint8_t control = control_idle;
};

std::array<ParallelPort, 3> parallel_ports{
    {{lpt1_base, PortDevice::lpt1}, {lpt2_base, PortDevice::lpt2}, {lpt3_base, PortDevice::lpt3}}};

// A ready printer reads D8h, which the BIOS turns into its status 90h.
constexpr uint8_t ready_status =
    status_not_busy | status_not_acknowledge | status_selected | status_not_error;
// Nothing attached: busy, paper out and selected, no error; the BIOS makes this 30h and
// times out waiting for the busy line.
constexpr uint8_t no_printer_status =
    status_not_acknowledge | status_paper_out | status_selected | status_not_error;

ParallelPort* find(uint16_t port) {
    for (auto& p : parallel_ports) {
        if (port >= p.base && port <= p.base + printer_control) return &p;
    }
    return nullptr;
}

}  // namespace

bool parallel_port(uint16_t port) { return find(port) != nullptr; }

uint8_t parallel_port_in(uint16_t port) {
    ParallelPort* p = find(port);
    switch (port - p->base) {
        case printer_data:
            return p->data;
        case printer_status:
            return port_attached(p->device) ? ready_status : no_printer_status;
        default:
            return uint8_t(p->control | control_unused_bits);
    }
}

void parallel_port_out(uint16_t port, uint8_t value) {
    ParallelPort* p = find(port);
    switch (port - p->base) {
        case printer_data:
            p->data = value;
            break;
        case printer_status:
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
        p.control = control_idle;
    }
}

}  // namespace pc
