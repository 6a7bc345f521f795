// The option language: '-' words that set the Settings record, on the command line, in
// slideshow lines and in the configuration file.
#pragma once
#include <cstdint>

// Applies one option word. error_flag is 0 on return, or 1 when the word was refused (a
// message has been written, except for a word not starting with '-'). quit_flag becomes 1 on
// -q and is otherwise left alone.
void apply_option(const char* word, uint16_t& error_flag, uint16_t& quit_flag);

// Applies the option words at the front of line (changed in place) and returns what follows
// them in rest (90 bytes). Stops at the first refused word, after a two-second pause, or at
// -q. Clears show_named_files first and sets it when file names are left behind.
void apply_option_line(char* line, char* rest, uint16_t& error_flag, uint16_t& quit_flag);
