// The time of day that DOS function 2Ch reports, real or virtual.
// Virtual: stands still while the program computes, moves on one hundredth at each
// reading, and jumps forward when a key read would block until the next scripted key.
// Real: a reading that would repeat the one before sleeps until the next hundredth, so
// that the program's pauses (busy waits on the clock) leave the processor idle.
#pragma once
#include <cstdint>
#include <functional>

namespace pc {

constexpr uint32_t hundredths_per_day = 24u * 60 * 60 * 100;

void clock_use_real();
void clock_use_virtual(uint32_t start_hundredths);
bool clock_is_virtual();

// Reads the time of day in hundredths since midnight (a DOS 2Ch reading).
uint32_t clock_read();
// Hundredths elapsed since boot, without counting as a reading (for the host).
uint64_t clock_elapsed();
// Virtual clock: moves it forward to `elapsed` hundredths since boot (never back).
void clock_advance_to(uint64_t elapsed);

// Real clock: called at every reading, so that the host can show the screen and gather keys
// while the program busy-waits on the clock (its pauses poll nothing else). Empty: none.
using IdleHook = std::function<void()>;
void set_idle_hook(IdleHook hook);

}  // namespace pc
