// The temporary file of raw rows that one interlaced image passes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace deweave {

// The name the file is created under, in the current directory.
constexpr const char* kTempFileName = "DEWEAVE.$$$";

// Rows are read back in display order, which walks the four passes' parts of the file side by
// side; each part is read through a chunk of its own.
struct TempChunk {
    uint64_t start = 0;
    size_t size = 0;    // bytes held from start
    uint64_t used = 0;  // when it last served a read
    std::vector<uint8_t> bytes;
};

struct TempFile {
    int fd = -1;
    bool write_failed = false;
    std::vector<uint8_t> pending;  // bytes not yet written
    TempChunk chunks[4];
    uint64_t reads = 0;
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
// Reads up to n bytes from byte `offset` into `bytes`; returns how many there were, and sets
// `failed` when the system reported an error.
size_t temp_read_at(TempFile& temp, uint64_t offset, uint8_t* bytes, size_t n, bool& failed);
void temp_close(TempFile& temp);

}  // namespace deweave
