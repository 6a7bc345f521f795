// Files shipped with a program (the extended video drivers) reach the program's directory
// the first time it runs without them.
#pragma once

namespace host {

// For each name of the null-terminated list that the program's directory lacks (in any
// letter case), copies the file from beside the running executable or, failing that, from
// the installed data directory. Nothing is reported: a driver that stays missing is
// reported by the program when it is asked for.
void install_shipped_files(const char* const* names);

}  // namespace host
