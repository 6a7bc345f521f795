// Printer and serial BIOS over the port chips, the port sinks, memory and the ROM.
#include "pc/ports.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/port_sinks.h"
#include "pc/registers.h"

namespace {

class Ports : public ::testing::Test {
  protected:
    void SetUp() override { pc::boot(pc::MachineConfig{}); }
    void TearDown() override {
        for (auto device : {pc::PortDevice::lpt1, pc::PortDevice::lpt2, pc::PortDevice::lpt3,
                            pc::PortDevice::com1, pc::PortDevice::com2}) {
            pc::set_port_sink(device, nullptr);
        }
    }
    pc::Registers call(uint8_t number, uint16_t ax, uint16_t dx) {
        pc::Registers r;
        r.ax = ax;
        r.dx = dx;
        pc::raise_interrupt(number, r);
        return r;
    }
};

TEST_F(Ports, PrinterBiosSendsToTheSinkAndReportsReady) {
    std::vector<uint8_t> lpt3;
    pc::set_port_sink(pc::PortDevice::lpt3, [&](uint8_t b) { lpt3.push_back(b); });
    EXPECT_EQ(call(0x17, 0x0200, 0).ah(), 0x90) << "ready: not busy, selected";
    EXPECT_EQ(call(0x17, 0x0100, 1).ah(), 0x90);
    pc::Registers r = call(0x17, 0x001B, 2);
    EXPECT_EQ(r.ah(), 0x90);
    EXPECT_FALSE(r.carry);
    EXPECT_EQ(lpt3, std::vector<uint8_t>{0x1B});
    r = call(0x17, 0x0041, 3);
    EXPECT_TRUE(r.carry) << "no fourth printer";
    EXPECT_EQ(r.ah(), 0x00) << "AH unchanged";
    // Without a sink the bytes are dropped and the printer still looks ready.
    EXPECT_EQ(call(0x17, 0x0041, 0).ah(), 0x90);
}

TEST_F(Ports, SerialBiosSendsAndTimesOutOnReceive) {
    std::vector<uint8_t> com2;
    pc::set_port_sink(pc::PortDevice::com2, [&](uint8_t b) { com2.push_back(b); });
    pc::Registers r = call(0x14, 0x00A3, 1);  // 2400 bit/s, 8N1
    EXPECT_EQ(r.ah(), 0x60);
    EXPECT_EQ(r.al(), 0xB0);
    EXPECT_EQ(pc::port_in(0x2FB), 0x03);
    r = call(0x14, 0x0111, 1);
    EXPECT_EQ(r.ah() & 0x80, 0);
    EXPECT_EQ(com2, std::vector<uint8_t>{0x11});
    r = call(0x14, 0x0300, 1);
    EXPECT_EQ(r.ax, 0x60B0) << "transmitter empty, modem lines on";
    r = call(0x14, 0x0200, 0);
    EXPECT_EQ(r.ah() & 0x80, 0x80) << "nothing arrives";
    r = call(0x14, 0x0141, 2);
    EXPECT_EQ(r.ax, 0x0141) << "COM3 is not fitted: registers unchanged";
}

TEST_F(Ports, PrinterPortTakesTheByteOnTheStrobe) {
    std::vector<uint8_t> lpt1;
    pc::set_port_sink(pc::PortDevice::lpt1, [&](uint8_t b) { lpt1.push_back(b); });
    pc::port_out(0x378, 'Q');
    EXPECT_TRUE(lpt1.empty());
    EXPECT_EQ(pc::port_in(0x378), 'Q');
    pc::port_out(0x37A, 0x0D);
    pc::port_out(0x37A, 0x0C);
    EXPECT_EQ(lpt1, std::vector<uint8_t>{'Q'});
    EXPECT_EQ(pc::port_in(0x379), 0xD8);
    EXPECT_EQ(pc::port_in(0x3BD), 0xD8) << "LPT3 at 3BCh answers inside the video range";
}

TEST_F(Ports, MemoryBdaAndRom) {
    EXPECT_EQ(pc::peek16(0x40, 0x08), 0x378);
    EXPECT_EQ(pc::peek16(0x40, 0x00), 0x3F8);
    EXPECT_EQ(pc::peek16(0x40, 0x13), 640);
    EXPECT_EQ(pc::peek8(0xF000, 0xFFFE), 0xFC);
    pc::poke8(0xF000, 0xFFFE, 0x00);
    EXPECT_EQ(pc::peek8(0xF000, 0xFFFE), 0xFC) << "ROM ignores writes";
    pc::poke16(0x1234, 0xFFFF, 0xA55A);
    EXPECT_EQ(pc::peek8(0x1234, 0xFFFF), 0x5A);
    EXPECT_EQ(pc::peek8(0x1234, 0x0000), 0xA5) << "the word wraps inside its segment";
    EXPECT_EQ(pc::peek8(0xFFFF, 0x0010), pc::peek8(0x0000, 0x0000)) << "A20 off: 1 MB wraps to 0";
    EXPECT_EQ(pc::memory_pointer(0xFFFF, 0x0000, 16), pc::memory_pointer(0xF000, 0xFFF0));
    EXPECT_EQ(pc::memory_pointer(0xFFFF, 0x0010, 1), nullptr);
    uint16_t segment = 0, offset = 0;
    pc::get_interrupt_vector(0x60, segment, offset);
    EXPECT_EQ(pc::peek8(segment, offset), 0xCF) << "unused vectors point at an IRET";
}

}  // namespace
