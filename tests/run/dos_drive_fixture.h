// A booted PC whose program directory (drive L:) is a fresh host directory, so tests read
// and write DOS files there.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pc/machine.h"
#include "settings/settings.h"

class DosDriveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/lumora-core-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        pc::MachineConfig config;
        config.program_path = "L:\\LUMORA.EXE";
        config.host_program_directory = directory;
        pc::boot(config);
        reset_settings();
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    void write_host_file(const std::string& name, const std::string& bytes) {
        std::ofstream out(directory + "/" + name, std::ios::binary);
        out << bytes;
    }
    std::string read_host_file(const std::string& name) {
        std::ifstream in(directory + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string directory;
};
