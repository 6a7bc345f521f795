// Inside the PC model: DOS names. A name component in its 11-byte blank-padded form
// (8 name + 3 extension, upper case), wildcard matching on that form, the short names
// that host directory entries show to DOS, and the reserved device names.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

using NameForm = std::array<char, 11>;

// Parses one path component as DOS does: upper-cases it, cuts the name at 8 and the
// extension at 3 characters, turns `*` into `?` to the end of its field. False for
// characters DOS refuses in names, for a second dot, or for wildcards when not allowed.
bool parse_name_component(std::string_view component, bool allow_wildcards, NameForm& form);
// "NAME.EXT", or "NAME" without an extension.
std::string name_form_text(const NameForm& form);
// Each of the 11 positions equal, or `?` in the pattern (which also matches a blank).
bool name_form_matches(const NameForm& pattern, const NameForm& name);

// One entry of a host directory with the name DOS sees for it.
struct ShortName {
    std::string host_name;
    NameForm form;
};
// The entries of a host directory (without "." and "..") in host byte order, each with
// its DOS name: the host name itself, upper-cased, when it is a valid 8.3 name, else an
// alias NAME~N.EXT. Aliases are given in that order, each taking the lowest N free in the
// directory, so they stay the same from run to run while the directory is unchanged.
std::vector<ShortName> host_short_names(const std::string& host_directory);
// The host name in the directory whose DOS name has this form (as host_short_names gives
// them, without making every alias of a crowded directory); empty when none.
std::string host_entry_with_form(const std::string& host_directory, const NameForm& form);
// The DOS name ("NAME.EXT") host_short_names gives the entry host_name of the directory,
// found without making the aliases of entries that cannot compete with it; empty when the
// directory has no such entry.
std::string host_entry_dos_name(const std::string& host_directory, const std::string& host_name);

// The reserved device behind a name (any letter case, any directory, extension and a
// trailing colon ignored), or Device::none.
enum class Device { none, con, nul, prn, lpt1, lpt2, lpt3, aux, com1, com2, com3, com4, clock };
Device device_of_name(std::string_view last_component);
const char* device_name(Device device);

}  // namespace pc
