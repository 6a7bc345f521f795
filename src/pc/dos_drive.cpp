/*
 * Resolves DOS path names on the emulated drives to host paths, and maps host paths back to DOS
 * names. dos_drive_power_on fills the shared program state: the drive letter, the upper-case
 * components of the program's DOS directory and the host directory that stands in for it.
 * resolve_dos_name then walks each directory component from the host root, the host current
 * directory or that program directory, keeping a trail of steps so that ".." retraces the DOS
 * path. dos_host_path and dos_name_for_host_path build on that state in the two directions, so
 * dos_drive_power_on has to have set it first.
 */
#include "pc/dos_drive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "pc/dos_host.h"

namespace pc {
namespace {

// Stays 'C' unless the program path names another letter; then every name on that letter resolves
// inside the program's host directory.
char program_drive = 'C';
// Directories between the root and the program file, e.g. "C:\LUMORA\LUMORA.EXE" gives {"LUMORA"};
// left empty when the program lives on another drive.
std::vector<std::string> program_directory_components;  // upper case
std::string program_directory_host;
// Cleared at power on so that the directory is created lazily on its next use.
bool program_directory_ready = false;

// Splits on backslashes and keeps empty parts: "A\\B" gives {"A", "", "B"}, and "A\" gives {"A",
// ""}; the loop runs while start <= size so that the final part is pushed even when it is empty.
std::vector<std::string> split_components(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string upper_text(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// "/a/b" gives "/a", "/a" gives "/" (the slash at index 0), and a path without a slash also gives
// "/".
std::string host_parent(const std::string& directory) {
    if (directory == "/") return directory;
    size_t slash = directory.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? "/" : directory.substr(0, slash);
}

// stat follows symbolic links, so a link to a directory counts as a directory.
bool is_host_directory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string current_host_directory() {
    std::error_code error;
    std::filesystem::path cwd = std::filesystem::current_path(error);
    // Falls back to the host root when the current directory cannot be read.
    return error ? std::string("/") : cwd.string();
}

// The host entry in `directory` whose DOS name has this form; empty when none.
std::string find_entry(const std::string& directory, const NameForm& form) {
    std::string name = host_entry_with_form(directory, form);
    // An empty result is passed through unchanged, so callers test for empty rather than for
    // existence.
    return name.empty() ? name : host_join(directory, name);
}

// Walks `path` (host components separated by '/') from `directory`, appending each
// component's DOS name to `dos`.
std::string dos_name_for_relative(std::string directory, std::string dos, const std::string& path) {
    // Empty parts from doubled or leading slashes are skipped. "." and ".." are copied literally
    // and only move the tracked directory, so each later lookup happens in the right host
    // directory.
    size_t start = 0;
    bool first = true;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        // A separator goes only between components, never after a prefix that already ends in a
        // backslash such as "C:\".
        if (!first && !dos.empty() && dos.back() != '\\') dos += '\\';
        first = false;
        if (part == "." || part == "..") {
            dos += part;
            directory = part == "." ? directory : host_parent(directory);
            continue;
        }
        const std::string found = host_entry_dos_name(directory, part);
        // Used when the host entry has no DOS name of its own, for example when it does not exist.
        dos += found.empty() ? upper_text(part) : found;
        directory = host_join(directory, part);
    }
    return dos;
}

}  // namespace

std::string host_join(const std::string& directory, const std::string& name) {
    // Avoids writing "//name" for entries in the root.
    return directory == "/" ? "/" + name : directory + "/" + name;
}

std::string default_program_directory() {
    // LUMORA_HOME comes first, then XDG_CONFIG_HOME/lumora, then HOME/.config/lumora, and finally
    // the current directory; environment values that are set but empty are skipped.
    if (const char* home = std::getenv("LUMORA_HOME"); home && *home) return home;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        return std::string(config) + "/lumora";
    }
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/lumora";
    return current_host_directory();
}

const std::string& program_host_directory() {
    if (!program_directory_ready) {
        std::error_code error;
        // Creation errors are ignored, and the ready flag is set anyway, so a failed creation is
        // not retried before the next power on. A missing directory then shows up as error 03h in
        // resolve_dos_name.
        std::filesystem::create_directories(program_directory_host, error);
        program_directory_ready = true;
    }
    return program_directory_host;
}

void dos_drive_power_on(const std::string& program_path, const std::string& host_directory) {
    program_directory_host = host_directory.empty() ? default_program_directory() : host_directory;
    // Trims trailing slashes but never shortens "/" itself.
    while (program_directory_host.size() > 1 && program_directory_host.back() == '/') {
        program_directory_host.pop_back();
    }
    program_directory_ready = false;
    std::string path = upper_text(program_path);
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    program_drive = 'C';
    // The path was upper-cased above, so the drive letter is already a capital.
    if (path.size() >= 2 && path[1] == ':') {
        program_drive = path[0];
        path.erase(0, 2);
    }
    program_directory_components.clear();
    if (program_drive != 'C') return;  // the whole drive is the program directory
    // For "\LUMORA\LUMORA.EXE" the last separator is at 7, and the substring from 1 with length 6
    // is "LUMORA". A file directly in the root (last == 0) or without any separator leaves the
    // component list empty.
    size_t last = path.find_last_of('\\');
    if (last != std::string::npos && last > 0) {
        for (const std::string& part : split_components(path.substr(1, last - 1))) {
            if (!part.empty()) program_directory_components.push_back(part);
        }
    }
}

ResolvedName resolve_dos_name(const char* dos_name, bool wildcards) {
    ResolvedName result;
    std::string name = dos_name ? dos_name : "";
    for (char& c : name) {
        if (c == '/') c = '\\';
    }
    char drive = 'C';
    // A name without a drive letter is on drive C.
    if (name.size() >= 2 && name[1] == ':') {
        drive = char(std::toupper(static_cast<unsigned char>(name[0])));
        name.erase(0, 2);
    }
    size_t last_separator = name.find_last_of('\\');
    // Empty when the name ends in a backslash.
    result.last = last_separator == std::string::npos ? name : name.substr(last_separator + 1);

    // Devices are found in every directory and take precedence over files.
    result.device = device_of_name(result.last);
    // The return comes before the directory part is looked at, so "MISSING\NUL" still names the
    // device.
    if (result.device != Device::none) return result;

    bool absolute = !name.empty() && name[0] == '\\';
    std::vector<std::string> parts;
    if (last_separator != std::string::npos) {
        parts = split_components(name.substr(absolute ? 1 : 0, last_separator - (absolute ? 1 : 0)));
        // For "\NAME" the length 0 - 1 wraps around and would take the whole rest of the name as a
        // directory, so the list is cleared.
        if (last_separator == 0) parts.clear();
    }

    // The directories walked so far, so that ".." goes back the way DOS came (out of the
    // program's directory to its DOS parent, not to its host parent).
    struct Step {
        std::string directory;
        bool drive_root;
    };
    std::vector<Step> trail;
    size_t first = 0;
    // Only names on the program's own letter reach the program directory; any other letter apart
    // from C fails with 03h.
    bool program_drive_only = program_drive != 'C' && drive == program_drive;
    if (program_drive_only) {
        trail.push_back({program_host_directory(), true});
    } else if (drive != 'C') {
        result.error = 0x03;
        return result;
    } else if (!absolute) {
        std::string cwd = current_host_directory();
        // A relative walk begins at the host's current directory, and it is a drive root only when
        // that directory is "/".
        trail.push_back({cwd, cwd == "/"});
    } else {
        trail.push_back({"/", true});
        // Matched case-insensitively against the program's DOS directory: "C:\LUMORA\DATA\X.CFG"
        // gives parts {"LUMORA", "DATA"}, which start with the prefix, so the walk starts at the
        // host program directory and skips one part.
        const auto& prefix = program_directory_components;
        // The program's directory itself, e.g. "C:\LUMORA" for its attributes.
        if (!prefix.empty() && parts.size() + 1 == prefix.size() &&
            upper_text(result.last) == prefix.back()) {
            bool same = true;
            for (size_t i = 0; i < parts.size() && same; ++i) same = upper_text(parts[i]) == prefix[i];
            if (same) {
                result.host_path = program_host_directory();
                result.directory = host_parent(result.host_path);
                result.drive_root = false;
                result.name_valid = parse_name_component(result.last, false, result.form);
                return result;
            }
        }
        if (!prefix.empty() && parts.size() >= prefix.size()) {
            bool below = true;
            for (size_t i = 0; i < prefix.size() && below; ++i) below = upper_text(parts[i]) == prefix[i];
            if (below) {
                trail.push_back({program_host_directory(), false});
                first = prefix.size();
            }
        }
    }

    // Pops back to the previous step. With a single step it climbs host parents until it reaches a
    // drive root, where it stays. So "C:\LUMORA\.." returns to "/" rather than to the program
    // directory's host parent, and ".." at a root is ignored.
    auto go_up = [&trail]() {
        if (trail.size() > 1) {
            trail.pop_back();
        } else if (!trail.back().drive_root) {
            std::string parent = host_parent(trail.back().directory);
            trail.back() = {parent, parent == "/"};
        }
    };
    for (size_t i = first; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part == ".") continue;
        if (part == "..") {
            go_up();
            continue;
        }
        NameForm form;
        // A component with wildcards or an invalid 8.3 form counts as a missing path (03h).
        if (!parse_name_component(part, false, form)) {
            result.error = 0x03;
            return result;
        }
        // Entries are matched by their 11-byte DOS form, not by their host spelling.
        std::string next = find_entry(trail.back().directory, form);
        // An existing file in a directory position also gives 03h.
        if (next.empty() || !is_host_directory(next)) {
            result.error = 0x03;
            return result;
        }
        trail.push_back({next, false});
    }
    const std::string& directory = trail.back().directory;
    // This also catches a starting point that is gone, such as a program directory whose creation
    // failed.
    if (!is_host_directory(directory)) {
        result.error = 0x03;
        return result;
    }
    result.directory = directory;
    result.drive_root = trail.back().drive_root;

