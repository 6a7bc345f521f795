// Where the converted file is written: a new file beside the old output, put in its place only when the
// conversion succeeded, so that a failed conversion never costs the user the file that was there.
#pragma once

#include <sys/stat.h>

#include <string>

namespace deweave {

struct OutputTarget {
    std::string path;        // the file to replace: the output, or what its symbolic link leads to
    std::string work;        // the new file being written; empty when writing `path` itself (a device)
    bool existed = false;    // an output was there before
    bool copy_back = false;  // the new file is copied into `path` (hard links, a folder closed to new files)
    int fd = -1;             // open for writing; the caller's stream owns it
};

// The folder part of a path ("." for a bare name).
std::string folder_of(const std::string& path);
// Opens the file to write into. `existing` is the output's state when it exists, else null. False, with
// errno set, when nothing can be made.
bool output_begin(OutputTarget& target, const char* name, const struct stat* existing);
// The conversion succeeded and the stream is closed: the new file takes the output's place. False, with
// errno set, when it could not (the output then keeps what it held).
bool output_commit(OutputTarget& target);
// The conversion failed and the stream is closed. With no output before, the partial result becomes the
// output. Otherwise the output keeps what it held and the partial result goes to `partial` beside it
// (left empty when that name is taken or cannot be made, and the partial result is dropped).
void output_keep_partial(OutputTarget& target, std::string& partial);
// Drops the new file (writing it failed).
void output_discard(OutputTarget& target);

}  // namespace deweave
