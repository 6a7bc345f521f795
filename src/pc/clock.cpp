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
IdleHook idle_hook;

uint32_t host_time_of_day() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    auto hundredths = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
    return uint32_t((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100 + hundredths);
}

}  // namespace

void clock_use_real() {
    is_virtual = false;
    real_boot = steady::now();
    last_idle_poll = steady::time_point{};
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
    uint32_t now = clock_peek();
    if (is_virtual) {
        ++virtual_elapsed;
    } else {
        idle_poll();
    }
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
    // A poll that comes within a millisecond of the previous one is a busy wait.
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
