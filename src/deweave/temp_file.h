// The temporary file of raw rows that one interlaced image passes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace deweave {

// The name the file is created under, in the current directory.
constexpr const char* kTempFileName = "DEWEAVE.$$$";

struct TempFile {
    int fd = -1;
    bool write_failed = false;
    std::vector<uint8_t> pending;  // bytes not yet written
};

// Creates the file in the current folder, or, when nothing can be made there, in `output_folder` (empty:
// the current one) or the system's temporary folder ($TMPDIR, else /tmp); false when none will take it. It
// never opens an existing file: when a file (or a link) of that name is already there, a fresh unique
// "DEWEAVE.xxxxxx" is made instead. The name is removed again at once, so that nothing is left behind
// whatever happens next; the open descriptor keeps the data.
bool temp_create(TempFile& temp, const std::string& output_folder);
void temp_write(TempFile& temp, const uint8_t* bytes, size_t n);
// Writes out what is pending; false when any write failed.
bool temp_flush(TempFile& temp);
// Moves to byte offset; false when the seek fails.
bool temp_seek(TempFile& temp, uint64_t offset);
// Reads up to n bytes from the current position; returns how many there were.
size_t temp_read(TempFile& temp, uint8_t* bytes, size_t n);
void temp_close(TempFile& temp);

}  // namespace deweave
