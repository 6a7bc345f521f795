// A booted VGA PC with the mode table built, a fresh directory for generated pictures, and
// a scripted keyboard: the script's keys reach the BIOS buffer one step at a time, half a
// second apart on the virtual clock, so that every key finds the viewer waiting for it
// (decoding reads no clock, so no key arrives in the middle of a drawing). {snap NAME}
// records the screen and the view state when the script reaches it.
//
// Script syntax: a character is its key; {Name} a named key with optional Ctrl-, Alt- or
// Shift- in front ({Ctrl-PgDn}, {Alt-U}); [ ... ] several keys typed at once; {wait N} N
// tenths of a second with no key; {snap NAME}.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "../readers/gif_test_files.h"
#include "common/key_names.h"
#include "common/machine_fixture.h"
#include "common/pipeline_view.h"
#include "common/scratch_directory.h"
#include "common/text_screen.h"
#include "console/console.h"
#include "pc/clock.h"
#include "pc/display.h"
#include "pc/key_codes.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "readers/buffered_file.h"
#include "settings/settings.h"
#include "video/detect.h"
#include "video/mode_selection.h"
#include "video/video_mode.h"
#include "viewer/file_type.h"
#include "viewer/image_loading.h"
#include "viewer/image_mode.h"
#include "viewer/row_interface.h"
#include "viewer/viewer_loop.h"

struct Snap {
    pc::Frame frame;
    bool text_mode = false;
    std::string text;  // the text screen, rows joined with '\n', trailing blanks removed
    uint16_t scale_x = 0, scale_y = 0;
    uint16_t pan_x = 0, pan_y = 0;
    uint16_t brightness = 0, contrast = 0, invert = 0, dither = 0;
    std::string file;  // current_file_name
};

class ViewerLoopTest : public ::testing::Test {
  protected:
    static constexpr uint64_t key_gap = 50;  // hundredths between two script steps

    void SetUp() override {
        // Tests that start over with SetUp() keep their folder and its files.
        if (directory_.empty()) directory_ = make_scratch_directory("VL");
        dos_directory_ = dos_path(directory_);
        boot_at(12u * 360000);
    }

