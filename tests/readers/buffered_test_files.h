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

#include "console/console.h"
#include "pc/display.h"
#include "pc/machine.h"
#include "readers/buffered_file.h"
#include "settings/settings.h"
#include "video/detect.h"

class ReaderFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::MachineConfig config;
        config.adapter = pc::Adapter::vga;
        pc::boot(config);
        settings = Settings{};
        video_startup();
        report_errors = 1;
        char name[16];
        std::snprintf(name, sizeof name, "LR%06X", unsigned(getpid()) & 0xFFFFFF);
        directory_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(directory_);
        dos_directory_ = "C:" + directory_.string();
        for (char& c : dos_directory_)
            if (c == '/') c = '\\';
    }
    void TearDown() override {
        if (input_file.is_open) close_input();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    // Writes `bytes` to a host file NAME (8.3) and returns its DOS name.
    std::string make_file(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(directory_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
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

    // The text screen as one string, rows joined with '\n'.
    static std::string screen_text() {
        pc::TextScreen screen;
        if (!pc::display_text_screen(screen)) return {};
        std::string text;
        for (int row = 0; row < screen.rows; ++row) {
            std::string line;
            for (int column = 0; column < screen.columns; ++column)
                line += char(screen.cells[row * screen.columns + column] & 0xFF);
            while (!line.empty() && (line.back() == ' ' || line.back() == 0)) line.pop_back();
            text += line + "\n";
        }
        return text;
    }

    static size_t count_of(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    std::filesystem::path directory_;
    std::string dos_directory_;
};
