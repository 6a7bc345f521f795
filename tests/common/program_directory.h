// A booted PC whose program directory (drive L:) is a fresh host directory, so tests read
// and write DOS files there; DirectoryTest adds the text screen, for the scans and screens
// of real directories. Files made with make_file get fixed dates, so results repeat.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/scratch_directory.h"
#include "console/console.h"
#include "pc/machine.h"
#include "settings/settings.h"
#include "video/detect.h"

class DosDriveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        directory = make_scratch_directory("LD").string();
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

    // A file of `size` bytes dated year-month-day at `hour` o'clock (local time, as DOS
    // shows it).
    void make_file(const std::string& name, size_t size, int year = 2020, int month = 1, int day = 1,
                   int hour = 12) {
        std::string path = directory + "/" + name;
        write_host_file(name, std::string(size, 'x'));
        std::tm when{};
        when.tm_year = year - 1900;
        when.tm_mon = month - 1;
        when.tm_mday = day;
        when.tm_hour = hour;
        when.tm_isdst = -1;
        utimbuf times{std::mktime(&when), std::mktime(&when)};
        utime(path.c_str(), &times);
    }

    std::string directory;
};

// The same with the VGA's text mode started and no file named yet.
class DirectoryTest : public DosDriveTest {
  protected:
    void SetUp() override {
        DosDriveTest::SetUp();
        if (HasFatalFailure()) return;
        video_startup();
        report_errors = 1;
        current_file_name[0] = 0;
    }
};
