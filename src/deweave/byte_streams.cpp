/*
 * Implements the buffered descriptor streams. Input refills its block on demand and marks the end
 * when a read returns zero bytes or fails. Output collects bytes in its block and writes the block
 * out when it is full, on flush and on close, recording the first failure. Interrupted system
 * calls are retried.
 */
#include "deweave/byte_streams.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace deweave {

void input_attach(InputStream& in, int fd) {
    in.fd = fd;
    in.pos = in.count = 0;
    in.at_end = in.read_error = false;
}

bool input_refill(InputStream& in) {
    in.pos = in.count = 0;
    // Once at_end is set no further read is tried, so a stream that hit an error keeps reporting
    // the end.
    if (in.at_end) return false;
    for (;;) {
        ssize_t n = read(in.fd, in.buffer, kStreamBufferSize);
        if (n > 0) {
            in.count = static_cast<size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        // A zero read is the normal end. Only a negative result sets read_error.
        in.read_error = n < 0;
        in.at_end = true;
        return false;
    }
}

bool input_close(InputStream& in) {
    bool ok = true;
    if (in.fd >= 0) ok = close(in.fd) == 0;
    in.fd = -1;
    return ok;
}

bool write_all(int fd, const uint8_t* bytes, size_t n) {
    while (n > 0) {
        ssize_t done = write(fd, bytes, n);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A short write is continued from where it stopped.
        bytes += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}

void output_attach(OutputStream& out, int fd) {
    out.fd = fd;
    out.count = 0;
    out.failed = false;
}

void output_flush(OutputStream& out) {
    // After a failure, buffered bytes are dropped instead of written.
    if (out.count > 0 && !out.failed && !write_all(out.fd, out.buffer, out.count)) out.failed = true;
    out.count = 0;
}

bool output_close(OutputStream& out) {
    output_flush(out);
    if (out.fd >= 0 && close(out.fd) != 0) out.failed = true;
    out.fd = -1;
    return !out.failed;
}

void output_bytes(OutputStream& out, const uint8_t* bytes, size_t n) {
    while (n > 0) {
        // Flushes only when the buffer is full, so the data is copied in pieces no larger than the
        // room left.
        if (out.count == kStreamBufferSize) output_flush(out);
        size_t room = kStreamBufferSize - out.count;
        size_t part = n < room ? n : room;
        std::memcpy(out.buffer + out.count, bytes, part);
        out.count += part;
        bytes += part;
        n -= part;
    }
}

}  // namespace deweave
