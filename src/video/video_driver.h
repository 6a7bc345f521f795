// Calls into the extended video driver area. With no driver loaded every call is refused and
// the drawing operations of the driver mode do nothing.
#pragma once
#include <cstdint>

#include "pc/registers.h"

// 0 present, 1 no signature, 2 signature with a wrong specification number.
uint16_t driver_present();
// Far call to the driver's entry point with the function code in DL; only when present.
// Returns false (registers unchanged) when no driver is loaded.
bool call_video_driver(pc::Registers& r);
