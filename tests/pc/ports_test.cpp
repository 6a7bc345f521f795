// Printer and serial BIOS over the port chips, the port sinks, memory and the ROM.
#include "pc/ports.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/port_sinks.h"
#include "pc/registers.h"

namespace {

// Each test boots a fresh machine; TearDown detaches every sink and talk-back, since they are
// lambdas capturing test locals.
class Ports : public ::testing::Test {
  protected:
    void SetUp() override { pc::boot(pc::MachineConfig{}); }
    void TearDown() override {
        for (auto device : {pc::PortDevice::lpt1, pc::PortDevice::lpt2, pc::PortDevice::lpt3,
                            pc::PortDevice::com1, pc::PortDevice::com2}) {
            pc::set_port_sink(device, nullptr);
            pc::set_port_talk_back(device, nullptr);
        }
    }
    // Only AX and DX are set; the registers as the interrupt left them are returned, so tests can
    // read AH, AL and the flags.
    pc::Registers call(uint8_t number, uint16_t ax, uint16_t dx) {
        pc::Registers r;
        r.ax = ax;
        r.dx = dx;
        pc::raise_interrupt(number, r);
        return r;
    }
};

// DX = 2 selects LPT3. Status (02h), initialise (01h) and sending 1Bh (00h) each answer 90h, and
// the byte reaches the sink.
TEST_F(Ports, PrinterBiosSendsToTheSinkAndReportsReady) {
    std::vector<uint8_t> lpt3;
    pc::set_port_sink(pc::PortDevice::lpt3, [&](uint8_t b) {
        lpt3.push_back(b);
        return true;
    });
    EXPECT_EQ(call(0x17, 0x0200, 2).ah(), 0x90) << "ready: not busy, selected";
    EXPECT_EQ(call(0x17, 0x0100, 2).ah(), 0x90);
    pc::Registers r = call(0x17, 0x001B, 2);
    EXPECT_EQ(r.ah(), 0x90);
    EXPECT_FALSE(r.carry);
    EXPECT_EQ(lpt3, std::vector<uint8_t>{0x1B});
    // DX = 3 names a fourth printer: carry is set and AH keeps the 00h it was called with.
    r = call(0x17, 0x0041, 3);
    EXPECT_TRUE(r.carry) << "no fourth printer";
    EXPECT_EQ(r.ah(), 0x00) << "AH unchanged";
}

// What the printer BIOS reports for each state of the printer behind the port: nothing
// attached reads as DOS's "no printer" (paper out and selected) and a send times out; a
// sink that fails takes the printer away from the byte it could not deliver on.
TEST_F(Ports, PrinterStatusFollowsWhatIsAttached) {
    enum class Attached { printer, nothing, failing_after_one };
    struct Case {
        Attached attached;
        uint8_t status_before;  // AH of function 02h
        uint8_t first_send;     // AH of function 00h, first byte
        uint8_t second_send;
        size_t delivered;
    };
    // Nothing attached reads 30h and each send adds bit 0, the time-out bit, giving 31h; the
    // failing sink delivers its first byte and then reads 30h as if nothing were attached.
    const Case cases[] = {
        {Attached::printer, 0x90, 0x90, 0x90, 2},
        {Attached::nothing, 0x30, 0x31, 0x31, 0},
        {Attached::failing_after_one, 0x90, 0x90, 0x30, 1},
    };
    for (const Case& c : cases) {
        // The enum value labels any failure with the case it came from.
        SCOPED_TRACE(int(c.attached));
        std::vector<uint8_t> lpt2;
        if (c.attached == Attached::nothing) {
            pc::set_port_sink(pc::PortDevice::lpt2, nullptr);
        } else {
            // A new sink is installed each pass before any call, so the reference to this pass's
            // lpt2 is the one used.
            pc::set_port_sink(pc::PortDevice::lpt2, [&, c](uint8_t b) {
                // Refuses every byte after the first one it has taken.
                if (c.attached == Attached::failing_after_one && !lpt2.empty()) return false;
                lpt2.push_back(b);
                return true;
            });
        }
        EXPECT_EQ(call(0x17, 0x0200, 1).ah(), c.status_before);
        EXPECT_EQ(call(0x17, 0x0041, 1).ah(), c.first_send);
        EXPECT_EQ(call(0x17, 0x0042, 1).ah(), c.second_send);
        EXPECT_EQ(lpt2.size(), c.delivered);
        if (c.attached == Attached::failing_after_one) {
            // The third send after the failure still answers 31h, as with nothing attached.
            EXPECT_EQ(call(0x17, 0x0043, 1).ah(), 0x31) << "a failed printer stays away";
        }
    }
}

// A serial device with nothing attached has no modem lines, so the BIOS send times out
// waiting for DSR and CTS; an attached one talks back through the receive register.
TEST_F(Ports, SerialDeviceAttachedOrNotAndTalkingBack) {
    // COM1 with nothing attached: AH 60h is the line status, AL 00h shows no modem lines, and a
    // send sets the time-out bit 7 of AH.
    pc::Registers r = call(0x14, 0x0300, 0);
    EXPECT_EQ(r.ax, 0x6000) << "transmitter empty, no modem lines";
    r = call(0x14, 0x0141, 0);
    EXPECT_EQ(r.ah() & 0x80, 0x80) << "send times out";

    std::vector<uint8_t> com1;
    std::vector<int> answers = {0x13, 0x11};  // XOFF, XON
    size_t next = 0;
    pc::set_port_sink(pc::PortDevice::com1, [&](uint8_t b) {
        com1.push_back(b);
        return true;
    });
    pc::set_port_talk_back(pc::PortDevice::com1,
                           [&] { return next < answers.size() ? answers[next++] : -1; });
    // With a device attached AL becomes B0h, the modem lines, and AH gains bit 0 because an answer
    // is waiting: 61h.
    r = call(0x14, 0x0300, 0);
    EXPECT_EQ(r.ax, 0x61B0) << "data ready";
    // A status call does not take the waiting byte.
    EXPECT_EQ(call(0x14, 0x0300, 0).ax, 0x61B0) << "the byte waits until read";
    r = call(0x14, 0x0200, 0);
    EXPECT_EQ(r.al(), 0x13);
    EXPECT_EQ(r.ah() & 0x80, 0);
    EXPECT_EQ(call(0x14, 0x0300, 0).ax, 0x61B0);
    EXPECT_EQ(call(0x14, 0x0200, 0).al(), 0x11);
    // The talk-back now gives -1, so the receive sets the time-out bit.
    r = call(0x14, 0x0200, 0);
    EXPECT_EQ(r.ah() & 0x80, 0x80) << "nothing more arrives: time-out";
    // With modem lines present the send succeeds, and 41h is the only byte the sink holds: the
    // send made before it was attached did not reach it.
    EXPECT_EQ(call(0x14, 0x0141, 0).ah() & 0x80, 0);
    EXPECT_EQ(com1, std::vector<uint8_t>{0x41});
    // Cleared here, before answers and next go out of scope.
    pc::set_port_talk_back(pc::PortDevice::com1, nullptr);
}

TEST_F(Ports, SerialBiosSendsAndTimesOutOnReceive) {
    std::vector<uint8_t> com2;
    pc::set_port_sink(pc::PortDevice::com2, [&](uint8_t b) {
        com2.push_back(b);
        return true;
    });
    // DX = 1 is COM2; initialising returns its line status in AH and modem status in AL.
    pc::Registers r = call(0x14, 0x00A3, 1);  // 2400 bit/s, 8N1
    EXPECT_EQ(r.ah(), 0x60);
    EXPECT_EQ(r.al(), 0xB0);
    // Line control register of COM2: 03h is 8 data bits, no parity, 1 stop bit, with the divisor
    // latch bit clear.
    EXPECT_EQ(pc::port_in(0x2FB), 0x03);
    r = call(0x14, 0x0111, 1);
    EXPECT_EQ(r.ah() & 0x80, 0);
    EXPECT_EQ(com2, std::vector<uint8_t>{0x11});
    r = call(0x14, 0x0300, 1);
    EXPECT_EQ(r.ax, 0x60B0) << "transmitter empty, modem lines on";
    // DX = 0 is COM1, which has no device attached in this test.
    r = call(0x14, 0x0200, 0);
    EXPECT_EQ(r.ah() & 0x80, 0x80) << "nothing arrives";
    r = call(0x14, 0x0141, 2);
    // DX = 2 is COM3: it is not fitted, so AX comes back as it was sent.
    EXPECT_EQ(r.ax, 0x0141) << "COM3 is not fitted: registers unchanged";
}

TEST_F(Ports, PrinterPortTakesTheByteOnTheStrobe) {
    std::vector<uint8_t> lpt1;
    pc::set_port_sink(pc::PortDevice::lpt1, [&](uint8_t b) {
        lpt1.push_back(b);
        return true;
    });
    // Writing the data port only latches the byte, which then reads back; nothing is delivered
    // yet.
    pc::port_out(0x378, 'Q');
    EXPECT_TRUE(lpt1.empty());
    EXPECT_EQ(pc::port_in(0x378), 'Q');
    // Setting and then clearing bit 0 of the control port strobes the latched byte to the sink.
    pc::port_out(0x37A, 0x0D);
    pc::port_out(0x37A, 0x0C);
    EXPECT_EQ(lpt1, std::vector<uint8_t>{'Q'});
    EXPECT_EQ(pc::port_in(0x379), 0xD8);
    EXPECT_EQ(pc::port_in(0x3BD), 0x78) << "LPT3 at 3BCh answers inside the video range (no printer)";
}

TEST_F(Ports, MemoryBdaAndRom) {
    // BDA words: LPT1 base at 40:08, COM1 base at 40:00, and 640 KB of memory at 40:13.
    EXPECT_EQ(pc::peek16(0x40, 0x08), 0x378);
    EXPECT_EQ(pc::peek16(0x40, 0x00), 0x3F8);
    EXPECT_EQ(pc::peek16(0x40, 0x13), 640);
    // F000:FFFE holds the machine model byte, FCh.
    EXPECT_EQ(pc::peek8(0xF000, 0xFFFE), 0xFC);
    pc::poke8(0xF000, 0xFFFE, 0x00);
    EXPECT_EQ(pc::peek8(0xF000, 0xFFFE), 0xFC) << "ROM ignores writes";
    // A word at offset FFFFh puts its low byte there and its high byte at offset 0000h of the same
    // segment.
    pc::poke16(0x1234, 0xFFFF, 0xA55A);
    EXPECT_EQ(pc::peek8(0x1234, 0xFFFF), 0x5A);
    EXPECT_EQ(pc::peek8(0x1234, 0x0000), 0xA5) << "the word wraps inside its segment";
    EXPECT_EQ(pc::peek8(0xFFFF, 0x0010), pc::peek8(0x0000, 0x0000)) << "A20 off: 1 MB wraps to 0";
    // FFFF:0000 and F000:FFF0 are both linear FFFF0h, so they give the same pointer; at FFFF:0010
    // the pointer is null.
    EXPECT_EQ(pc::memory_pointer(0xFFFF, 0x0000, 16), pc::memory_pointer(0xF000, 0xFFF0));
    EXPECT_EQ(pc::memory_pointer(0xFFFF, 0x0010, 1), nullptr);
    uint16_t segment = 0, offset = 0;
    pc::get_interrupt_vector(0x60, segment, offset);
    // Vector 60h leads to CFh, an IRET opcode.
    EXPECT_EQ(pc::peek8(segment, offset), 0xCF) << "unused vectors point at an IRET";
}

}  // namespace
