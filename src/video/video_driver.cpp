#include "video/video_driver.h"

#include <cstring>

namespace {

// The driver area: 4096 bytes that a loaded driver file overwrites. Until then it holds
// IRET instructions, so a call into it returns at once.
constexpr int driver_area_size = 4096;
constexpr int signature_offset = 8;
constexpr int spec_number_offset = 16;
constexpr uint8_t driver_spec_number = 4;

uint8_t* driver_area() {
    static uint8_t area[driver_area_size] = {};
    static bool filled = false;
    if (!filled) {
        std::memset(area, 0xCF, sizeof area);
        filled = true;
    }
    return area;
}

}  // namespace

uint16_t driver_present() {
    const uint8_t* area = driver_area();
    if (std::memcmp(area + signature_offset, "TARNQUIL", 8) != 0) return 1;
    return area[spec_number_offset] == driver_spec_number ? 0 : 2;
}

bool call_video_driver(pc::Registers&) {
    // No driver can be loaded yet, so there is nothing to run.
    return driver_present() == 0 && false;
}
