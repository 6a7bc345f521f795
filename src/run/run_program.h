// The run flow of lumora: start-up, configuration, options, then the browser, a file list or
// a slideshow; the result is the process exit status.
#pragma once
#include <cstdint>

extern char file_specification[90];  // what the command line leaves after its options
extern uint16_t exit_code;

uint16_t run_program(const char* command_line);

// Writes stored title message `code` (1 or 3) at the cursor in `attribute`.
void print_stored_message(uint8_t code, uint8_t attribute);
