// DOS and BIOS services as the program uses them: its directory, the clock, the directory
// search, a generic interrupt call and the keyboard readers with their one-byte key codes.
#pragma once
#include <cstdint>

// The directory the program was started from, ending in '\', '/' or ':' ("C:\TOOLS\" for
// "C:\TOOLS\VIEW.EXE"); empty under DOS 2.x or when the environment holds no path.
void program_directory(char* out);

// DOS 2Ch: high word hours * 256 + minutes, low word seconds * 256 + hundredths.
uint32_t dos_time();

// Directory search: next = 0 finds the first match of pattern, otherwise the next one.
// Returns 0 on a match (full_name = the pattern's directory part and the found name, with the
// file's DOS date, time and size), else the DOS error (12h no more files) and full_name empty.
uint16_t find_file(uint16_t next, const char* pattern, char* full_name, uint16_t& date, uint16_t& time,
                   uint32_t& size);

// 1 when name exists and is a directory.
uint16_t is_directory(const char* name);

// Raises interrupt `number` with AX-DX loaded from the arguments and stores them back.
void call_interrupt(uint8_t number, uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx);

// DOS 07h (waits, no echo); an extended key comes back translated (key_codes.h).
uint8_t read_raw_key();
// DOS 0Bh.
uint16_t key_waiting();
// BIOS INT 16h 01h.
uint16_t bios_key_waiting();
// BIOS INT 16h 00h: AL when non-zero, else the translated scan code.
uint8_t bios_read_key();
