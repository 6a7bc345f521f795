// Loading the extended video driver named by video_driver_name, and closing its mode. Until
// the driver loader exists these are stand-ins that do the least that is honest.
#pragma once
#include <cstdint>

// Fails for a name, as a missing driver would: the name is cleared (an empty name unloads,
// which always succeeds).
void load_video_driver(uint16_t& error_flag);
uint16_t extended_mode_active();  // 0: no driver mode can be on
void close_extended_mode();
