// Host side: where the bytes sent to the printer and serial ports go, and what a serial
// device sends back.
#pragma once
#include <cstdint>
#include <functional>

namespace pc {

enum class PortDevice { lpt1, lpt2, lpt3, com1, com2 };

// Every byte the port sends (a strobed printer byte, a transmitted serial byte) reaches
// the sink, which returns false when the byte could not be delivered (a full disk, a
// command that has gone). A port with no sink, or whose sink has failed, has nothing
// attached: the printer reads busy, out of paper and selected (the BIOS send times out),
// the serial device drops its modem lines (the BIOS send times out waiting for DSR).
using PortSink = std::function<bool(uint8_t)>;
void set_port_sink(PortDevice device, PortSink sink);

// A serial device talking back (XON/XOFF from a printer): called when the UART looks for
// received data; returns the next byte the device sends, or -1 when it sends nothing now.
using PortTalkBack = std::function<int()>;
void set_port_talk_back(PortDevice device, PortTalkBack talk_back);

}  // namespace pc
