// Confinement of a fuzz target whose inputs are machine code: the code reaches the model's
// DOS, which can create, rename, delete and change the attributes of host files anywhere
// (drive C: is the host's file system). Before the first input the process takes a mount
// namespace of its own in which every file system is read-only except the fuzz folder and
// the directory $LUMORA_FUZZ_WORK (libFuzzer's corpus, artifacts and $TMPDIR go there).
// A process that cannot confine itself stops instead of running unconfined.
#include <sched.h>
#include <sys/mount.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "entries/fuzz_machine.h"

namespace {

[[noreturn]] void refuse(const char* what) {
    std::fprintf(stderr, "fuzz target: cannot confine itself (%s); it needs to run as root or with "
                         "CAP_SYS_ADMIN in a user namespace\n", what);
    std::exit(1);
}

}  // namespace

void fuzz_confine() {
    std::vector<std::string> writable{fuzz_folder()};
    if (const char* work = std::getenv("LUMORA_FUZZ_WORK"); work && *work) writable.push_back(work);
    if (unshare(CLONE_NEWNS) != 0) refuse("unshare");
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) refuse("private mounts");
    for (const std::string& dir : writable)
        if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) refuse("bind");
    std::vector<std::string> points;
    std::ifstream mounts("/proc/self/mounts");
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string device, point;
        fields >> device >> point;
        points.push_back(point);
    }
    for (const std::string& point : points) {
        bool keep = false;
        for (const std::string& dir : writable) keep = keep || point.rfind(dir, 0) == 0;
        if (keep) continue;
        // Mounts that keep their flags locked (or are gone) are left; the root must turn.
        if (mount(nullptr, point.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0 && point == "/")
            refuse("read-only root");
    }
}
