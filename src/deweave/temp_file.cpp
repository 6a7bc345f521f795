#include "deweave/temp_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "deweave/byte_streams.h"

namespace deweave {

namespace {

constexpr size_t kTempBufferSize = 256 * 1024;
constexpr size_t kTempChunkSize = 64 * 1024;

// O_EXCL with O_CREAT refuses an existing name, a symbolic link included, so a planted link is never
// followed and no file of someone else's is opened. The name is removed as soon as the file is open.
// `folder` is empty for the current folder.
int create_exclusive(const std::string& folder) {
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    const std::string name = prefix + kTempFileName;
    int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        unlink(name.c_str());
        return fd;
    }
    if (errno != EEXIST) return -1;
    std::string unique = prefix + "DEWEAVE.XXXXXX";  // mkostemp opens with O_CREAT | O_EXCL as well
    fd = mkostemp(unique.data(), O_CLOEXEC);
    if (fd >= 0) unlink(unique.c_str());
    return fd;
}

}  // namespace

bool temp_create(TempFile& temp, const std::string& output_folder) {
    temp.write_failed = false;
    temp.pending.clear();
    temp.pending.reserve(kTempBufferSize);
    for (TempChunk& c : temp.chunks) c = TempChunk{};
    temp.reads = 0;
    // The current folder first; where nothing can be made there (a read-only folder), the
    // output's folder, then the system's temporary folder.
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string folders[] = {"", output_folder.empty() ? "." : output_folder,
                                   tmpdir != nullptr && *tmpdir != 0 ? tmpdir : "/tmp"};
    for (const std::string& folder : folders) {
        temp.fd = create_exclusive(folder);
        if (temp.fd >= 0) return true;
    }
    return false;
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

size_t temp_read_at(TempFile& temp, uint64_t offset, uint8_t* bytes, size_t n, bool& failed) {
    failed = false;
    // A row of no pixels reads nothing (and may come with no buffer at all).
    if (n == 0) return 0;
    TempChunk* chunk = nullptr;
    for (TempChunk& c : temp.chunks) {
        if (offset >= c.start && offset + n <= c.start + c.size) chunk = &c;
    }
    if (chunk == nullptr) {
        // The chunk unused longest is loaded from `offset` on.
        chunk = &temp.chunks[0];
        for (TempChunk& c : temp.chunks) {
            if (c.used < chunk->used) chunk = &c;
        }
        chunk->bytes.resize(std::max(kTempChunkSize, n));
        chunk->start = offset;
        chunk->size = 0;
        while (chunk->size < chunk->bytes.size()) {
            ssize_t r = pread(temp.fd, chunk->bytes.data() + chunk->size, chunk->bytes.size() - chunk->size,
                              static_cast<off_t>(offset + chunk->size));
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) failed = true;
            if (r <= 0) break;
            chunk->size += static_cast<size_t>(r);
        }
    }
    chunk->used = ++temp.reads;
    const size_t got = std::min<uint64_t>(n, chunk->start + chunk->size - offset);
    std::memcpy(bytes, chunk->bytes.data() + (offset - chunk->start), got);
    return got;
}

void temp_close(TempFile& temp) {
    if (temp.fd >= 0) close(temp.fd);
    temp.fd = -1;
    temp.pending.clear();
    for (TempChunk& c : temp.chunks) c = TempChunk{};
    temp.reads = 0;
}

}  // namespace deweave
