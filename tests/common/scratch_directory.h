// Host files the PC reaches through drive C: (the host's root): a fresh folder whose name
// fits 8.3, and the DOS names of host paths.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A fresh folder in the host's temporary directory, named `prefix` (at most 7 letters)
// followed by the process id in hex, 8 characters in all.
inline std::filesystem::path make_scratch_directory(const char* prefix) {
    const int digits = 8 - int(std::strlen(prefix));
    const unsigned mask = digits >= 8 ? 0xFFFFFFFFu : (1u << (4 * digits)) - 1;
    char name[16];
    std::snprintf(name, sizeof name, "%s%0*X", prefix, digits, unsigned(getpid()) & mask);
    std::filesystem::path directory = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(directory);
    return directory;
}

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
