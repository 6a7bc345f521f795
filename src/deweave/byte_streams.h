// Buffered binary streams over host file descriptors: the utility's input and output files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace deweave {

constexpr size_t kStreamBufferSize = 64 * 1024;

// The input file. A read error ends the input as the end of the file does.
struct InputStream {
    int fd = -1;
    size_t pos = 0;
    size_t count = 0;
    bool at_end = false;
    bool read_error = false;
    uint8_t buffer[kStreamBufferSize];
};

// The output file. A failed write is remembered and later bytes are dropped, so that the caller checks once.
struct OutputStream {
    int fd = -1;
    size_t count = 0;
    bool failed = false;
    uint8_t buffer[kStreamBufferSize];
};

void input_attach(InputStream& in, int fd);
// Loads the next block; false at the end of the input.
bool input_refill(InputStream& in);
// Closes the descriptor; false when the system reports a failure.
bool input_close(InputStream& in);

// The next byte, or -1 at the end of the input.
inline int input_byte(InputStream& in) {
    if (in.pos == in.count && !input_refill(in)) return -1;
    return in.buffer[in.pos++];
}

void output_attach(OutputStream& out, int fd);
void output_flush(OutputStream& out);
// Flushes and closes; false when anything written was lost.
bool output_close(OutputStream& out);
void output_bytes(OutputStream& out, const uint8_t* bytes, size_t n);

inline void output_byte(OutputStream& out, uint8_t byte) {
    if (out.count == kStreamBufferSize) output_flush(out);
    out.buffer[out.count++] = byte;
}

// write(2) until all n bytes are out; false on failure.
bool write_all(int fd, const uint8_t* bytes, size_t n);

}  // namespace deweave
