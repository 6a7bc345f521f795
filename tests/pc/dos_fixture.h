// A booted PC whose DOS current directory is a fresh host temp directory.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/scratch_directory.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

class DosDrive : public ::testing::Test {
  protected:
    void SetUp() override {
        // An 8.3 name, so that its DOS name does not depend on what else is in /tmp.
        root_ = make_scratch_directory("LP").string();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(root_);
        config_.host_program_directory = root_ + "/program home";
        config_.program_path = "C:\\LUMORA\\LUMORA.EXE";
        pc::boot(config_);
    }
    void TearDown() override {
        pc::set_input_pump(nullptr);
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::string host(const std::string& relative) const { return root_ + "/" + relative; }

    void write_file(const std::string& relative, const std::string& content) const {
        std::ofstream(host(relative), std::ios::binary) << content;
    }
    std::string read_file(const std::string& relative) const {
        std::ifstream in(host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Sets a file's modification time to a local date and time.
    void stamp(const std::string& relative, int year, int month, int day, int hour, int minute,
               int second) const {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        local.tm_isdst = -1;
        utimbuf times{};
        times.actime = times.modtime = std::mktime(&local);
        utime(host(relative).c_str(), &times);
    }

    std::string root_;
    std::filesystem::path previous_;
    pc::MachineConfig config_;
};
