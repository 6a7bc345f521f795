/*
 * Copies each listed file into the program's directory unless a file of that name, in any letter
 * case, is already there. It tries beside the executable first and then the data directory, and
 * stops at the first successful copy.
 */
#include "host/shipped_files.h"

#include <cctype>
#include <filesystem>
#include <string>

#include "pc/dos_drive.h"

namespace host {

namespace {

namespace fs = std::filesystem;

std::string upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool directory_has(const fs::path& directory, const std::string& name) {
    std::error_code error;
    // With an error the loop sees no entries, so the name counts as missing and a copy is tried.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        if (upper(entry.path().filename().string()) == upper(name)) return true;
    }
    return false;
}

}  // namespace

void install_shipped_files(const char* const* names) {
    const fs::path program_directory = pc::program_host_directory();
    std::error_code error;
    // On failure read_symlink gives an empty path, so the first candidate becomes the bare name
    // relative to the current directory.
    const fs::path executable_directory = fs::read_symlink("/proc/self/exe", error).parent_path();
    for (; *names; ++names) {
        if (directory_has(program_directory, *names)) continue;
        for (const fs::path& source : {executable_directory / *names, fs::path(LUMORA_DATA_DIR) / *names}) {
            std::error_code copy_error;
            // copy_file reports success only when it copied. Otherwise the next source is tried,
            // and if none works nothing is reported.
            if (fs::is_regular_file(source, copy_error) &&
                fs::copy_file(source, program_directory / *names, copy_error))
                break;
        }
    }
}

}  // namespace host
