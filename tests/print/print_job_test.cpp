// Job start and end: the checks and their messages in order, band bytes and buffers, the
// start and end sequences, and the print file closed on every path.
#include "print/print_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/program_directory.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/port_sinks.h"
#include "print/band_state.h"
#include "print/postscript_output.h"
#include "print/postscript_prolog.h"
#include "print/print_channel.h"
#include "print/printer_table.h"
#include "print/row_sink.h"
#include "run/line_files.h"
#include "run/memory_blocks.h"

namespace {

using Bytes = std::vector<uint8_t>;

class JobControlTest : public DosDriveTest {
  protected:
    void SetUp() override {
        DosDriveTest::SetUp();
        reset_printer_table();
        reset_print_channel();
        pc::set_port_sink(pc::PortDevice::lpt1, [this](uint8_t b) {
            sent.push_back(b);
            return true;
        });
    }
    void TearDown() override {
        close_print_file();
        for (uint8_t*& buffer : band_state.band_buffer) {
            free_far(buffer);
            buffer = nullptr;
        }
        reset_band_state();
        reset_printer_table();
        pc::set_port_sink(pc::PortDevice::lpt1, nullptr);
        DosDriveTest::TearDown();
    }
    static Bytes bytes_of(const CountedString& s) { return Bytes(s.bytes, s.bytes + s.count); }
    bool file_exists(const char* name) { return std::filesystem::exists(directory + "/" + name); }
    Bytes sent;
};

// Each failure of the job start, in the order the checks are made: the printer number before
// the device, the device before anything is opened or sent.
TEST_F(JobControlTest, StartMessagesInTheirOrder) {
    pc::poke16(0x40, 0x02, 0);  // COM2 not fitted
    struct Case {
        uint16_t printer;
        const char* device;
        const char* message;
    };
    const Case cases[] = {
        {0, "NUL:", "Invalid printer"},
        {15, "LPT1", "Invalid printer"},
        {1, "NUL:", "Invalid print device"},
        {1, "", "Invalid print device"},
        {14, "CON", "Invalid print device"},
        {1, "L:\\NO\\DIR\\OUT.PRN", "Cannot open print file"},
        {5, "COM2", "Com port not present"},
        {1, "LPT2", "Error writing to print device"},  // nothing attached: time-out
        {14, "LPT3:", "Error writing to print device"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(start_print_job(c.printer, 480, 100, 0, 0, c.device), c.message)
            << c.printer << " " << c.device;
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(file_exists("NUL"));
}

TEST_F(JobControlTest, BandBytesAndBuffers) {
    struct Case {
        uint16_t printer;
        uint16_t width;
        uint16_t bits_per_sample;  // PostScript only
        uint16_t band_bytes;
        int buffers;
    };
    const Case cases[] = {
        {5, 2400, 0, 300, 1}, {7, 1281, 0, 161, 1}, {1, 1920, 0, 1920, 1},
        {11, 480, 0, 480, 1}, {4, 480, 0, 480, 3},  {9, 720, 0, 720, 3},
        {10, 720, 0, 720, 3}, {14, 100, 1, 13, 1},  {14, 100, 8, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        if (c.bits_per_sample)
            ps_set_parameters(0, 1100, 640, 400, 100, 100, 0, c.width, 10, c.bits_per_sample);
        ASSERT_STREQ(start_print_job(c.printer, c.width, 10, 0, 0, "LPT1"), "");
        EXPECT_EQ(band_state.band_bytes, c.band_bytes);
        EXPECT_EQ(band_state.row_count, 0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(band_state.band_buffer[i] != nullptr, i < c.buffers) << i;
        // The job's buffers stay until the next start, which gives the old ones back first.
        const uint32_t after_one = far_heap_free();
        ASSERT_STREQ(start_print_job(c.printer, c.width, 10, 0, 0, "LPT1"), "");
        EXPECT_EQ(far_heap_free(), after_one) << "no buffer is lost between jobs";
        for (uint8_t*& buffer : band_state.band_buffer) {
            free_far(buffer);
            buffer = nullptr;
        }
    }
}

TEST_F(JobControlTest, BufferAllocationFailures) {
    pc::MachineConfig small;
    small.program_path = "L:\\LUMORA.EXE";
    small.host_program_directory = directory;
    // 2000 bytes more than other tests' blocks still take.
    small.far_heap_bytes = pc::config().far_heap_bytes - far_heap_free() + 2000;
    pc::boot(small);
    EXPECT_STREQ(start_print_job(1, 1920, 8, 0, 0, "LPT1"), "") << "1922 bytes fit";
    EXPECT_STREQ(start_print_job(9, 640, 24, 0, 0, "LPT1"), "Insufficient memory") << "three of 642 do not";

    uint8_t* block = static_cast<uint8_t*>(alloc_far(64));
    ASSERT_NE(block, nullptr);
    std::fill(block, block + 64, 0);
    uint8_t* stray = block + 32;  // not a block the heap gave out
    EXPECT_STREQ(alloc_band_buffer(10, stray), "Error freeing memory");
    EXPECT_EQ(stray, block + 32) << "left as it was";
    uint8_t* buffer = nullptr;
    EXPECT_STREQ(alloc_band_buffer(100, buffer), "");
    EXPECT_NE(buffer, nullptr);
    free_far(buffer);
    free_far(block);
}

// What the job sends at its start and end, for a dot-matrix printer and for PostScript.
TEST_F(JobControlTest, StartAndEndSequences) {
    ASSERT_STREQ(start_print_job(3, 80, 8, 0, 0, "LPT1"), "");
    EXPECT_EQ(sent, bytes_of(printer_table[2].start_seq));
    sent.clear();
    EXPECT_STREQ(end_print_job(0), "");
    EXPECT_EQ(sent, (Bytes{0x1B, 0x41, 0x0C}));
    ASSERT_STREQ(start_print_job(3, 80, 8, 0, 0, "LPT1"), "");
    sent.clear();
    EXPECT_STREQ(end_print_job(1), "");
    EXPECT_EQ(sent, (Bytes{0x1B, 0x41, 0x0C, 0x0C}));

    sent.clear();
    ps_set_parameters(0, 1100, 640, 400, 100, 100, 0, 640, 480, 8);
    ASSERT_STREQ(start_print_job(14, 640, 480, 0, 0, "LPT1"), "");
    EXPECT_EQ(std::string(sent.begin(), sent.end()),
              std::string(postscript_prolog) + "0 1100 640 400 100 100 0 640 480 8 pgg\r\n");
}

// Esc while the start sequence goes out: "user abort", and a print file is closed again
// (with what was written before the abort) instead of being left open.
TEST_F(JobControlTest, EscDuringTheStart) {
    ASSERT_TRUE(pc::keyboard_push(0x011B));
    EXPECT_STREQ(start_print_job(1, 480, 8, 0, 0, "LPT1"), "user abort");
    EXPECT_EQ(sent, Bytes{0x1B}) << "the keyboard is read after the first byte";

    ASSERT_TRUE(pc::keyboard_push(0x011B));
    EXPECT_STREQ(start_print_job(5, 2400, 8, 0, 0, "L:\\ABORT.PRN"), "user abort");
    EXPECT_FALSE(print_file_write_failed());
    EXPECT_TRUE(close_print_file()) << "nothing was open any more";
    EXPECT_EQ(read_host_file("ABORT.PRN"), "\x1B");
}

// A failure after the start is not lost: the job end reports it.
TEST_F(JobControlTest, EndReportsBytesThatWereNotDelivered) {
    ASSERT_STREQ(start_print_job(1, 16, 8, 0, 0, "LPT1"), "");
    pc::set_port_sink(pc::PortDevice::lpt1, [](uint8_t) { return false; });  // the printer goes away
    const Bytes black(16, 0);
    for (int row = 0; row < 8; ++row) print_row(black.data());
    EXPECT_STREQ(end_print_job(1), "Error writing to print device");
    ASSERT_STREQ(start_print_job(1, 16, 8, 0, 0, "LPT2"), "Error writing to print device");
}

TEST_F(JobControlTest, PrintFileIsClosedAtTheEndWhateverHappened) {
    ASSERT_STREQ(start_print_job(3, 80, 8, 0, 0, "L:\\JOB.PRN"), "");
    ASSERT_TRUE(pc::keyboard_push(0x011B));
    const Bytes white(80, 1);
    for (int row = 0; row < 16 && !print_channel.abort; ++row) print_row(white.data());
    EXPECT_EQ(print_channel.abort, 1);
    EXPECT_STREQ(end_print_job(1), "") << "an abort is no failure";
    EXPECT_TRUE(close_print_file()) << "already closed";
    const std::string file = read_host_file("JOB.PRN");
    EXPECT_EQ(file.substr(0, 3), "\x1B\x41\x08") << "what came before the abort is kept";
    EXPECT_EQ(file.find("\x1B\x41\x0C\x0C"), std::string::npos) << "the end sequence is skipped";

    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::filesystem::create_symlink("/dev/full", directory + "/FULL.PRN");
    // A start sequence that fits the stream's buffer fails only when the file is closed...
    ASSERT_STREQ(start_print_job(3, 80, 8, 0, 0, "L:\\FULL.PRN"), "");
    EXPECT_STREQ(end_print_job(0), "Error writing to print device");
    // ...a PostScript prolog fills it, so the start fails and closes the file.
    ps_set_parameters(0, 1100, 640, 400, 100, 100, 0, 8, 8, 1);
    EXPECT_STREQ(start_print_job(14, 8, 8, 0, 0, "L:\\FULL.PRN"), "Error writing to print device");
    EXPECT_TRUE(close_print_file()) << "already closed";
}

}  // namespace
