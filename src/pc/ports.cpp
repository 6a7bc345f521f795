// I/O port dispatch: the printer adapters, the serial chips and the display adapter.
#include "pc/ports.h"

#include "pc/port_devices.h"
#include "pc/power_on.h"
#include "pc/video_adapter.h"

namespace pc {

uint8_t port_in(uint16_t port) {
    // 3BCh-3BEh is the printer port on MDA and Hercules cards, inside the video range.
    if (parallel_port(port)) return parallel_port_in(port);
    if (serial_port(port)) return serial_port_in(port);
    if (port >= video_ports_first && port <= video_ports_last) return video_port_in(port);
    return 0xFF;  // nothing answers: the bus floats high
}

void port_out(uint16_t port, uint8_t value) {
    if (parallel_port(port)) return parallel_port_out(port, value);
    if (serial_port(port)) return serial_port_out(port, value);
    if (port >= video_ports_first && port <= video_ports_last) video_port_out(port, value);
}

void port_out_word(uint16_t port, uint16_t value) {
    port_out(port, uint8_t(value));
    port_out(uint16_t(port + 1), uint8_t(value >> 8));
}

void ports_power_on() {
    parallel_ports_power_on();
    serial_ports_power_on();
}

}  // namespace pc
