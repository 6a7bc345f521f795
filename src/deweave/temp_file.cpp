#include "deweave/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "deweave/byte_streams.h"

namespace deweave {

namespace {

constexpr size_t kTempBufferSize = 1 << 20;

// O_EXCL with O_CREAT refuses an existing name, a symbolic link included, so a planted link is never
// followed and no file of someone else's is opened. The name is removed as soon as the file is open.
int create_exclusive() {
    int fd = open(kTempFileName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        unlink(kTempFileName);
        return fd;
    }
    if (errno != EEXIST) return -1;
    char unique[] = "DEWEAVE.XXXXXX";  // mkostemp opens with O_CREAT | O_EXCL as well
    fd = mkostemp(unique, O_CLOEXEC);
    if (fd >= 0) unlink(unique);
    return fd;
}

}  // namespace

bool temp_create(TempFile& temp) {
    temp.write_failed = false;
    temp.pending.clear();
    temp.fd = create_exclusive();
    return temp.fd >= 0;
}

void temp_write(TempFile& temp, const uint8_t* bytes, size_t n) {
    if (temp.pending.size() + n > kTempBufferSize && !temp_flush(temp)) return;
    if (n >= kTempBufferSize) {
        if (!temp.write_failed && !write_all(temp.fd, bytes, n)) temp.write_failed = true;
        return;
    }
    temp.pending.insert(temp.pending.end(), bytes, bytes + n);
}

bool temp_flush(TempFile& temp) {
    if (!temp.pending.empty() && !temp.write_failed &&
        !write_all(temp.fd, temp.pending.data(), temp.pending.size()))
        temp.write_failed = true;
    temp.pending.clear();
    return !temp.write_failed;
}

bool temp_seek(TempFile& temp, uint64_t offset) {
    return lseek(temp.fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

size_t temp_read(TempFile& temp, uint8_t* bytes, size_t n) {
    size_t got = 0;
    while (got < n) {
        ssize_t r = read(temp.fd, bytes + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    return got;
}

void temp_close(TempFile& temp) {
    if (temp.fd >= 0) close(temp.fd);
    temp.fd = -1;
    temp.pending.clear();
}

}  // namespace deweave