    void TearDown() override {
        if (input_file.is_open) close_input();
        pc::set_input_pump(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    // A fresh machine whose clock starts at `hundredths` after midnight.
    void boot_at(uint32_t hundredths) {
        pc::MachineConfig config = vga_machine();
        config.clock_start_hundredths = hundredths;
        boot_program(config);
        uint16_t error = 0;
        video_mode_setup(0, error);
        steps_.clear();
        snaps_.clear();
        next_due_ = 0;
        pc::set_input_pump([this](bool will_block) { pump(will_block); });
    }

    std::string write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
        write_bytes(directory_ / name, bytes);
        return dos_name(name);
    }
    std::string dos_name(const std::string& name) const { return dos_directory_ + "\\" + name; }
    std::filesystem::path host_path(const std::string& name) const { return directory_ / name; }

    static void make_current(const std::string& dos) {
        std::snprintf(current_file_name, sizeof current_file_name, "%s", dos.c_str());
    }

    // --- the script ---

    // The first step comes due a step's gap after now, when a first drawing is complete.
    void script(const std::string& text) {
        if (steps_.empty()) next_due_ = pc::clock_elapsed() + key_gap;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '[') {
                size_t close = text.find(']', i);
                Step step{Step::keys, {}, {}, 0};
                for (size_t j = i + 1; j < close; ++j) step.words.push_back(key_at(text, j));
                steps_.push_back(step);
                i = close;
                continue;
            }
            if (text.compare(i, 6, "{snap ") == 0) {
                size_t close = text.find('}', i);
                steps_.push_back({Step::snap, {}, text.substr(i + 6, close - i - 6), 0});
                i = close;
                continue;
            }
            if (text.compare(i, 6, "{wait ") == 0) {
                size_t close = text.find('}', i);
                steps_.push_back(
                    {Step::wait, {}, {}, uint64_t(std::stoul(text.substr(i + 6, close - i - 6)))});
                i = close;
                continue;
            }
            steps_.push_back({Step::keys, {key_at(text, i)}, {}, 0});
        }
    }

    bool script_used_up() const { return steps_.empty(); }

    const Snap& snap(const std::string& name) {
        static const Snap none;
        auto found = snaps_.find(name);
        EXPECT_NE(found, snaps_.end()) << "no snap " << name;
        return found == snaps_.end() ? none : found->second;
    }

    // --- running the viewer ---

    struct Outcome {
        uint16_t key_result = 0;
        std::string key_text;
        uint64_t hundredths = 0;  // time the call took on the virtual clock
    };

    Outcome run_view_file(uint16_t print_after = 0) {
        Outcome outcome;
        const char* key_text = "";
        const uint64_t start = pc::clock_elapsed();
        view_file(print_after, outcome.key_result, key_text);
        outcome.hundredths = pc::clock_elapsed() - start;
        outcome.key_text = key_text ? key_text : "";
        return outcome;
    }

    // --- reading the screen ---

    // 0xRRGGBB as the DAC shows it: 6 bits a component.
    static uint32_t six_bits(uint32_t rgb) { return rgb & 0xFCFCFC; }
    static uint32_t rgb_of(const Rgb& c) { return six_bits(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b); }

    // Pixels of the frame that differ from `expected` (0xRRGGBB per screen pixel), with the
    // first one described in `where`.
    static size_t differences(const pc::Frame& frame, const std::function<uint32_t(int, int)>& expected,
                              std::string& where) {
        size_t count = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                uint32_t got = six_bits(frame.pixels[size_t(y) * size_t(frame.width) + size_t(x)]);
                uint32_t want = six_bits(expected(x, y));
                if (got == want) continue;
                if (count++ == 0) {
                    char text[80];
                    std::snprintf(text, sizeof text, "(%d,%d) %06X want %06X", x, y, got, want);
                    where = text;
                }
            }
        return count;
    }

    static uint32_t pixel_at(const pc::Frame& frame, int x, int y) {
        return six_bits(frame.pixels[size_t(y) * size_t(frame.width) + size_t(x)]);
    }

  private:
    struct Step {
        enum Kind { keys, snap, wait } kind;
        std::vector<uint16_t> words;
        std::string name;
        uint64_t tenths;
    };

    static uint16_t key_at(const std::string& text, size_t& i) {
        std::string_view name;
        uint16_t word = ::key_at(text, i, name);
        if (word == 0) throw std::invalid_argument("no key " + std::string(name));
        return word;
    }

    void take_snap(const std::string& name) {
        Snap s;
        pc::display_render(s.frame);
        pc::TextScreen screen;
        s.text_mode = pc::display_text_screen(screen);
        s.text = screen_text();
        s.scale_x = settings.scale_x_percent;
        s.scale_y = settings.scale_y_percent;
        s.pan_x = view.pan_x;
        s.pan_y = view.pan_y;
        s.brightness = settings.brightness_percent;
        s.contrast = settings.contrast_gamma;
        s.invert = settings.invert_image;
        s.dither = settings.display_dither;
        s.file = current_file_name;
        snaps_[name] = std::move(s);
    }

    void pump(bool will_block) {
        for (;;) {
            if (steps_.empty()) {
                if (will_block) throw std::runtime_error("key script used up");
                return;
            }
            const uint64_t now = pc::clock_elapsed();
            if (now < next_due_) {
                if (!will_block) return;
                pc::clock_advance_to(next_due_);
                continue;
            }
            Step& step = steps_.front();
            if (step.kind == Step::snap) {
                take_snap(step.name);
                steps_.pop_front();
                continue;
            }
            if (step.kind == Step::wait) {
                next_due_ = now + 10 * step.tenths;
                steps_.pop_front();
                continue;
            }
            if (!pc::keyboard_empty()) return;
            for (uint16_t word : step.words) pc::keyboard_push(word);
            steps_.pop_front();
            next_due_ = now + key_gap;
            return;
        }
    }

    std::filesystem::path directory_;
    std::string dos_directory_;
    std::deque<Step> steps_;
    std::map<std::string, Snap> snaps_;
    uint64_t next_due_ = 0;
};

// A picture in which every pixel differs from its neighbours, with 256 colours whose 6-bit
// DAC values all differ, so that any shift or scale shows on the screen.
struct TestPicture {
    int width = 0, height = 0;
    std::vector<Rgb> palette;
    std::vector<uint8_t> pixels;

    static TestPicture ramp(int width, int height) {
        TestPicture p;
        p.width = width;
        p.height = height;
        for (int i = 0; i < 256; ++i)
            p.palette.push_back(Rgb{uint8_t((i % 64) << 2), uint8_t((i / 64) << 6 | 0x20), 0x80});
        p.pixels.resize(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                p.pixels[size_t(y) * size_t(width) + size_t(x)] = uint8_t(x + 3 * y);
        return p;
    }

    uint32_t colour(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        const Rgb& c = palette[pixels[size_t(y) * size_t(width) + size_t(x)]];
        return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    }

    // The GIF file; with `comment` an extension block comes first.
    std::vector<uint8_t> gif(const std::string& comment = {}) const {
        GifWriter w;
        w.header(width, height, palette);
        if (!comment.empty()) w.comment(comment);
        w.image(0, 0, width, height, pixels, {}, false, 8);
        w.trailer();
        return w.bytes;
    }
};

// A picture of one colour (index 1 of a 4-colour table) on a black background entry.
inline std::vector<uint8_t> flat_gif(int width, int height, Rgb colour) {
    GifWriter w;
    w.header(width, height, {Rgb{0, 0, 0}, colour, Rgb{255, 255, 255}, Rgb{10, 20, 30}});
    w.image(0, 0, width, height, std::vector<uint8_t>(size_t(width) * size_t(height), 1));
    w.trailer();
    return w.bytes;
}
