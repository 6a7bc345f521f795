/*
 * Checks translate_scan_code, which maps a BIOS extended-key scan code to a one-byte code from 80h
 * to FAh. Scan codes outside its table give FFh. One test samples the ends of each run of
 * consecutive scan codes. Another sweeps all 256 scan codes to show the mapping is one-to-one onto
 * 80h-FAh. The last ties the key:: names to their scan codes.
 */
#include "support/key_codes.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(TranslateScanCode, SpotChecksFromEveryRun) {
    struct Case {
        uint8_t scan, code;
    };
    // Codes rise by one per scan code within a run; for example, 10h to 19h map to B4h to BDh.
    // Checking both ends of each run catches an offset error at either edge.
    const Case cases[] = {
        {0x3B, 0x80},
        {0x44, 0x89},  // F1, F10
        {0x54, 0x8A},
        {0x5E, 0x94},
        {0x71, 0xA7},  // Shift-F1, Ctrl-F1, Alt-F10
        {0x78, 0xA8},
        {0x83, 0xB3},  // Alt-1, Alt-equals
        {0x10, 0xB4},
        {0x19, 0xBD},  // Alt-Q, Alt-P
        {0x1E, 0xBE},
        {0x1F, 0xBF},
        {0x26, 0xC6},  // Alt-A, Alt-S, Alt-L
        {0x2C, 0xC7},
        {0x32, 0xCD},  // Alt-Z, Alt-M
        {0x47, 0xCE},
        {0x48, 0xCF},
        {0x49, 0xD0},
        {0x4B, 0xD2},
        {0x4D, 0xD4},
        {0x4F, 0xD6},
        {0x50, 0xD7},
        {0x51, 0xD8},
        {0x52, 0xD9},
        {0x53, 0xDA},
        {0x72, 0xDB},
        {0x77, 0xE0},  // Ctrl-PrtSc, Ctrl-Home
        {0x84, 0xE1},
        {0x0F, 0xE2},
        {0x03, 0xE3},
        {0x85, 0xE4},
        {0x86, 0xE5},
        {0x8D, 0xEC},  // F11, F12, Ctrl-Up
        {0x91, 0xED},
        {0x94, 0xF0},  // Ctrl-Down, Ctrl-Tab
        {0x97, 0xF1},
        {0x99, 0xF3},
        {0x9B, 0xF4},
        {0x9D, 0xF5},
        {0x9F, 0xF6},
        {0xA3, 0xFA},  // Alt-End, Alt-Del
        // Not in the table.
        {0x01, 0xFF},
        {0x00, 0xFF},
        {0x1A, 0xFF},
        {0x45, 0xFF},
        {0x9A, 0xFF},
        {0x9C, 0xFF},
        {0x9E, 0xFF},
        {0xA4, 0xFF},
        {0xFF, 0xFF},
        {0x8E, 0xFF},
        {0x96, 0xFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translate_scan_code(c.scan), c.code) << "scan " << std::hex << int(c.scan);
}

TEST(TranslateScanCode, GivesEachCodeFrom80hToFAhToExactlyOneScanCode) {
    std::set<int> codes;
    int mapped = 0;
    for (int scan = 0; scan < 256; ++scan) {
        uint8_t code = translate_scan_code(uint8_t(scan));
        // Unmapped scan codes return key::unknown, which the spot checks show as FFh. They are
        // skipped so that only real codes are counted and range-checked.
        if (code == key::unknown) continue;
        ++mapped;
        EXPECT_GE(code, 0x80);
        EXPECT_LE(code, 0xFA);
        codes.insert(code);
    }
    // 123 scan codes map to codes in 80h-FAh, which is 123 values, and the set also holds 123. So
    // no two scan codes share a code, and every code in the range is used.
    EXPECT_EQ(mapped, 0xFA - 0x80 + 1);
    EXPECT_EQ(codes.size(), size_t(mapped));
}

TEST(KeyNames, MatchTheTable) {
    EXPECT_EQ(translate_scan_code(0x49), key::pgup);
    EXPECT_EQ(translate_scan_code(0x53), key::del);
    EXPECT_EQ(translate_scan_code(0x19), key::alt_p);
    EXPECT_EQ(translate_scan_code(0x1F), key::alt_s);
    EXPECT_EQ(translate_scan_code(0x85), key::f11);
    EXPECT_EQ(translate_scan_code(0x47), key::home);
    EXPECT_EQ(translate_scan_code(0x4F), key::end);
}

}  // namespace
