/*
 * Stat-based checks made before any file is opened, and the reading of the y/n answer.
 */
#include "deweave/file_checks.h"

#include <unistd.h>

#include <cerrno>

namespace deweave {

InputState check_input(const char* name) {
    struct stat info;
    if (stat(name, &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? InputState::kMissing : InputState::kUnreadable;
    if (S_ISDIR(info.st_mode) || access(name, R_OK) != 0 || (info.st_mode & 0444) == 0)
        return InputState::kUnreadable;
    return InputState::kReadable;
}

bool output_exists(const char* name, struct stat* info) { return stat(name, info) == 0; }

bool output_read_only(const char* name, const struct stat& info) {
    return access(name, W_OK) != 0 || (info.st_mode & 0222) == 0;
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool read_overwrite_answer(std::FILE* answers) {
    // The whole line is consumed so no characters are left behind; an empty line or end of input
    // gives false.
    int first = std::fgetc(answers);
    int c = first;
    while (c != '\n' && c != EOF) c = std::fgetc(answers);
    return first == 'y' || first == 'Y';
}

}  // namespace deweave
