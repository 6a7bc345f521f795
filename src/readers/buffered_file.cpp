// The one buffered input file. The DOS file position always sits at the end of the
// buffered bytes, so the logical read position is that position minus the bytes not yet
// handed out; seeks that land inside the buffer cost no DOS call.
#include "readers/buffered_file.h"

#include "console/console.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "readers/image_info.h"
#include "video/bios_services.h"
#include "viewer/image_mode.h"

namespace {

// A block of its own, so that the decoder tables keep their room next to the row buffer.
uint8_t input_buffer_block[input_buffer_size];

// Misuse of the input file is a programming error: say so and end the program.
[[noreturn]] void input_fatal(const char* message) {
    // Prints character by character through the teletype service, then ends the process with exit
    // code 1.
    for (const char* p = "INPUT Error: "; *p; ++p) teletype_char(uint8_t(*p));
    for (const char* p = message; *p; ++p) teletype_char(uint8_t(*p));
    pc::dos_exit(1);
}

void require_open(const char* message) {
    if (!input_file.is_open) input_fatal(message);
}

const char* const position_misuse = "Attempted to find handle on file not open";

}  // namespace

// Flag slots used until open_input points the file at the caller's variables.
uint8_t last_byte = 0;
uint16_t io_error = 0;
uint16_t at_eof = 0;

// Starts closed, with its three flag pointers aimed at the globals above.
BufferedFile input_file = {0, closed_handle, 0, input_buffer_block, 0, 0, &last_byte, &io_error, &at_eof};

// The flag pointers are redirected before anything can fail, so an open error is reported in the
// caller's variables.
void open_input(const char* name, uint16_t& eof_flag, uint16_t& error_flag, uint8_t& byte_slot) {
    BufferedFile& f = input_file;
    if (f.is_open) input_fatal("Attempted open on already open file");
    f.at_eof = &eof_flag;
    f.io_error = &error_flag;
    f.last_byte = &byte_slot;
    // An empty name reads DOS handle 0 (standard input), whose size is unknown, so the largest
    // size is used and no seek counts as beyond the end.
    if (name[0] == 0) {
        f.handle = 0;
        f.file_size = 0xFFFFFFFF;
    } else {
        uint16_t handle = closed_handle;
        uint16_t error = pc::dos_open(name, 0, handle);
        if (error != 0) {
            *f.io_error = error;
            *f.at_eof = 0;
            return;
        }
        uint32_t size = 0, start = 0;
        // The size is found by seeking to the end, then the file is moved back to its start.
        pc::dos_seek(handle, 2, 0, size);
        pc::dos_seek(handle, 0, 0, start);
        f.handle = handle;
        f.file_size = size;
    }
    // An empty buffer makes the first read refill it.
    f.buffer_count = f.buffer_pos = 0;
    f.is_open = 1;
    *f.io_error = 0;
    *f.at_eof = 0;
}

void close_input() {
    BufferedFile& f = input_file;
    if (!f.is_open) input_fatal("Attempted close on file not open");
    // Handle 0 (standard input) is never closed. A close error returns with the file still marked
    // open.
    if (f.handle != 0) {
        uint16_t error = pc::dos_close(f.handle);
        if (error != 0) {
            *f.io_error = error;
            *f.at_eof = 0;
            return;
        }
    }
    f.handle = closed_handle;
    f.is_open = 0;
    *f.io_error = 0;
    *f.at_eof = 0;
}

void refill_buffer() {
    BufferedFile& f = input_file;
    if (!f.is_open) input_fatal("Attempted read on file not open");
    uint16_t done = 0;
    // On a plain end of file, error is 0 and done is 0, so at_eof is set with io_error 0.
    uint16_t error = pc::dos_read(f.handle, f.buffer, input_buffer_size, done);
    if (error == 0 && done > 0) {
        f.buffer_count = done;
        f.buffer_pos = 0;
        return;
    }
    // A read error ends the input like the end of the file does.
    f.buffer_count = f.buffer_pos = 0;
    *f.last_byte = 0;
    *f.io_error = error;
    *f.at_eof = 1;
}

uint8_t next_byte_from_refill() {
    BufferedFile& f = input_file;
    refill_buffer();
    if (f.buffer_count == 0) {
        *f.last_byte = 0;
        *f.at_eof = 1;
        return 0;
    }
    uint8_t b = f.buffer[f.buffer_pos++];
    *f.last_byte = b;
    return b;
}

void next_byte() { next_byte_value(); }

void tell_input(uint32_t& position, uint16_t& status) {
    BufferedFile& f = input_file;
    require_open(position_misuse);
    uint32_t dos_position = 0;
    status = pc::dos_seek(f.handle, 1, 0, dos_position);
    if (status != 0) {
        position = 0;
        return;
    }
    // Example: DOS position 4096, 4096 bytes buffered, 100 handed out gives 4096 - 3996 = 100.
    position = dos_position - (f.buffer_count - f.buffer_pos);
}

void seek_input(uint32_t position, uint16_t& status) {
    BufferedFile& f = input_file;
    require_open(position_misuse);
    uint32_t dos_position = 0;
    status = pc::dos_seek(f.handle, 1, 0, dos_position);
    if (status != 0) return;
    uint32_t buffer_start = dos_position - f.buffer_count;
    // Example: DOS position 8192 with 4096 buffered gives a buffer_start of 4096, so a seek to
    // 5000 sets buffer_pos to 904 with no DOS call.
    if (position >= buffer_start && position < dos_position) {
        f.buffer_pos = uint16_t(position - buffer_start);
    } else {
        // A position equal to the file size is allowed.
        if (position > f.file_size) {
            status = seek_beyond_end;
            return;
        }
        uint32_t reached = 0;
        status = pc::dos_seek(f.handle, 0, int32_t(position), reached);
        if (status != 0) return;
        // Marks the buffer as used up, so the next read refills from the new position, and
        // tell_input still gives dos_position - 0.
        f.buffer_pos = f.buffer_count;
    }
    *f.io_error = 0;
    *f.at_eof = 0;
}

// Seeks to the end and back to where it was; any failed step leaves size at 0.
void input_size(uint32_t& size) {
    BufferedFile& f = input_file;
    require_open(position_misuse);
    uint32_t here = 0, end = 0, back = 0;
    size = 0;
    if (pc::dos_seek(f.handle, 1, 0, here) != 0) return;
    if (pc::dos_seek(f.handle, 2, 0, end) != 0) return;
    if (pc::dos_seek(f.handle, 0, int32_t(here), back) != 0) return;
    size = end;
}

uint8_t read_byte() {
    BufferedFile& f = input_file;
    // After an end or an error, every read returns 0 without touching the file; the message is
    // shown only on the read that hits it.
    if (*f.at_eof || *f.io_error) return 0;
    next_byte();
    if ((*f.at_eof || *f.io_error) && report_errors) text_mode_message("Error: Unexpected End of file\r\n");
    return *f.last_byte;
}

uint16_t read_word() {
    uint16_t b0 = read_byte();
    uint16_t b1 = read_byte();
    // Bytes 0x12, 0x34 give 0x1234 when big-endian, else 0x3412.
    if (image_info.big_endian == 1) return uint16_t(b0 << 8 | b1);
    return uint16_t(b1 << 8 | b0);
}

uint32_t read_long() {
    uint32_t w0 = read_word();
    uint32_t w1 = read_word();
    if (image_info.big_endian == 1) return w0 << 16 | w1;
    return w1 << 16 | w0;
}
