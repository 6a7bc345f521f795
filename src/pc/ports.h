// I/O ports: the video adapters' registers (3B0h-3DFh), the printer and serial ports.
#pragma once
#include <cstdint>

namespace pc {

uint8_t port_in(uint16_t port);
void port_out(uint16_t port, uint8_t value);
// OUT DX,AX: the low byte to `port`, the high byte to `port + 1` (index/data pairs).
void port_out_word(uint16_t port, uint16_t value);

}  // namespace pc
