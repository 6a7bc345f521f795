// The run of a DOS program on the host: host options, the PC, a front end, the exit.
#pragma once

namespace host {

using ProgramEntry = int (*)(int argc, char** argv);

// Reads the host options at the front of argv, boots the PC, starts the front end, runs
// `entry` with the program's own arguments (argv[0] first), and returns its exit code
// after restoring the screen. Returns 2 for a bad host option, 124 when the key script
// is used up while the program waits for a key that nobody can type.
// `program_help` follows the host options in --help: the program's own options.
// `shipped_files` (null-terminated) are installed into the program's directory on first use.
int run_on_host(int argc, char** argv, ProgramEntry entry, const char* program_name,
                const char* program_help = nullptr, const char* const* shipped_files = nullptr);

}  // namespace host
