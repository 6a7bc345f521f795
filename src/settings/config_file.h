// The configuration file "LUMORX.CFG" in the program's directory: one option word a line,
// read once at start-up and rewritten whole by the setup menu's save.
#pragma once

// Applies every line; a line that is refused is reported ("Error in Config File: ") and
// reading goes on. No file is not an error.
void read_config_file();
// Writes the record in the option table's order. The new file is written beside the old one
// and renamed over it only when complete, so a failed save leaves the old file whole.
void save_config_file();
