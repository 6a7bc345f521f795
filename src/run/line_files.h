// Buffered streams with fixed slots: the configuration file, the print file and the slideshow
// script. They behave as the DOS C library's streams: in text mode ("r", "w") a written LF
// goes out as CR LF and a Ctrl-Z ends the input; binary mode ("rb", "wb") passes bytes as
// they are. So text written to the configuration file ends its lines with "\n" alone.
#pragma once
#include <cstdint>

struct LineStream;  // one open stream

extern LineStream* config_stream;
extern LineStream* print_stream;
extern LineStream* script_stream;
extern uint16_t script_line_number;

// One line without its CR and LF, at most capacity - 1 bytes kept (the rest of a long line is
// dropped); nullptr when the file ended before any byte of the line.
char* read_line(char* buffer, uint16_t capacity, LineStream* stream);
void write_string(const char* s, LineStream* stream);

bool open_config_file(const char* name, const char* mode);  // "r" or "w"
// False when some of a written file could not be written.
bool close_config_file();
uint16_t read_config_line(char* buffer, uint16_t capacity);  // 1 when a line was read
void write_config_text(const char* s);

bool open_print_file(const char* name, const char* mode);  // "wb" for printing
// False when some of the output could not be written (disk full, a device that failed).
bool close_print_file();
void put_print_byte(uint8_t byte);
// A write of the open print file has failed; later bytes are dropped.
bool print_file_write_failed();

bool open_script_file(const char* name);
void close_script_file();
void rewind_script();

// Opens a stream on a DOS file (modes "r", "rb", "w", "wb"); nullptr when DOS refuses.
LineStream* open_line_stream(const char* name, const char* mode);
// False when a write of the stream or the close failed.
bool close_line_stream(LineStream* stream);
