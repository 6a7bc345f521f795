// The print channel against the PC's ports, DOS devices and files: what reaches each
// device, what a failing or absent device reports, Esc and XON/XOFF.
#include "print/print_channel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/key_names.h"
#include "common/program_directory.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/port_sinks.h"
#include "run/line_files.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr pc::PortDevice all_ports[] = {pc::PortDevice::lpt1, pc::PortDevice::lpt2, pc::PortDevice::lpt3,
                                        pc::PortDevice::com1, pc::PortDevice::com2};

class PrintChannelTest : public DosDriveTest {
  protected:
    void SetUp() override {
        DosDriveTest::SetUp();
        reset_print_channel();
    }
    void TearDown() override {
        close_print_file();
        for (auto device : all_ports) {
            pc::set_port_sink(device, nullptr);
            pc::set_port_talk_back(device, nullptr);
        }
        pc::set_input_pump(nullptr);
        DosDriveTest::TearDown();
    }
    // Attaches a printer to every port; each keeps what it receives.
    void attach_all() {
        for (size_t i = 0; i < 5; ++i)
            pc::set_port_sink(all_ports[i], [this, i](uint8_t b) {
                received[i].push_back(b);
                return true;
            });
    }
    static void press(const char* key) {
        std::string_view name;
        size_t i = 0;
        ASSERT_TRUE(pc::keyboard_push(key_at(key, i, name)));
    }
    Bytes received[5];
};

