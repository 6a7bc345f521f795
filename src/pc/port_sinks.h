// Host side: where the bytes sent to the printer and serial ports go.
#pragma once
#include <cstdint>
#include <functional>

namespace pc {

enum class PortDevice { lpt1, lpt2, lpt3, com1, com2 };

// Every byte the port sends (a strobed printer byte, a transmitted serial byte) reaches
// the sink. With no sink set the bytes are dropped; the port still reports itself ready.
using PortSink = std::function<void(uint8_t)>;
void set_port_sink(PortDevice device, PortSink sink);

}  // namespace pc
