// Host files the PC reaches through drive C: (the host's root): a fresh folder whose name
// fits 8.3, and the DOS names of host paths.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// The one maker of scratch folders: a fresh folder in the host's temporary directory,
// named `prefix` (at most 7 letters) followed by a number in hex, 8 characters in all, so
// that the PC reaches it by a DOS name that does not depend on what else is there. The
// number starts from the process id and moves on past folders that exist already, so that
// every call gets a folder of its own, also across processes.
inline std::filesystem::path make_scratch_directory(const char* prefix) {
    const int digits = 8 - int(std::strlen(prefix));
    const unsigned mask = digits >= 8 ? 0xFFFFFFFFu : (1u << (4 * digits)) - 1;
    unsigned number = unsigned(getpid());
    for (unsigned tries = 0; tries <= mask && tries < 65536; ++tries, ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%0*X", prefix, digits, number & mask);
        std::filesystem::path directory = std::filesystem::temp_directory_path() / name;
        std::error_code error;
        if (std::filesystem::create_directory(directory, error)) return directory;
    }
    throw std::runtime_error(std::string("no fresh scratch folder for ") + prefix);
}

// A scratch folder removed, with everything in it, when the object goes.
class ScratchDirectory {
  public:
    explicit ScratchDirectory(const char* prefix = "LT") : path(make_scratch_directory(prefix).string()) {}
    ~ScratchDirectory() {
        std::error_code ignored;
        // Read-only files inside do not stop removal; permissions on the folder itself are ours.
        std::filesystem::remove_all(path, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string path;
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::vector<std::string> names() const {  // sorted
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path)) found.push_back(entry.path().filename());
        std::sort(found.begin(), found.end());
        return found;
    }
};

// "C:" and the host path with backslashes.
inline std::string dos_path(const std::filesystem::path& host) {
    std::string dos = "C:" + host.string();
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

inline void write_bytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
