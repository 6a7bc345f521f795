// All waiting is busy waiting on the DOS time of day (function 2Ch).
#include "viewer/timing.h"

#include "support/dos_services.h"

namespace {
uint8_t hundredths_now() { return uint8_t(dos_time() & 0xFF); }
}  // namespace

void delay_tenths(uint16_t n) {
    const uint32_t target = 10u * n;
    uint32_t elapsed = 0;
    uint8_t last = hundredths_now();
    while (elapsed < target) {
        const uint8_t now = hundredths_now();
        // A reading below the last one means a new second began.
        elapsed += now >= last ? uint32_t(now - last) : uint32_t(now + 100 - last);
        last = now;
    }
}

uint16_t clock_seconds() {
    const uint32_t t = dos_time();
    uint16_t hours = uint16_t(t >> 24);
    const uint16_t minutes = uint16_t((t >> 16) & 0xFF);
    const uint16_t seconds = uint16_t((t >> 8) & 0xFF);
    if (hours >= 12) hours = uint16_t(hours - 12);
    return uint16_t(hours * 3600 + minutes * 60 + seconds);
}

uint8_t wait_key_seconds(uint16_t n) {
    const uint32_t start = clock_seconds();
    uint8_t key = 0;
    uint32_t t = start;
    do {
        key = bios_key_waiting() ? bios_read_key() : 0;
        delay_tenths(1);
        t = clock_seconds();
        // The counter restarts at noon and midnight.
        if (t < start) t += 43200;
    } while (key == 0 && t < start + n);
    return key;
}
