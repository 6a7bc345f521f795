// Waiting on the DOS clock (function 2Ch). Everything is busy waiting: the program
// installs no timer handler.
#pragma once
#include <cstdint>

void delay_tenths(uint16_t n);
// Seconds since midnight or noon, 0..43199.
uint16_t clock_seconds();
// Waits for a key at most n seconds; the translated key code, 0 when none came.
uint8_t wait_key_seconds(uint16_t n);
