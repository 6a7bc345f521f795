// A booted PC with a VGA in its start-up text mode, the program's settings at their
// defaults, and helpers that read the text screen back and type keys.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/console.h"
#include "pc/display.h"
#include "pc/key_codes.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "settings/settings.h"
#include "video/bios_services.h"
#include "video/detect.h"

class MachineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::MachineConfig config;
        config.adapter = pc::Adapter::vga;
        pc::boot(config);
        reset_settings();
        video_startup();
        report_errors = 1;
        current_file_name[0] = 0;
    }

    // Row `row` of the text screen, trailing blanks removed.
    static std::string screen_row(int row) {
        pc::TextScreen screen;
        if (!pc::display_text_screen(screen) || row >= screen.rows) return {};
        std::string text;
        for (int column = 0; column < screen.columns; ++column)
            text += char(screen.cells[row * screen.columns + column] & 0xFF);
        while (!text.empty() && (text.back() == ' ' || text.back() == 0)) text.pop_back();
        return text;
    }

    // The whole screen, rows joined with '\n', trailing empty rows removed ("" when blank).
    static std::string screen_text() {
        pc::TextScreen screen;
        if (!pc::display_text_screen(screen)) return {};
        std::string text;
        for (int row = 0; row < screen.rows; ++row) text += screen_row(row) + "\n";
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

    static uint8_t attribute_at(int row, int column) {
        pc::TextScreen screen;
        if (!pc::display_text_screen(screen)) return 0;
        return uint8_t(screen.cells[row * screen.columns + column] >> 8);
    }

    // Each character of `text` typed as its key; names in braces ({Enter}, {Left}, ...) as
    // those keys.
    static void type(std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i) {
            std::string_view name = text.substr(i, 1);
            if (text[i] == '{') {
                size_t close = text.find('}', i);
                name = text.substr(i + 1, close - i - 1);
                i = close;
            }
            uint16_t word = pc::key_word(name);
            ASSERT_NE(word, 0) << name;
            ASSERT_TRUE(pc::keyboard_push(word));
        }
    }
};
