// Inside the PC model: how DOS path names reach the host file system.
//
// Drive C: is the host file system: "C:\X\Y" and "\X\Y" start at the host root "/",
// relative names at the host's current directory. The directory of the program's DOS
// path (by default C:\LUMORA\) is the host's program directory instead: any absolute
// name below it, on its drive, resolves there. A program path on another drive letter
// (say L:\LUMORA.EXE) makes that whole drive the program directory.
#pragma once
#include <cstdint>
#include <string>

#include "pc/dos_names.h"

namespace pc {

struct ResolvedName {
    uint16_t error = 0;  // 0, or a DOS error for the directory part or the name
    Device device = Device::none;
    std::string directory;    // the host directory holding the last component
    bool drive_root = false;  // the directory is the root of a DOS drive
    std::string last;         // the last component as the program wrote it
    NameForm form{};          // its 11-byte form (valid when name_valid)
    bool name_valid = false;
    std::string host_path;  // the existing host entry it names; empty when none
};

// Resolves a DOS name. The directory part must exist (else error 03h). Wildcards are
// kept in `form` only when `wildcards` is set; otherwise a name with them is invalid.
ResolvedName resolve_dos_name(const char* dos_name, bool wildcards);

// The host directory behind the program's DOS directory, created on first use.
const std::string& program_host_directory();
void dos_drive_power_on(const std::string& program_path, const std::string& host_directory);

// The host name a new file gets: the program's own spelling (letter case kept), with
// the name cut at 8 and the extension at 3 characters, as DOS would store it.
std::string new_host_name(const std::string& last_component);

std::string host_join(const std::string& directory, const std::string& name);

}  // namespace pc
