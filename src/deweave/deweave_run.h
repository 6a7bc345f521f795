// The utility from its arguments to its exit status.
#pragma once

#include <cstdio>

namespace deweave {

enum ExitStatus {
    kExitDone = 0,
    kExitBadCommandLine = 1,
    kExitNoInput = 2,
    kExitUnreadableInput = 3,
    kExitUserAbort = 4,
    kExitReadOnlyOutput = 5,
    kExitCannotOpenInput = 11,
    kExitCannotCreateOutput = 12,  // also when writing the output fails
    kExitConversionBase = 20,      // plus the conversion's result
};

// Runs the whole program; the overwrite answer is read from `answers`. Messages go to the standard error
// stream, the per-image notices to standard output.
int run_deweave(int argc, const char* const* argv, std::FILE* answers);

}  // namespace deweave
