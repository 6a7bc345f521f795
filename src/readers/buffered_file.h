// The one buffered input file through which every reader reads the file being shown.
// Only one file is open at a time; misuse (open twice, use while closed) ends the program.
#pragma once
#include <cstdint>

constexpr uint16_t input_buffer_size = 16000;
constexpr uint16_t closed_handle = 0xFFFF;
constexpr uint16_t seek_beyond_end = 0xFFFF;  // seek_input status (-1): past file_size

struct BufferedFile {
    uint16_t is_open = 0;
    uint16_t handle = closed_handle;  // 0: standard input (opened with an empty name)
    uint32_t file_size = 0;           // 0xFFFFFFFF for standard input
    uint8_t* buffer = nullptr;        // input_buffer_size bytes, a block of its own
    uint16_t buffer_count = 0;        // valid bytes in buffer
    uint16_t buffer_pos = 0;          // next byte to hand out
    // The caller's status variables, bound by open_input.
    uint8_t* last_byte = nullptr;
    uint16_t* io_error = nullptr;
    uint16_t* at_eof = nullptr;
};

extern BufferedFile input_file;

// The status variables the image loader binds to the input file and the readers test:
// the byte most recently served (0 at the end), the DOS error of the last failing call,
// and 1 once the data has ended (cleared by open and every successful seek).
extern uint8_t last_byte;
extern uint16_t io_error;
extern uint16_t at_eof;
// The data have ended: the end of the file or a read error.
inline bool input_ended() { return at_eof || io_error; }

void open_input(const char* name, uint16_t& eof_flag, uint16_t& error_flag, uint8_t& byte_slot);
void close_input();

// The next byte of the file, also stored in last_byte; 0 with at_eof at the end.
void next_byte();
uint8_t next_byte_from_refill();  // next_byte_value once the buffer is used up
// Inline: the readers take most bytes one at a time from the buffer.
inline uint8_t next_byte_value() {
    BufferedFile& f = input_file;
    if (f.buffer_pos >= f.buffer_count) return next_byte_from_refill();
    const uint8_t b = f.buffer[f.buffer_pos++];
    *f.last_byte = b;
    return b;
}
// Loads the next block from DOS; the GIF code reader calls it when the buffer is empty.
void refill_buffer();

void tell_input(uint32_t& position, uint16_t& status);
void seek_input(uint32_t position, uint16_t& status);
void input_size(uint32_t& size);

// The format readers: an unexpected end is reported once (while report_errors is set),
// later reads give 0. Words and longs follow image_info.big_endian.
uint8_t read_byte();
uint16_t read_word();
uint32_t read_long();
