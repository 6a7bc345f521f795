// Slideshow scripts: lines of options and file names in the command line's syntax, ';'
// comments, '::' labels and ':g' jumps. The interpreter remembers the last line that
// showed pictures, so that the user can step back into the line before with the settings
// as they were there.
#pragma once
#include <cstdint>

// Interprets the script until the user stops it; status as the exit code table gives it
// (12 no script name, 13 the script cannot be opened, 14 an option error on a line, 15 a
// jump to a missing label; otherwise the last non-zero file list status).
void run_slideshow(const char* name, uint16_t& status);

// The next script line, comment cut and blanks trimmed, into line (90 bytes); 0 at the end.
uint16_t read_script_line(char* line);
// Searches the script from the top for the line "::label" (any case); 1 when found, the
// script then continuing after it. Otherwise writes the label and " : Label not found".
uint16_t find_label(const char* label);
// Repositions the script on the last line that showed pictures, with the settings of the
// lines before it applied again; that line then starts at its last picture.
void step_back();

extern uint16_t last_show_line;  // 0: no line has shown pictures yet
extern uint16_t start_at_last;
