// The machine builder: a booted PC (a VGA in its start-up text mode unless the
// configuration says otherwise) with the program at power-on; and a fixture on it with a
// helper that types keys (common/text_screen.h reads the screen back).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/key_names.h"
#include "common/text_screen.h"
#include "console/console.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "run/power_on.h"
#include "settings/settings.h"
#include "video/bios_services.h"
#include "video/detect.h"

inline pc::MachineConfig vga_machine() {
    pc::MachineConfig config;
    config.adapter = pc::Adapter::vga;
    return config;
}

// The program's own state at power-on (its files closed on the machine that opened them),
// the PC booted, the video detected as at start-up.
inline void boot_program(const pc::MachineConfig& config = vga_machine()) {
    program_power_on();
    pc::boot(config);
    video_startup();
}

class MachineTest : public ::testing::Test {
  protected:
    void SetUp() override { boot_program(); }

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