TEST(PrintDeviceNames, CodesAndValidity) {
    struct Case {
        const char* name;
        uint16_t code;
        bool valid;
    };
    const Case cases[] = {
        {"LPT1", 1, true},     {"LPT2:", 2, true},   {"LPT2", 2, true},     {"LPT3:", 3, true},
        {"COM1", 10, true},    {"COM2:", 11, true},  {"lpt2:", 0, true},    {"lpt1:", 0, true},
        {"LPT4", 0, true},     {"OUT.PRN", 0, true}, {"", 0, false},        {"NUL", 0x7F, false},
        {"CON:", 0x7F, false}, {"PRN", 0x7F, false}, {"AUX:", 0x7F, false}, {"NUL:", 0x7F, false},
        {"LPT1::", 0, true},   {" LPT1", 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(device_code(c.name), c.code) << '"' << c.name << '"';
        EXPECT_EQ(print_device_valid(c.name), c.valid) << '"' << c.name << '"';
    }
}

// The same sequence to each kind of device reaches that device and nothing else; lower-case
// names are files for the channel, which DOS turns into its devices.
TEST_F(PrintChannelTest, BytesReachTheNamedDevice) {
    attach_all();
    struct Case {
        const char* device;
        int port;  // index into received, -1: the host file OUT.PRN
    };
    const Case cases[] = {{"LPT1", 0},  {"LPT2:", 1}, {"LPT3", 2}, {"COM1:", 3},       {"COM2", 4},
                          {"lpt1:", 0}, {"prn", 0},   {"com2", 4}, {"L:\\OUT.PRN", -1}};
    const uint8_t sequence[] = {4, 0x1B, 0x40, 0x00, 0x0C};
    for (const Case& c : cases) {
        for (Bytes& r : received) r.clear();
        ASSERT_STREQ(open_print_channel(c.device), "") << c.device;
        EXPECT_EQ(send_counted(sequence), 0) << c.device;
        EXPECT_EQ(send_text("ok\r\n"), 0) << c.device;
        EXPECT_EQ(send_print_byte(0xFF), 0) << c.device;
        if (print_channel.kind == channel_file) {
            EXPECT_TRUE(close_print_file());
        }
        const Bytes expected = {0x1B, 0x40, 0x00, 0x0C, 'o', 'k', '\r', '\n', 0xFF};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(received[i], i == c.port ? expected : Bytes{}) << c.device << " port " << i;
        if (c.port < 0) {
            const std::string file = read_host_file("OUT.PRN");
            EXPECT_EQ(Bytes(file.begin(), file.end()), expected);
        }
        EXPECT_EQ(print_channel.write_failed, 0);
    }
    const uint8_t empty[] = {0};
    EXPECT_EQ(send_counted(empty), 0);
}

TEST_F(PrintChannelTest, OpenFailures) {
    EXPECT_STREQ(open_print_channel("L:\\NO\\SUCH\\OUT.PRN"), "Cannot open print file");
    EXPECT_STREQ(open_print_channel("COM1"), "") << "a serial port with nothing attached still has its chip";
    pc::poke16(0x40, 0x02, 0);  // COM2 not fitted
    EXPECT_STREQ(open_print_channel("COM2:"), "Com port not present");
    EXPECT_STREQ(open_print_channel("LPT2"), "") << "parallel ports are not tested when opened";
}

// A port with nothing attached, or a device that goes away, gives the port's failure bits
// instead of hanging; the byte sequences stop at the failing byte.
TEST_F(PrintChannelTest, AbsentAndFailingDevices) {
    const uint8_t sequence[] = {3, 'a', 'b', 'c'};
    struct Case {
        const char* device;
        uint16_t status;
    };
    const Case nothing_attached[] = {
        {"LPT1", 0x2100},                     // time-out, and the port reads paper out
        {"COM1", 0x8000},                     // time-out waiting for DSR and CTS
        {"lpt1:", status_file_write_failed},  // DOS wrote nothing to its device: seen at the flush
    };
    for (const Case& c : nothing_attached) {
        ASSERT_STREQ(open_print_channel(c.device), "") << c.device;
        uint16_t status = send_counted(sequence);
        if (print_channel.kind == channel_file) {
            EXPECT_EQ(status, 0) << "still in the stream's buffer";
            EXPECT_FALSE(close_print_file()) << c.device;
            status = send_print_byte('d');
            EXPECT_EQ(status, 0) << "a closed print file takes nothing";
            continue;
        }
        EXPECT_EQ(status, c.status) << c.device;
        EXPECT_EQ(print_channel.write_failed, 1) << c.device;
    }

    Bytes lpt2;
    pc::set_port_sink(pc::PortDevice::lpt2, [&](uint8_t b) {
        if (lpt2.size() == 2) return false;  // the device goes away at the third byte
        lpt2.push_back(b);
        return true;
    });
    ASSERT_STREQ(open_print_channel("LPT2"), "");
    EXPECT_EQ(print_channel.write_failed, 0) << "cleared by the open";
    EXPECT_NE(send_text("abcdef"), 0);
    EXPECT_EQ(lpt2, (Bytes{'a', 'b'}));
}

// A full disk: the print file's bytes fail when its buffer is written, and from then on.
TEST_F(PrintChannelTest, PrintFileOnAFullDisk) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::filesystem::create_symlink("/dev/full", directory + "/FULL.PRN");
    ASSERT_STREQ(open_print_channel("L:\\FULL.PRN"), "");
    uint16_t status = 0;
    int sent = 0;
    for (; sent < 2000 && status == 0; ++sent) status = send_print_byte(uint8_t(sent));
    EXPECT_EQ(status, status_file_write_failed);
    EXPECT_LE(sent, 520) << "noticed when the first buffer is written";
    EXPECT_EQ(print_channel.write_failed, 1);
    EXPECT_FALSE(close_print_file());
}

