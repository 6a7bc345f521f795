// The program's own state as DOS leaves it when it loads the program: what tests, fuzz
// targets and benchmarks call between runs inside one process, as pc::boot() resets each
// part of the PC model.
#pragma once

// Every subsystem's shared state at its initial value; an open input file is closed and
// the dither buffers are given back, so it comes before the machine is booted again.
void program_power_on();
