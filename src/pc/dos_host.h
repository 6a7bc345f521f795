// Host side of the DOS drive, for the front end and tests; the program never sees host
// paths.
#pragma once
#include <string>

namespace pc {

// The host path that a DOS name stands for: the existing entry it names, or the path a
// file created under that name would get. Empty for devices and bad names.
std::string dos_host_path(const char* dos_name);

// The DOS name for a host path (for names given on the host's command line): each
// component as DOS sees it in its directory (short aliases for long names), relative
// paths kept relative, absolute ones on drive C: (or below the program's directory).
// Components that do not exist are passed through upper-cased.
std::string dos_name_for_host_path(const std::string& host_path);

// The host path of the file the program last opened for reading, leaving out its own
// directory (settings, drivers); empty when none. The window names it in its title.
std::string dos_last_opened_file();

// The per-user program directory: $LUMORA_HOME, else $XDG_CONFIG_HOME/lumora, else
// ~/.config/lumora. Not created here; the DOS drive creates it on first use.
std::string default_program_directory();

}  // namespace pc