// Esc is looked for at every 8th byte sent without a reset of the counter (raster data) and
// at every byte of a sequence; after it nothing more reaches the device until a new open.
TEST_F(PrintChannelTest, EscAbortsAndEverySendAfterIsSkipped) {
    attach_all();
    ASSERT_STREQ(open_print_channel("LPT1"), "");
    for (int i = 0; i < 3; ++i) send_print_byte(uint8_t(i));  // counter 0 1 2: looked at 0
    press("x");
    press("{Esc}");
    for (int i = 3; i < 20; ++i) send_print_byte(uint8_t(i));
    // Counter 8 reads "x" (thrown away), counter 16 reads Esc after sending its byte.
    EXPECT_EQ(received[0].size(), 17u);
    EXPECT_EQ(print_channel.abort, 1);
    EXPECT_TRUE(pc::keyboard_empty());
    EXPECT_EQ(send_text("more"), 0);
    const uint8_t sequence[] = {2, 'a', 'b'};
    EXPECT_EQ(send_counted(sequence), 0);
    EXPECT_EQ(received[0].size(), 17u);
    EXPECT_EQ(print_channel.write_failed, 0) << "an abort is no write failure";

    ASSERT_STREQ(open_print_channel("LPT1"), "");
    EXPECT_EQ(print_channel.abort, 0);
    press("{Esc}");
    send_text("abc");
    EXPECT_EQ(received[0].size(), 18u) << "a sequence looks at the keyboard at its first byte";
}

// A serial printer that sends XOFF holds the output until it sends XON; Esc still ends the
// wait of a printer that stays silent.
TEST_F(PrintChannelTest, SerialFlowControl) {
    attach_all();
    // After the first byte the printer sends XOFF, stays silent for a while, sends XON and
    // then some other byte.
    int quiet_looks = 0;
    size_t sent_when_released = 99;
    std::vector<int> answers;
    pc::set_port_talk_back(pc::PortDevice::com1, [&]() -> int {
        if (received[3].size() == 1 && answers.empty()) {
            answers = {flow_xoff};
            return flow_xoff;
        }
        if (answers.size() == 1 && ++quiet_looks == 40) {
            sent_when_released = received[3].size();
            answers = {flow_xoff, flow_xon};
            return flow_xon;
        }
        if (answers.size() == 2) {
            answers.push_back('z');  // other bytes from the printer are read and ignored
            return 'z';
        }
        return -1;
    });
    ASSERT_STREQ(open_print_channel("COM1"), "");
    EXPECT_EQ(send_text("hello"), 0);
    EXPECT_EQ(received[3], (Bytes{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(sent_when_released, 1u) << "nothing was sent while XOFF held";
    EXPECT_EQ(print_channel.flow_state, flow_xon);

    bool xoff_sent = false;
    pc::set_port_talk_back(pc::PortDevice::com1,
                           [&] { return std::exchange(xoff_sent, true) ? -1 : flow_xoff; });
    int polls = 0;
    pc::set_input_pump([&](bool) {
        if (++polls == 100) press("{Esc}");
    });
    EXPECT_EQ(send_print_byte('!'), 0) << "returns once Esc is read";
    EXPECT_EQ(print_channel.flow_state, flow_xoff);
    EXPECT_EQ(print_channel.abort, 1);
    EXPECT_GE(polls, 100);
    EXPECT_EQ(received[3].back(), 'o') << "the held byte was not sent";
    ASSERT_STREQ(open_print_channel("COM1"), "");
    EXPECT_EQ(print_channel.flow_state, flow_xon) << "a new open forgets the XOFF";
}

TEST_F(PrintChannelTest, PrintTextClosesItsFile) {
    attach_all();
    EXPECT_STREQ(print_text("Slide 1", "L:\\TEXT.PRN"), "");
    EXPECT_EQ(read_host_file("TEXT.PRN"), "Slide 1") << "closed, so every byte is there";
    EXPECT_STREQ(print_text("to the printer", "LPT3:"), "");
    EXPECT_EQ(std::string(received[2].begin(), received[2].end()), "to the printer");
    EXPECT_STREQ(print_text("x", "L:\\NO\\DIR\\X.PRN"), "Cannot open print file");
    pc::set_port_sink(pc::PortDevice::lpt2, nullptr);
    EXPECT_STREQ(print_text("lost", "LPT2"), "Error writing to print device") << "nothing attached";
    EXPECT_STREQ(print_text("lost", "lpt2"), "Error writing to print device")
        << "the DOS device, seen at the close";
}

}  // namespace
