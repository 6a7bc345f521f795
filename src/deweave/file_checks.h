// The checks on the two files before anything is written, and the overwrite question.
#pragma once

#include <sys/stat.h>

#include <cstdio>

namespace deweave {

enum class InputState { kReadable, kMissing, kUnreadable };

// Missing when no such file exists; unreadable when it cannot be read, is a directory, or has no read
// permission bit at all (the bits count even for the superuser, as DOS attributes did).
InputState check_input(const char* name);
// True when `name` exists (after following links).
bool output_exists(const char* name, struct stat* info);
// True when the existing output may not be written: no write permission, or no write bit at all.
bool output_read_only(const char* name, const struct stat& info);
// True when both names lead to one file (same device and inode), whatever their spelling.
bool same_file(const struct stat& a, const struct stat& b);
// Reads one answer line from `answers`; true only for an answer beginning with 'y' or 'Y'.
bool read_overwrite_answer(std::FILE* answers);

}  // namespace deweave