    // "." and ".." as the last component get a space-padded form and name directories. directory
    // stays the one just walked, while host_path becomes that directory or, after go_up, its DOS
    // parent.
    if (result.last == "." || result.last == "..") {
        result.form.fill(' ');
        std::copy(result.last.begin(), result.last.end(), result.form.begin());
        result.name_valid = true;
        if (result.last == "..") go_up();
        result.host_path = trail.back().directory;
        return result;
    }
    result.name_valid = parse_name_component(result.last, wildcards, result.form);
    // With wildcards, host_path stays empty and the form serves as the search pattern.
    if (result.name_valid && !wildcards) result.host_path = find_entry(result.directory, result.form);
    return result;
}

std::string dos_host_path(const char* dos_name) {
    ResolvedName resolved = resolve_dos_name(dos_name, false);
    if (resolved.error || resolved.device != Device::none || !resolved.name_valid) return {};
    if (!resolved.host_path.empty()) return resolved.host_path;
    // A name that does not exist yet maps to the host path that a new file would get in its
    // directory.
    return host_join(resolved.directory, new_host_name(resolved.last));
}

// "LONGFILENAME.TEXT" gives "LONGFILE.TEX", "A." gives "A" because an empty extension is dropped,
// and a name without a dot keeps its first 8 characters.
std::string new_host_name(const std::string& last_component) {
    size_t dot = last_component.find('.');
    std::string name = last_component.substr(0, std::min<size_t>(dot, 8));
    if (dot != std::string::npos) {
        std::string extension = last_component.substr(dot + 1, 3);
        if (!extension.empty()) name += "." + extension;
    }
    return name;
}

std::string dos_name_for_host_path(const std::string& host_path) {
    if (host_path.empty()) return {};
    bool absolute = host_path[0] == '/';
    std::string directory = absolute ? "/" : current_host_directory();
    std::string dos = absolute ? "C:\\" : "";
    const std::string& program = program_host_directory();
    // The test for the prefix plus "/" keeps "/x/progdir2" from matching the program directory
    // "/x/progdir". A path inside the program directory gets the program's DOS directory, or the
    // root of the program's drive, as its prefix.
    if (absolute && (host_path == program || host_path.rfind(program + "/", 0) == 0)) {
        dos = "C:\\";
        for (const std::string& part : program_directory_components) dos += part + "\\";
        if (program_drive != 'C') dos = std::string(1, program_drive) + ":\\";
        directory = program;
        // The rest is empty or starts with '/'; the empty parts are skipped by the walk.
        std::string rest = host_path.substr(program.size());
        return dos_name_for_relative(directory, dos, rest);
    }
    // Relative host paths start from the current directory with no drive prefix, so their DOS name
    // is relative too.
    return dos_name_for_relative(directory, dos, host_path);
}

}  // namespace pc
