#include "deweave/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "deweave/byte_streams.h"

namespace deweave {

namespace {

// A new file named from `pattern` (ending in XXXXXX), never one that was there.
int create_unique(std::string& pattern) { return mkostemp(pattern.data(), O_CLOEXEC); }

mode_t new_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Copies the whole of `from` into `to`, which is emptied first.
bool copy_into(const std::string& from, const std::string& to) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    int out = open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out < 0) {
        int saved = errno;
        close(in);
        errno = saved;
        return false;
    }
    uint8_t buffer[kStreamBufferSize];
    bool ok = true;
    for (;;) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!write_all(out, buffer, static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    int saved = errno;
    close(in);
    if (close(out) != 0) ok = false;
    errno = saved;
    return ok;
}

}  // namespace

std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool output_begin(OutputTarget& target, const char* name, const struct stat* existing) {
    target = OutputTarget{};
    target.existed = existing != nullptr;
    target.path = name;
    if (target.existed && !S_ISREG(existing->st_mode)) {
        // A device or a pipe holds nothing to lose: written directly.
        target.fd = open(name, O_WRONLY | O_TRUNC | O_CLOEXEC);
        return target.fd >= 0;
    }
    if (target.existed) {
        // Through a symbolic link the file it leads to is replaced, and the link stays.
        struct stat link_info;
        char resolved[PATH_MAX];
        if (lstat(name, &link_info) == 0 && S_ISLNK(link_info.st_mode) && realpath(name, resolved) != nullptr)
            target.path = resolved;
        // Other names of the same file keep seeing it: the new contents are copied in at the end.
        target.copy_back = existing->st_nlink > 1;
    }
    target.work = target.path + ".XXXXXX";
    target.fd = create_unique(target.work);
    if (target.fd < 0 && target.existed) {
        // A folder that takes no new file, around an output that may be written: the new contents are
        // made in the system's temporary folder and copied in at the end.
        const char* tmpdir = std::getenv("TMPDIR");
        target.work = std::string(tmpdir != nullptr && *tmpdir != 0 ? tmpdir : "/tmp") + "/deweave.XXXXXX";
        target.copy_back = true;
        target.fd = create_unique(target.work);
    }
    if (target.fd < 0) {
        target.work.clear();
        return false;
    }
    fchmod(target.fd, target.existed ? existing->st_mode & 07777 : new_file_mode());
    return true;
}

bool output_commit(OutputTarget& target) {
    if (target.work.empty()) return true;
    bool ok = target.copy_back ? copy_into(target.work, target.path)
                               : rename(target.work.c_str(), target.path.c_str()) == 0;
    int saved = errno;
    if (target.copy_back || !ok) unlink(target.work.c_str());
    target.work.clear();
    errno = saved;
    return ok;
}

void output_keep_partial(OutputTarget& target, std::string& partial) {
    partial.clear();
    if (target.work.empty()) return;
    if (!target.existed) {
        if (rename(target.work.c_str(), target.path.c_str()) != 0) unlink(target.work.c_str());
        target.work.clear();
        return;
    }
    // link() refuses a name that is taken, so nothing of the user's is replaced.
    const std::string name = target.path + ".partial";
    if (link(target.work.c_str(), name.c_str()) == 0) partial = name;
    unlink(target.work.c_str());
    target.work.clear();
}

void output_discard(OutputTarget& target) {
    if (!target.work.empty()) unlink(target.work.c_str());
    target.work.clear();
}

}  // namespace deweave
