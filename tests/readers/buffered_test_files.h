// Host files for the reader tests, in a fresh directory whose DOS name fits 8.3, and a
// booted PC with a VGA in its start-up text mode to read them through.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/machine_fixture.h"
#include "common/scratch_directory.h"
#include "common/text_screen.h"
#include "console/console.h"
#include "pc/machine.h"
#include "readers/buffered_file.h"
#include "settings/settings.h"
#include "video/detect.h"

class ReaderFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        boot_program();
        // Tests that start over with SetUp() keep their folder and its files.
        if (directory_.empty()) directory_ = make_scratch_directory("LR");
        dos_directory_ = dos_path(directory_);
    }
    void TearDown() override {
        if (input_file.is_open) close_input();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    // Writes `bytes` to a host file NAME (8.3) and returns its DOS name.
    std::string make_file(const std::string& name, const std::vector<uint8_t>& bytes) {
        write_bytes(directory_ / name, bytes);
        return dos_name(name);
    }
    // A copy of a host file under an 8.3 name.
    std::string copy_file(const std::filesystem::path& from, const std::string& name) {
        std::filesystem::copy_file(from, directory_ / name,
                                   std::filesystem::copy_options::overwrite_existing);
        return dos_name(name);
    }
    std::string dos_name(const std::string& name) const { return dos_directory_ + "\\" + name; }

    // Opens through the input file with the loader's status variables.
    void open(const std::string& dos) {
        open_input(dos.c_str(), at_eof, io_error, last_byte);
        ASSERT_EQ(io_error, 0) << dos;
    }

    static size_t count_of(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    std::filesystem::path directory_;
    std::string dos_directory_;
};
