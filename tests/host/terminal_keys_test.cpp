/*
 * Checks decode_terminal_key, which reads one key from the front of raw terminal bytes and returns
 * the number of bytes used. It stores the key as a PC keyboard word, with the scan code in the
 * high byte and the character in the low byte, or 0 for a sequence that is no key. The flag says
 * whether more bytes may still arrive. With it set, a possible prefix returns 0 and stays for
 * later. With it clear, a lone Esc is the Esc key and a cut sequence is dropped.
 */
#include "host/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

struct SequenceCase {
    std::string bytes;
    uint16_t word;
    // Bytes consumed, for the caller to erase; this is nonzero even when word is 0.
    size_t used;
};

TEST(TerminalKeys, DecodesSequencesOfCommonTerminals) {
    const SequenceCase cases[] = {
        {"a", 0x1E61, 1},
        {"Q", 0x1051, 1},
        {"\r", 0x1C0D, 1},
        {"\n", 0x1C0A, 1},
        {"\t", 0x0F09, 1},
        {"\x7f", 0x0E08, 1},
        {"\x03", 0x2E03, 1},  // Ctrl-C in raw mode is the PC's Ctrl-C key
        {"\x1a", 0x2C1A, 1},
        {std::string(1, '\0'), 0x0300, 1},
        {"\x1b[A", 0x4800, 3},
        {"\x1bOB", 0x5000, 3},
        {"\x1b[C", 0x4D00, 3},
        {"\x1b[D", 0x4B00, 3},
        {"\x1b[H", 0x4700, 3},
        {"\x1b[F", 0x4F00, 3},
        {"\x1bOH", 0x4700, 3},
        {"\x1b[1~", 0x4700, 4},
        {"\x1b[4~", 0x4F00, 4},
        {"\x1b[2~", 0x5200, 4},
        {"\x1b[3~", 0x5300, 4},
        {"\x1b[5~", 0x4900, 4},
        {"\x1b[6~", 0x5100, 4},
        {"\x1bOP", 0x3B00, 3},
        {"\x1bOS", 0x3E00, 3},
        {"\x1b[11~", 0x3B00, 5},
        {"\x1b[[A", 0x3B00, 4},  // Linux console F1
        {"\x1b[[E", 0x3F00, 4},  // Linux console F5
        {"\x1b[15~", 0x3F00, 5},
        {"\x1b[21~", 0x4400, 5},
        {"\x1b[23~", 0x8500, 5},
        {"\x1b[24~", 0x8600, 5},
        {"\x1b[1;5A", 0x8D00, 6},   // Ctrl-Up
        {"\x1b[1;5H", 0x7700, 6},   // Ctrl-Home
        {"\x1b[1;3D", 0x9B00, 6},   // Alt-Left
        {"\x1b[1;2P", 0x5400, 6},   // Shift-F1
        {"\x1b[15;5~", 0x6200, 7},  // Ctrl-F5
        {"\x1b[3;5~", 0x9300, 6},   // Ctrl-Del
        {"\x1b[6^", 0x7600, 4},     // rxvt Ctrl-PgDn
        {"\x1b[Z", 0x0F00, 3},      // Shift-Tab
        {"\x1bp", 0x1900, 2},       // Alt-P
        {"\x1bP", 0x1900, 2},
        {"\x1b"
         "1",
         0x7800, 2},
        {"\x1b\x7f", 0x0E00, 2},
        {"\x1b\x1b[A", 0x9800, 4},  // Alt-Up sent as Esc + Up
        {"\xc3\xa9", 0x0082, 2},    // é
        {"\x1b[I", 0, 3},           // focus report: no key
        {"\x1b[200~", 0, 6},        // bracketed paste marker: no key
    };
    for (const SequenceCase& c : cases) {
        // Preset to 0xFFFF so that a sequence giving no key must write 0 rather than leave the
        // word alone.
        uint16_t word = 0xFFFF;
        size_t used = decode_terminal_key(c.bytes, true, word);
        EXPECT_EQ(used, c.used) << testing::PrintToString(c.bytes);
        EXPECT_EQ(word, c.word) << testing::PrintToString(c.bytes);
    }
}

TEST(TerminalKeys, WaitsForTheRestOfASequence) {
    // Each prefix could still grow into a longer sequence, including a UTF-8 lead byte, so nothing
    // is used.
    for (std::string part : {"\x1b", "\x1b[", "\x1b[1;", "\x1bO", "\x1b[[", "\xc3"}) {
        uint16_t word = 0;
        EXPECT_EQ(decode_terminal_key(part, true, word), 0u) << testing::PrintToString(part);
    }
    uint16_t word = 0;
    EXPECT_EQ(decode_terminal_key("\x1b", false, word), 1u);  // the terminal went quiet: Esc
    EXPECT_EQ(word, 0x011B);
    EXPECT_EQ(decode_terminal_key("\x1b[1;", false, word), 4u);  // a cut sequence is dropped
    EXPECT_EQ(word, 0);
}

TEST(TerminalKeys, TakesOneKeyAtATime) {
    // Three keys in a row: Up, 'x' and F1. The caller erases the bytes used after each call.
    std::string bytes = "\x1b[Ax\x1bOP";
    uint16_t word = 0;
    size_t used = decode_terminal_key(bytes, true, word);
    EXPECT_EQ(word, 0x4800);
    bytes.erase(0, used);
    used = decode_terminal_key(bytes, true, word);
    EXPECT_EQ(word, 0x2D78);
    bytes.erase(0, used);
    EXPECT_EQ(decode_terminal_key(bytes, true, word), 3u);
    EXPECT_EQ(word, 0x3B00);
}

}  // namespace
}  // namespace host
