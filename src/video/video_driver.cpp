// The extended video driver area as the drawing module and the mode table see it. The area
// holds IRET instructions until a driver file is loaded into it, so a stray call returns at
// once; no loader exists yet, so every call here is refused.
#include "video/video_driver.h"

#include <cstring>

namespace {

constexpr int driver_area_size = 4096;
constexpr int signature_offset = 8;
constexpr int spec_number_offset = 16;
constexpr uint8_t driver_spec_number = 4;

const uint8_t* driver_area() {
    static uint8_t area[driver_area_size];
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

bool driver_first_mode(DriverMode& mode) {
    mode = DriverMode{};
    return false;
}

bool driver_next_mode(DriverMode& mode) {
    mode = DriverMode{};
    return false;
}

bool driver_set_mode(uint16_t) { return false; }

bool driver_leave_mode(uint16_t) { return false; }

bool driver_set_palette(const uint8_t*) { return false; }

bool driver_write_row(uint16_t, uint16_t, uint16_t, const uint8_t*) { return false; }

bool driver_read_row(uint16_t, uint16_t, uint16_t, uint8_t*, uint16_t& answer) {
    answer = 1;
    return false;
}

bool driver_scroll(uint8_t, uint16_t, uint16_t& answer) {
    answer = 1;
    return false;
}
