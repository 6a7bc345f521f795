#include "readers/buffered_file.h"

// Placeholder bodies; the buffered reads follow.
BufferedFile input_file;
uint8_t last_byte = 0;
uint16_t io_error = 0;
uint16_t at_eof = 0;

void open_input(const char*, uint16_t&, uint16_t&, uint8_t&) {}
void close_input() {}
void next_byte() {}
uint8_t next_byte_value() { return 0; }
void refill_buffer() {}
void tell_input(uint32_t& position, uint16_t& status) { position = 0; status = 0; }
void seek_input(uint32_t, uint16_t& status) { status = 0; }
void input_size(uint32_t& size) { size = 0; }
uint8_t read_byte() { return 0; }
uint16_t read_word() { return 0; }
uint32_t read_long() { return 0; }
