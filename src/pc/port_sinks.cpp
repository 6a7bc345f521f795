#include "pc/port_sinks.h"

#include <array>

#include "pc/port_devices.h"

namespace pc {
namespace {
std::array<PortSink, 5> sinks;
}

// Sinks belong to the host and survive a reboot.
void set_port_sink(PortDevice device, PortSink sink) { sinks[size_t(device)] = std::move(sink); }

void port_sink_send(PortDevice device, uint8_t value) {
    const PortSink& sink = sinks[size_t(device)];
    if (sink) sink(value);
}

}  // namespace pc
