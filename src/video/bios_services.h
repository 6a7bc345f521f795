// Video BIOS services for text output, the cursor, palettes and mode switching (INT 10h,
// display page 0), used by the console, the colour mapping and the viewer.
#pragma once
#include <cstdint>

uint16_t get_video_mode();                 // function 0Fh; high byte 0
void set_video_mode(uint16_t mode_number);  // function 00h
// After set_video_mode(7): turns a Hercules card into its 720 x 348 graphics page.
void hercules_graphics_on(uint16_t page_flag);

void get_cursor(uint8_t& row, uint8_t& column);
void set_cursor(uint8_t row, uint8_t column);
// BEL, BS, LF and CR go `count` times through teletype; any other character is written
// `count` times at the cursor, which then moves `count` columns right.
void write_char_attr(uint8_t character, uint8_t attribute, uint16_t count);
void write_string_attr(const char* text, uint8_t attribute);
// Gives `count` cells from the cursor the attribute, keeping their characters.
void recolour_cells(uint8_t attribute, uint16_t count);
void teletype_char(uint8_t character);

// Palette registers 0..15 from a 16-byte table.
void set_palette_registers(const uint8_t* table);
// DAC registers 0..255 from 768 bytes (red, green, blue, each 0..63).
void set_dac_256(const uint8_t* table);
// Identity palette registers, DAC page 0 of 16, then DAC registers 0..15 from 48 bytes.
void set_dac_16(const uint8_t* table);
// CGA background and border black.
void set_black_background();
