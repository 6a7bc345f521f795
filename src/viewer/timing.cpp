#include "viewer/timing.h"

void delay_tenths(uint16_t) {}
uint16_t clock_seconds() { return 0; }
uint8_t wait_key_seconds(uint16_t) { return 0; }
