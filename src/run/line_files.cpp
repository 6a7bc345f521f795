/*
 * Buffered DOS file streams drawn from a pool of four fixed slots, with three global streams built
 * on them for the configuration file, the print output and the slideshow script. open_line_stream
 * claims a free slot and opens or creates the file. get_byte refills the 512-byte buffer from DOS
 * as reading needs it, and put_byte flushes the buffer when writing fills it. close_line_stream
 * flushes pending output before closing and reports any write failure seen along the way. Each
 * wrapper closes its previous stream before opening a new one, so each global holds at most one
 * slot.
 */
#include "run/line_files.h"

#include "pc/dos.h"

// One pool slot. Reading keeps unread data in buffer[position..count); writing uses only count.
struct LineStream {
    bool in_use = false;
    bool writing = false;
    bool text_mode = false;
    bool ended = false;         // the input met its end (or a Ctrl-Z in text mode)
    bool write_failed = false;  // DOS took fewer bytes than written (disk full, device error)
    uint16_t handle = 0;
    uint16_t count = 0;  // bytes in buffer (reading) or waiting to go out (writing)
    uint16_t position = 0;
    uint8_t buffer[512] = {};
};

LineStream* config_stream = nullptr;
LineStream* print_stream = nullptr;
LineStream* script_stream = nullptr;
uint16_t script_line_number = 0;

namespace {

constexpr uint8_t end_of_text = 0x1A;  // Ctrl-Z
constexpr int stream_pool_size = 4;
LineStream stream_pool[stream_pool_size];

void flush(LineStream* stream) {
    if (stream->count == 0) return;
    uint16_t done = 0;
    if (pc::dos_write(stream->handle, stream->buffer, stream->count, done) != 0 || done != stream->count)
        stream->write_failed = true;
    // The buffer is emptied even after a failed or short write, so those bytes are dropped, not
    // retried.
    stream->count = 0;
}

void put_byte(LineStream* stream, uint8_t byte) {
    if (stream->write_failed) return;  // the rest of a failed output is not tried again
    // A full buffer is written before the byte is stored, so the 513th byte sends the first 512.
    if (stream->count == sizeof stream->buffer) flush(stream);
    stream->buffer[stream->count++] = byte;
}

// The next byte, or -1 at the end of the input.
int get_byte(LineStream* stream) {
    if (stream->ended) return -1;
    if (stream->position == stream->count) {
        uint16_t done = 0;
        if (pc::dos_read(stream->handle, stream->buffer, sizeof stream->buffer, done) != 0 || done == 0) {
            stream->ended = true;
            return -1;
        }
        stream->count = done;
        stream->position = 0;
    }
    uint8_t byte = stream->buffer[stream->position++];
    // In text mode a Ctrl-Z ends the input where it stands; bytes after it in the file are never
    // returned.
    if (stream->text_mode && byte == end_of_text) {
        stream->ended = true;
        return -1;
    }
    return byte;
}

bool mode_is(const char* mode, char first) { return mode[0] == first; }

bool mode_is_binary(const char* mode) {
    for (; *mode != 0; ++mode)
        if (*mode == 'b') return true;
    return false;
}

}  // namespace

LineStream* open_line_stream(const char* name, const char* mode) {
    LineStream* stream = nullptr;
    for (LineStream& slot : stream_pool)
        if (!slot.in_use) {
            stream = &slot;
            break;
        }
    if (stream == nullptr) return nullptr;
    uint16_t handle = 0;
    // Only the first letter decides the direction: "w" and "wb" write, and anything else reads.
    bool writing = mode_is(mode, 'w');
    uint16_t status = writing ? pc::dos_create(name, 0, handle) : pc::dos_open(name, 0, handle);
    // On failure the slot stays free, because in_use is set only below.
    if (status != 0) return nullptr;
    *stream = LineStream{};
    stream->in_use = true;
    stream->writing = writing;
    stream->text_mode = !mode_is_binary(mode);
    stream->handle = handle;
    return stream;
}

bool close_line_stream(LineStream* stream) {
    // A null or closed stream counts as closed without error, so callers need not check first.
    if (stream == nullptr || !stream->in_use) return true;
    if (stream->writing) flush(stream);
    bool closed = pc::dos_close(stream->handle) == 0;
    stream->in_use = false;
    return closed && !stream->write_failed;
}

char* read_line(char* buffer, uint16_t capacity, LineStream* stream) {
    uint16_t stored = 0;
    bool any = false;
    for (;;) {
        int byte = get_byte(stream);
        if (byte < 0) break;
        any = true;
        // Every CR is dropped, not only one before LF. With capacity 4, "abcdef\r\n" gives "abc",
        // and the rest up to the LF is consumed, so the next call starts on the following line.
        if (byte == '\r') continue;
        if (byte == '\n') break;
        if (stored + 1 < capacity) buffer[stored++] = char(byte);  // the rest of a long line is dropped
    }
    if (capacity > 0) buffer[stored] = 0;
    // A last line without LF is still returned, and an empty line counts as a line because its LF
    // set any.
    return any ? buffer : nullptr;
}

void write_string(const char* s, LineStream* stream) {
    for (; *s != 0; ++s) {
        if (stream->text_mode && *s == '\n') put_byte(stream, '\r');
        put_byte(stream, uint8_t(*s));
    }
}

bool open_config_file(const char* name, const char* mode) {
    close_config_file();
    config_stream = open_line_stream(name, mode);
    return config_stream != nullptr;
}

bool close_config_file() {
    bool written = close_line_stream(config_stream);
    config_stream = nullptr;
    return written;
}

uint16_t read_config_line(char* buffer, uint16_t capacity) {
    if (config_stream == nullptr) return 0;
    return read_line(buffer, capacity, config_stream) != nullptr ? 1 : 0;
}

void write_config_text(const char* s) {
    if (config_stream != nullptr) write_string(s, config_stream);
}

bool open_print_file(const char* name, const char* mode) {
    close_print_file();
    print_stream = open_line_stream(name, mode);
    return print_stream != nullptr;
}

bool close_print_file() {
    bool written = close_line_stream(print_stream);
    print_stream = nullptr;
    return written;
}

bool print_file_write_failed() { return print_stream != nullptr && print_stream->write_failed; }

void put_print_byte(uint8_t byte) {
    if (print_stream == nullptr) return;
    if (print_stream->text_mode && byte == '\n') put_byte(print_stream, '\r');
    put_byte(print_stream, byte);
}

bool open_script_file(const char* name) {
    close_script_file();
    // The script is always opened in text mode, so a Ctrl-Z ends it.
    script_stream = open_line_stream(name, "r");
    script_line_number = 0;
    return script_stream != nullptr;
}

void close_script_file() {
    close_line_stream(script_stream);
    script_stream = nullptr;
}

void rewind_script() {
    script_line_number = 0;
    if (script_stream == nullptr) return;
    uint32_t position = 0;
    pc::dos_seek(script_stream->handle, 0, 0, position);
    // The buffer and the end flag are discarded, so the next read refills from offset 0.
    script_stream->count = 0;
    script_stream->position = 0;
    script_stream->ended = false;
}
