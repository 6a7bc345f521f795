#include "video/bios_services.h"

uint16_t get_video_mode() { return 0; }
void set_video_mode(uint16_t) {}
void hercules_graphics_on(uint16_t) {}
void get_cursor(uint8_t& row, uint8_t& column) { row = column = 0; }
void set_cursor(uint8_t, uint8_t) {}
void write_char_attr(uint8_t, uint8_t, uint16_t) {}
void write_string_attr(const char*, uint8_t) {}
void recolour_cells(uint8_t, uint16_t) {}
void teletype_char(uint8_t) {}
void set_palette_registers(const uint8_t*) {}
void set_dac_256(const uint8_t*) {}
void set_dac_16(const uint8_t*) {}
void set_black_background() {}
