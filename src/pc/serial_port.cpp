// The serial chips (8250 register set). Bytes written to the transmit register go to the
// host's sink at once, so the transmitter always reads empty. A byte the device sends back
// (the host's talk-back) waits in the receive register until read. The modem lines show
// a device that is switched on (DSR, CTS and carrier) while one is attached.
#include <array>

#include "pc/port_devices.h"
#include "pc/serial_registers.h"

namespace pc {
namespace {

struct SerialPort {
    uint16_t base;
    PortDevice device;
    uint8_t interrupt_enable = 0;
    uint8_t line_control = line_control_8n1;
    uint8_t modem_control = 0;
    uint8_t scratch = 0;
    uint16_t divisor = divisor_9600;
    int received = -1;  // receive buffer register: a byte not yet read, or -1
};

std::array<SerialPort, 2> serial_ports{{{com1_base, PortDevice::com1}, {com2_base, PortDevice::com2}}};

constexpr uint8_t line_status_idle = line_holding_empty | line_shift_empty;
constexpr uint8_t modem_status_on = modem_carrier | modem_dsr | modem_cts;
constexpr uint8_t modem_status_off = 0x00;

SerialPort* find(uint16_t port) {
    for (auto& p : serial_ports) {
        if (port >= p.base && port <= p.base + serial_scratch) return &p;
    }
    return nullptr;
}

// Takes the device's next byte into the receive register when that is empty.
bool data_ready(SerialPort* p) {
    if (p->received < 0) p->received = port_talk_back(p->device);
    return p->received >= 0;
}

}  // namespace

bool serial_port(uint16_t port) { return find(port) != nullptr; }

uint8_t serial_port_in(uint16_t port) {
    SerialPort* p = find(port);
    bool dlab = p->line_control & divisor_latch;
    switch (port - p->base) {
        case serial_data: {
            if (dlab) return uint8_t(p->divisor);
            if (!data_ready(p)) return 0x00;
            uint8_t byte = uint8_t(p->received);
            p->received = -1;
            return byte;
        }
        case serial_interrupt_enable:
            return dlab ? uint8_t(p->divisor >> 8) : p->interrupt_enable;
        case serial_interrupt_id:
            return no_interrupt_pending;
        case serial_line_control:
            return p->line_control;
        case serial_modem_control:
            return p->modem_control;
        case serial_line_status:
            return uint8_t(line_status_idle | (data_ready(p) ? line_data_ready : 0));
        case serial_modem_status:
            return port_attached(p->device) ? modem_status_on : modem_status_off;
        default:
            return p->scratch;
    }
}

void serial_port_out(uint16_t port, uint8_t value) {
    SerialPort* p = find(port);
    bool dlab = p->line_control & divisor_latch;
    switch (port - p->base) {
        case serial_data:
            if (dlab) {
                p->divisor = uint16_t((p->divisor & 0xFF00) | value);
            } else {
                port_sink_send(p->device, value);
            }
            break;
        case serial_interrupt_enable:
            if (dlab) {
                p->divisor = uint16_t((p->divisor & 0x00FF) | (value << 8));
            } else {
                p->interrupt_enable = value & interrupt_enable_bits;
            }
            break;
        case serial_line_control:
            p->line_control = value;
            break;
        case serial_modem_control:
            p->modem_control = value & modem_control_bits;
            break;
        case serial_scratch:
            p->scratch = value;
            break;
        default:
            break;
    }
}

void serial_ports_power_on() {
    for (auto& p : serial_ports) {
        p.interrupt_enable = 0;
        p.line_control = line_control_8n1;
        p.modem_control = 0;
        p.scratch = 0;
        p.divisor = divisor_9600;
        p.received = -1;
    }
}

}  // namespace pc
