// The serial chips (8250 register set). Bytes written to the transmit register go to the
// host's sink at once, so the transmitter always reads empty. A byte the device sends back
// (the host's talk-back) waits in the receive register until read. The modem lines show
// a device that is switched on (DSR, CTS and carrier) while one is attached.
#include <array>

#include "pc/port_devices.h"

namespace pc {
namespace {

// Registers from the chip's base port; the first two are the divisor while the line
// control's divisor latch bit is set.
constexpr uint16_t data_register = 0;  // receive buffer / transmit holding
constexpr uint16_t interrupt_enable_register = 1;
constexpr uint16_t interrupt_id_register = 2;
constexpr uint16_t line_control_register = 3;
constexpr uint16_t modem_control_register = 4;
constexpr uint16_t line_status_register = 5;
constexpr uint16_t modem_status_register = 6;
constexpr uint16_t scratch_register = 7;

constexpr uint8_t no_interrupt_pending = 0x01;
constexpr uint8_t interrupt_enable_bits = 0x0F;
constexpr uint8_t modem_control_bits = 0x1F;
constexpr uint8_t line_control_8n1 = 0x03;  // 8 data bits, no parity, 1 stop bit
constexpr uint16_t divisor_9600 = 12;       // of the 1.8432 MHz clock / 16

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

std::array<SerialPort, 2> serial_ports{{{0x3F8, PortDevice::com1}, {0x2F8, PortDevice::com2}}};

constexpr uint8_t line_status_idle = 0x60;  // transmit holding and shift registers empty
constexpr uint8_t line_data_ready = 0x01;
constexpr uint8_t modem_status_on = 0xB0;  // carrier detect, data set ready, clear to send
constexpr uint8_t modem_status_off = 0x00;
constexpr uint8_t divisor_latch = 0x80;  // line control bit 7

SerialPort* find(uint16_t port) {
    for (auto& p : serial_ports) {
        if (port >= p.base && port <= p.base + 7) return &p;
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
        case data_register: {
            if (dlab) return uint8_t(p->divisor);
            if (!data_ready(p)) return 0x00;
            uint8_t byte = uint8_t(p->received);
            p->received = -1;
            return byte;
        }
        case interrupt_enable_register:
            return dlab ? uint8_t(p->divisor >> 8) : p->interrupt_enable;
        case interrupt_id_register:
            return no_interrupt_pending;
        case line_control_register:
            return p->line_control;
        case modem_control_register:
            return p->modem_control;
        case line_status_register:
            return uint8_t(line_status_idle | (data_ready(p) ? line_data_ready : 0));
        case modem_status_register:
            return port_attached(p->device) ? modem_status_on : modem_status_off;
        default:
            return p->scratch;
    }
}

void serial_port_out(uint16_t port, uint8_t value) {
    SerialPort* p = find(port);
    bool dlab = p->line_control & divisor_latch;
    switch (port - p->base) {
        case data_register:
            if (dlab) {
                p->divisor = uint16_t((p->divisor & 0xFF00) | value);
            } else {
                port_sink_send(p->device, value);
            }
            break;
        case interrupt_enable_register:
            if (dlab) {
                p->divisor = uint16_t((p->divisor & 0x00FF) | (value << 8));
            } else {
                p->interrupt_enable = value & interrupt_enable_bits;
            }
            break;
        case line_control_register:
            p->line_control = value;
            break;
        case modem_control_register:
            p->modem_control = value & modem_control_bits;
            break;
        case scratch_register:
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
