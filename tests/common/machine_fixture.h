// A booted PC with a VGA in its start-up text mode, the program's settings at their
// defaults, and a helper that types keys (common/text_screen.h reads the screen back).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/key_names.h"
#include "common/text_screen.h"
#include "console/console.h"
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

    // Each character of `text` typed as its key; names in braces ({Enter}, {Left}, ...) as
    // those keys.
    static void type(std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i) {
            std::string_view name;
            uint16_t word = key_at(text, i, name);
            ASSERT_NE(word, 0) << name;
            ASSERT_TRUE(pc::keyboard_push(word));
        }
    }
};
