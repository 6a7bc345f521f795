// Inside the PC model: the DOS character devices behind reserved names and the
// standard handles.
#pragma once
#include <cstdint>

#include "pc/dos_names.h"

namespace pc {

// Bytes written; fewer than `count` when the port reports a time-out or error.
uint16_t device_write(Device device, const uint8_t* data, uint16_t count);
// Bytes read: CON delivers a typed line with CR LF; NUL and the printers give end of
// file; a serial port gives what arrives before its time-out (nothing, here).
uint16_t device_read(Device device, uint8_t* data, uint16_t count);
void devices_power_on();

}  // namespace pc
