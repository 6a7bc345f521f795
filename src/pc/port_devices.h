// Inside the PC model: the printer and serial chips behind their I/O ports.
#pragma once
#include <cstdint>

#include "pc/port_sinks.h"

namespace pc {

// Printer adapters at 378h, 278h and 3BCh: data (base), status (base+1), control (base+2).
bool parallel_port(uint16_t port);
uint8_t parallel_port_in(uint16_t port);
void parallel_port_out(uint16_t port, uint8_t value);

// 8250-style UARTs at 3F8h (COM1) and 2F8h (COM2), eight registers each.
bool serial_port(uint16_t port);
uint8_t serial_port_in(uint16_t port);
void serial_port_out(uint16_t port, uint8_t value);

void parallel_ports_power_on();
void serial_ports_power_on();

// Hands one byte to the device's sink (dropped when nothing is attached).
void port_sink_send(PortDevice device, uint8_t value);
// A device is attached: it has a sink that has not failed.
bool port_attached(PortDevice device);
// The next byte a serial device sends back, or -1.
int port_talk_back(PortDevice device);

}  // namespace pc
