// Calls into parts of lumora that are not written yet. Each stand-in does the least that is
// honest (nothing, or a plain refusal) and goes away when the real routine arrives; callers
// include this header until then.
#pragma once
#include <cstdint>

// Configuration file: not read yet (as if "LUMORX.CFG" did not exist).
void read_config_file();
// Programmable keys: every definition is refused with ": invalid key\r\n" for now.
const char* define_programmable_key(const char* text);

// Extended video drivers.
void load_video_driver(uint16_t& error_flag);  // fails for a name: no driver can be loaded yet
uint16_t extended_mode_active();               // 0: no driver mode can be on
void close_extended_mode();
