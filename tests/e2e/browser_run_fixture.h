// End-to-end runs of the built lumora (--display=none) in a fresh directory of generated
// pictures: solid-colour GIFs written with giflib, their dates fixed with utime, and
// helpers that read snapshots back (the 25 text lines, or a pixel of the picture).
#pragma once
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/png_snapshot.h"
#include "common/scratch_directory.h"

class BrowserRun : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = make_scratch_directory("LB");
        std::filesystem::create_directories(dir_ / "home");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static std::string binary_dir() {
        const char* dir = std::getenv("LUMORA_BINARY_DIR");
        return dir && *dir ? dir : LUMORA_BINARY_DIR;
    }
    static std::string quoted(const std::string& s) {
        std::string out = "'";
        for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }
    static std::string read_file(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A width x height GIF of one colour with a 16-entry colour table, dated
    // year-month-day at noon.
    void make_gif(const std::string& name, int width, int height, GifColorType colour, int year = 2021,
                  int month = 3, int day = 14) {
        std::string path = (dir_ / name).string();
        int error = 0;
        GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
        ASSERT_NE(gif, nullptr);
        GifColorType colours[16] = {};
        colours[1] = colour;
        ColorMapObject* map = GifMakeMapObject(16, colours);
        EGifPutScreenDesc(gif, width, height, 8, 0, map);
        EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
        std::vector<GifPixelType> row(size_t(width), 1);
        for (int y = 0; y < height; ++y) EGifPutLine(gif, row.data(), width);
        EGifCloseFile(gif, &error);
        GifFreeMapObject(map);
        set_date(name, year, month, day);
    }
    void make_text(const std::string& name, const std::string& text) {
        std::ofstream out(dir_ / name, std::ios::binary);
        out << text;
    }
    void set_date(const std::string& name, int year, int month, int day) {
        std::tm when{};
        when.tm_year = year - 1900;
        when.tm_mon = month - 1;
        when.tm_mday = day;
        when.tm_hour = 12;
        when.tm_isdst = -1;
        utimbuf times{std::mktime(&when), std::mktime(&when)};
        utime((dir_ / name).c_str(), &times);
    }

    // Every key of `keys` comes half a second after the one before, as typed by hand: the
    // browser discards keys typed ahead of its screen, and leaving a picture takes a few
    // tenths of clock time. {snap}s and {wait}s stay as given.
    static std::string by_hand(const std::string& keys) {
        std::string out;
        for (size_t i = 0; i < keys.size(); ++i) {
            size_t end = i;
            if (keys[i] == '{') end = keys.find('}', i);
            std::string token = keys.substr(i, end - i + 1);
            if (token.rfind("{snap", 0) != 0 && token.rfind("{wait", 0) != 0) out += "{wait 5}";
            out += token;
            i = end;
        }
        return out;
    }

    // Runs lumora with the keys and arguments in the test's directory; the exit status.
    int run(const std::string& keys, const std::vector<std::string>& arguments) {
        std::string command =
            "cd " + quoted(dir_.string()) + " && LUMORA_HOME=" + quoted((dir_ / "home").string()) + " " +
            quoted(binary_dir() + "/lumora") + " --display=none " + quoted("--keys=" + keys);
        for (const std::string& a : arguments) command += " " + quoted(a);
        command += " </dev/null >out.txt 2>err.txt";
        int status = std::system(command.c_str());
        err_ = read_file(dir_ / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The 25 lines of a text snapshot, trailing blanks removed.
    std::vector<std::string> snap_lines(const std::string& name) {
        std::stringstream in(read_file(dir_ / (name + ".txt")));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    bool has_snap(const std::string& name) { return std::filesystem::exists(dir_ / (name + ".png")); }
    bool has_text_snap(const std::string& name) { return std::filesystem::exists(dir_ / (name + ".txt")); }

    // The colour of a picture snapshot's pixel ("srgb(252,0,0)"); empty without one.
    std::string pixel(const std::string& name, int x, int y) {
        PngPicture picture;
        if (!read_png((dir_ / (name + ".png")).string(), picture)) return {};
        return srgb_text(picture, x, y);
    }

    std::filesystem::path dir_;
    std::string err_;
};

// Solid colours whose snapshots tell the pictures apart.
inline GifColorType rgb(int r, int g, int b) {
    return GifColorType{GifByteType(r), GifByteType(g), GifByteType(b)};
}
