// The host ends of the printer and serial ports (--lpt1=SINK ... --com2=SINK): a file,
// or "|command" to pipe the bytes into the user's command.
#pragma once
#include <string>

#include "host/host_options.h"

namespace host {

// Opens every sink the options name and connects it to its port. False with a
// message when one cannot be opened (the ones opened so far stay open).
bool open_port_sinks(const HostOptions& options, std::string& error);
// Flushes and closes the sinks (waits for piped commands to finish).
void close_port_sinks();

}  // namespace host
