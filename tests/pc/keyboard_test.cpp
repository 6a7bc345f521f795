// The BIOS type-ahead buffer, INT 16h, DOS console input and the input pump.
#include "pc/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/dos.h"
#include "pc/key_codes.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/registers.h"

namespace {

// Each test boots a fresh machine with the default configuration, so the buffer starts empty.
class Keyboard : public ::testing::Test {
  protected:
    void SetUp() override { pc::boot(pc::MachineConfig{}); }
    // Clears any pump a test installed, since the lambda captures test locals that are gone after
    // the test.
    void TearDown() override { pc::set_input_pump(nullptr); }
};

// Fifteen keys fit although the ring has 32 bytes, that is sixteen word slots: one slot stays
// empty so a full buffer can be told from an empty one.
TEST_F(Keyboard, BufferHoldsFifteenKeysInTheBda) {
    for (uint16_t i = 0; i < 15; ++i) EXPECT_TRUE(pc::keyboard_push(uint16_t(0x1E61 + i)));
    EXPECT_FALSE(pc::keyboard_push(0x1E7A)) << "the sixteenth key is dropped";
    // Both the head value and the first slot are at BDA offset 1Eh, the start of the buffer.
    EXPECT_EQ(pc::peek16(0x40, 0x1A), 0x1E) << "head";
    EXPECT_EQ(pc::peek16(0x40, 0x1E), 0x1E61) << "first slot";
    for (uint16_t i = 0; i < 15; ++i) EXPECT_EQ(pc::bios_read_key(), 0x1E61 + i);
    EXPECT_TRUE(pc::keyboard_empty());
    // The pointers wrap round the 32-byte buffer.
    for (int round = 0; round < 40; ++round) {
        // Forty push-and-read pairs move both pointers by 80 bytes, more than twice round the
        // 32-byte ring, and the buffer must come out empty after each pair.
        ASSERT_TRUE(pc::keyboard_push(uint16_t(round)));
        ASSERT_EQ(pc::bios_read_key(), round);
    }
}

// Function 01h sets ZF when no key waits; when one does it clears ZF and returns it in AX without
// removing it, and function 00h then removes it.
TEST_F(Keyboard, Int16CheckLeavesTheKeyAndSetsZf) {
    pc::Registers r;
    r.ax = 0x0100;
    pc::raise_interrupt(0x16, r);
    EXPECT_TRUE(r.zero);
    pc::keyboard_push(pc::key_word("F11"));
    r.ax = 0x0100;
    pc::raise_interrupt(0x16, r);
    EXPECT_FALSE(r.zero);
    EXPECT_EQ(r.ax, 0x8500) << "F11 reaches function 01h";
    r.ax = 0x0000;
    pc::raise_interrupt(0x16, r);
    EXPECT_EQ(r.ax, 0x8500);
    EXPECT_TRUE(pc::keyboard_empty());
}

// 48E0h is scan code 48h with an E0h character byte; the enhanced read keeps E0h while the plain
// read turns the character byte to 0, giving 4800h.
TEST_F(Keyboard, GreyKeysLoseE0ThroughFunction00h) {
    pc::keyboard_push(0x48E0);
    pc::keyboard_push(0x48E0);
    EXPECT_EQ(pc::bios_read_key_enhanced(), 0x48E0);
    EXPECT_EQ(pc::bios_read_key(), 0x4800);
}

// Direct console input hands an extended key over in two calls, 00h then the scan code: PgUp gives
// 00h then 49h, ctrl-F12 gives 00h then 8Ah.
TEST_F(Keyboard, DosConsoleInputSplitsExtendedKeys) {
    pc::keyboard_push(pc::key_word("a"));
    pc::keyboard_push(pc::key_word("PgUp"));
    pc::keyboard_push(pc::key_word("F12", pc::key_modifier::ctrl));
    EXPECT_EQ(pc::dos_direct_console_input(), 'a');
    EXPECT_EQ(pc::dos_direct_console_input(), 0x00);
    EXPECT_TRUE(pc::dos_key_waiting()) << "the scan code still to come counts as waiting";
    EXPECT_EQ(pc::dos_direct_console_input(), 0x49);
    EXPECT_EQ(pc::dos_direct_console_input(), 0x00);
    EXPECT_EQ(pc::dos_direct_console_input(), 0x8A);
    EXPECT_FALSE(pc::dos_key_waiting());

    pc::keyboard_push(pc::key_word("x"));
    pc::Registers r;
    // INT 21h function 0Bh reports a waiting key with AL = FFh.
    r.ax = 0x0B00;
    pc::raise_interrupt(0x21, r);
    EXPECT_EQ(r.al(), 0xFF);
    // Function 06h with DL = FFh reads input: ZF clear and the character in AL when a key waits,
    // ZF set when none. The second call keeps DX = 00FFh from the first.
    r.ax = 0x0600;
    r.dx = 0x00FF;
    pc::raise_interrupt(0x21, r);
    EXPECT_FALSE(r.zero);
    EXPECT_EQ(r.al(), 'x');
    r.ax = 0x0600;
    pc::raise_interrupt(0x21, r);
    EXPECT_TRUE(r.zero);
}

TEST_F(Keyboard, PumpRunsAtEveryPollAndUntilAKeyArrives) {
    std::vector<bool> calls;
    // Each call records whether the caller is about to block; the fourth pushes Enter, so the
    // blocking read is released.
    pc::set_input_pump([&](bool will_block) {
        calls.push_back(will_block);
        if (calls.size() == 4) pc::keyboard_push(0x1C0D);
    });
    uint16_t key = 0;
    EXPECT_FALSE(pc::bios_peek_key(key));
    EXPECT_EQ(calls, std::vector<bool>{false});
    // The peek above made the first, non-blocking call; the read then ran the pump three more
    // times with true until the key arrived.
    EXPECT_EQ(pc::bios_read_key(), 0x1C0D);
    EXPECT_EQ(calls, (std::vector<bool>{false, true, true, true}));

    calls.clear();
    pc::keyboard_push(0x011B);
    EXPECT_EQ(pc::bios_read_key(), 0x011B);
    EXPECT_EQ(calls, std::vector<bool>{false}) << "a key is buffered: the read will not block";
}

TEST_F(Keyboard, ConsoleReadsALineWithCrLf) {
    // Backspace removes the x, so the line is "dir" followed by Enter.
    for (const char* key : {"d", "x", "Bksp", "i", "r", "Enter"}) pc::keyboard_push(pc::key_word(key));
    char buffer[16];
    uint16_t done = 0;
    // Only three bytes are asked for, so the CR LF the Enter key adds is left for the next read;
    // dos_read returns 0 here in both calls.
    ASSERT_EQ(pc::dos_read(0, buffer, 3, done), 0);
    EXPECT_EQ(std::string(buffer, done), "dir");
    ASSERT_EQ(pc::dos_read(0, buffer, 16, done), 0);
    EXPECT_EQ(std::string(buffer, done), "\r\n");
}

}  // namespace
