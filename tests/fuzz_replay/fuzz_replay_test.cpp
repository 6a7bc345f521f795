// Every input in fuzz/regressions/<entry>/ once made a fuzz target crash, hang or trip a
// sanitizer. Each goes again through the same entry point; the file's name is printed
// first, so that a crash names it. Build with LUMORA_SANITIZE for the overruns to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "entries/fuzz_entries.h"

namespace {

const std::filesystem::path regressions = std::filesystem::path(LUMORA_SOURCE_DIR) / "fuzz" / "regressions";

std::vector<uint8_t> contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> inputs_of(const char* entry) {
    std::vector<std::filesystem::path> files;
    std::error_code ignored;
    for (const auto& file : std::filesystem::directory_iterator(regressions / entry, ignored))
        if (file.is_regular_file()) files.push_back(file.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzReplay, EveryFolderNamesAnEntry) {
    std::error_code ignored;
    for (const auto& folder : std::filesystem::directory_iterator(regressions, ignored)) {
        bool known = false;
        for (const FuzzEntry* e = fuzz_entries; e->name != nullptr; ++e)
            known = known || folder.path().filename() == e->name;
        EXPECT_TRUE(known) << folder.path();
    }
}

// Empty and one-byte inputs, then every stored regression input of each entry.
TEST(FuzzReplay, RegressionInputsRunThrough) {
    for (const FuzzEntry* e = fuzz_entries; e->name != nullptr; ++e) {
        e->run(nullptr, 0);
        const uint8_t one = 0;
        e->run(&one, 1);
        for (const auto& path : inputs_of(e->name)) {
            std::fprintf(stderr, "replaying %s/%s\n", e->name, path.filename().c_str());
            std::vector<uint8_t> bytes = contents(path);
            e->run(bytes.data(), bytes.size());
        }
    }
}

}  // namespace
