// The time of day. Real: the host's local time. Virtual: a counter of hundredths since
// boot that only moves when read (one hundredth per reading) or when the host moves it
// on to the next scripted key, so scripted runs repeat exactly and never sleep.
#include "pc/clock.h"

#include <chrono>
#include <ctime>
#include <thread>
#include <utility>

#include "pc/power_on.h"

namespace pc {
namespace {

using steady = std::chrono::steady_clock;

bool is_virtual = true;
uint32_t virtual_start = 0;
uint64_t virtual_elapsed = 0;
steady::time_point real_boot;
steady::time_point last_idle_poll;
uint32_t last_reading = hundredths_per_day;  // none yet
IdleHook idle_hook;

uint32_t time_of_day_at(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto hundredths = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
    return uint32_t((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100 + hundredths);
}

uint32_t host_time_of_day() { return time_of_day_at(std::chrono::system_clock::now()); }

// A reading equal to the one before means the program is waiting for the clock to move
// (its pauses read nothing else): it sleeps until the next hundredth begins, so a pause
// costs no processor time, while a program at work, which reads the clock seldom, never
// sleeps.
uint32_t next_real_reading() {
    using namespace std::chrono;
    auto now = system_clock::now();
    uint32_t reading = time_of_day_at(now);
    for (int tries = 0; reading == last_reading && tries < 3; ++tries) {
        auto into = duration_cast<microseconds>(now.time_since_epoch()) % microseconds(10000);
        std::this_thread::sleep_for(microseconds(10000) - into);
        now = system_clock::now();
        reading = time_of_day_at(now);
    }
    last_reading = reading;
    return reading;
}

}  // namespace

void clock_use_real() {
    is_virtual = false;
    real_boot = steady::now();
    last_idle_poll = steady::time_point{};
    last_reading = hundredths_per_day;
}

void clock_use_virtual(uint32_t start_hundredths) {
    is_virtual = true;
    virtual_start = start_hundredths % hundredths_per_day;
    virtual_elapsed = 0;
}

bool clock_is_virtual() { return is_virtual; }

uint32_t clock_peek() {
    if (!is_virtual) return host_time_of_day();
    return uint32_t((virtual_start + virtual_elapsed) % hundredths_per_day);
}

uint32_t clock_read() {
    if (is_virtual) return uint32_t((virtual_start + virtual_elapsed++) % hundredths_per_day);
    uint32_t now = next_real_reading();
    if (idle_hook) idle_hook();
    return now;
}

uint64_t clock_elapsed() {
    if (is_virtual) return virtual_elapsed;
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(steady::now() - real_boot).count() /
                    10);
}

void clock_advance_to(uint64_t elapsed) {
    if (is_virtual && elapsed > virtual_elapsed) virtual_elapsed = elapsed;
}

void idle_poll() {
    if (is_virtual) return;
    // A wait for a key that comes back within a millisecond would spin.
    auto now = steady::now();
    if (now - last_idle_poll < std::chrono::milliseconds(1)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        now = steady::now();
    }
    last_idle_poll = now;
    if (idle_hook) idle_hook();
}

void set_idle_hook(IdleHook hook) { idle_hook = std::move(hook); }

void clock_power_on(const MachineConfig& config) {
    if (config.virtual_clock) {
        clock_use_virtual(config.clock_start_hundredths);
    } else {
        clock_use_real();
    }
}

}  // namespace pc
