// Video BIOS (INT 10h) services as named calls; the same as raise_interrupt(0x10, ...).
#pragma once
#include <cstdint>

namespace pc {

void bios_set_mode(uint8_t mode);                                       // 00h
void bios_set_cursor_shape(uint8_t start, uint8_t end);                 // 01h
void bios_set_cursor(uint8_t page, uint8_t row, uint8_t column);        // 02h
void bios_get_cursor(uint8_t page, uint8_t& row, uint8_t& column);      // 03h
void bios_select_page(uint8_t page);                                    // 05h
uint16_t bios_read_char_attr(uint8_t page);                             // 08h: AH attribute, AL char
void bios_write_char_attr(uint8_t ch, uint8_t attr, uint8_t page, uint16_t count);  // 09h
void bios_write_char(uint8_t ch, uint8_t colour, uint8_t page, uint16_t count);      // 0Ah
void bios_set_cga_palette(uint8_t id, uint8_t value);                   // 0Bh (BH, BL)
void bios_write_pixel(uint8_t colour, uint8_t page, uint16_t x, uint16_t y);  // 0Ch
uint8_t bios_read_pixel(uint8_t page, uint16_t x, uint16_t y);          // 0Dh
void bios_teletype(uint8_t ch, uint8_t page, uint8_t colour);           // 0Eh
void bios_get_mode(uint8_t& mode, uint8_t& columns, uint8_t& page);     // 0Fh

}  // namespace pc
