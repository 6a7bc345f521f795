/*
 * Boots the emulated PC with a chosen program path, clock start or key queue and checks the DOS
 * helpers. program_directory keeps the path up to its last backslash, or up to the drive colon
 * when there is none. dos_time packs the time of day into one byte each for hours, minutes,
 * seconds and hundredths. Both key readers return plain keys as their character and extended keys
 * as key:: codes.
 */
#include "support/dos_services.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "pc/key_codes.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "support/key_codes.h"

namespace {

// Each call boots a fresh VGA machine, so no case inherits the previous case's program path.
void boot_with_program(const std::string& path) {
    pc::MachineConfig config;
    config.adapter = pc::Adapter::vga;
    config.program_path = path;
    pc::boot(config);
}

TEST(ProgramDirectory, KeepsThePathUpToItsLastSeparator) {
    struct Case {
        const char* program;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\TOOLS\\VIEW.EXE", "C:\\TOOLS\\"},
        {"C:\\LUMORA.EXE", "C:\\"},
        {"C:LUMORA.EXE", "C:"},
    };
    for (const auto& c : cases) {
        boot_with_program(c.program);
        // The buffer starts as "junk" to show that program_directory writes the whole string
        // rather than appending to what was there.
        char directory[90] = "junk";
        program_directory(directory);
        EXPECT_STREQ(directory, c.expected) << c.program;
    }
}

TEST(DosTime, PacksHoursMinutesSecondsAndHundredths) {
    pc::MachineConfig config;
    // 13:45:30.07 is 4953007 hundredths. The result keeps hours in the top byte and minutes below
    // it, so the upper word is 13*256+45 = 3373.
    config.clock_start_hundredths = ((13 * 60 + 45) * 60 + 30) * 100 + 7;  // 13:45:30.07
    pc::boot(config);
    uint32_t time = dos_time();
    EXPECT_EQ(time >> 16, uint32_t(13 * 256 + 45));
    EXPECT_EQ((time >> 8) & 0xFF, 30u);
    EXPECT_LE(time & 0xFF, 10u);  // the virtual clock moves on a hundredth per reading
}

TEST(KeyReaders, TranslateExtendedKeysAndKeepPlainOnes) {
    boot_with_program("C:\\LUMORA.EXE");
    struct Case {
        const char* name;
        uint8_t code;
    };
    const Case cases[] = {
        {"a", 'a'},          {"Enter", key::enter}, {"Esc", key::esc}, {"Bksp", key::backspace},
        {"PgUp", key::pgup}, {"F11", key::f11},     {"Del", key::del}, {"Home", key::home},
        {"F1", key::f1},
    };
    for (const auto& c : cases) {
        // Each key is pushed twice: once for key_waiting/read_raw_key and once for
        // bios_key_waiting/bios_read_key. Both reader pairs see the same key, and each read
        // empties the queue again.
        ASSERT_TRUE(pc::keyboard_push(pc::key_word(c.name)));
        EXPECT_EQ(key_waiting(), 1) << c.name;
        EXPECT_EQ(read_raw_key(), c.code) << c.name;
        ASSERT_TRUE(pc::keyboard_push(pc::key_word(c.name)));
        EXPECT_EQ(bios_key_waiting(), 1) << c.name;
        EXPECT_EQ(bios_read_key(), c.code) << c.name;
    }
    EXPECT_EQ(key_waiting(), 0);
    EXPECT_EQ(bios_key_waiting(), 0);
    ASSERT_TRUE(pc::keyboard_push(pc::key_word("S", pc::key_modifier::alt)));
    EXPECT_EQ(read_raw_key(), key::alt_s);
}

}  // namespace
