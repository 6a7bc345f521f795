/*
 * These tests drive the buffered input reader through its shared globals and check what it leaves
 * in them. A test opens a file built by make_file, then reads bytes, words and longs, refills the
 * buffer, seeks, tells, asks the size and closes. It checks the bytes served and the at_eof,
 * io_error and last_byte flags. Word and long byte order follow image_info.big_endian. With
 * report_errors set, the end of the file is reported on screen. Opening, closing, reading or
 * locating a file in the wrong state ends the program with code 1 and a message.
 */
#include <numeric>

#include "buffered_test_files.h"
#include "readers/image_info.h"

namespace {

using BufferedFileTest = ReaderFilesTest;

// Adding i / 251 shifts the pattern every 251 bytes, so it does not repeat every 256 bytes. A byte
// served from a wrong buffer offset therefore shows up: byte 256 is 1, while byte 0 is 0.
std::vector<uint8_t> counting_bytes(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(i * 7 + i / 251);
    return bytes;
}

// The bytes are 12 34 01 02 03 04. Little-endian they read as word 0x3412 and long 0x04030201;
// big-endian they read as 0x1234 and 0x01020304.
TEST_F(BufferedFileTest, WordsAndLongsFollowTheByteOrderFlag) {
    struct Case {
        uint16_t big_endian;
        uint16_t word;
        uint32_t longword;
    };
    const Case cases[] = {
        {0, 0x3412, 0x04030201},
        {1, 0x1234, 0x01020304},
    };
    std::string name = make_file("ORDER.BIN", {0x12, 0x34, 0x01, 0x02, 0x03, 0x04});
    for (const Case& c : cases) {
        // The file is reopened for each case so that reading starts again at the first byte.
        open(name);
        image_info.big_endian = c.big_endian;
        EXPECT_EQ(read_word(), c.word);
        EXPECT_EQ(read_long(), c.longword);
        close_input();
    }
    image_info.big_endian = 0;
}

// The second word has only its low byte, 0x56, so the missing high byte reads as zero. Clearing
// report_errors keeps the end of the file silent.
TEST_F(BufferedFileTest, MissingBytesOfAWordReadAsZero) {
    open(make_file("ODD.BIN", {0x12, 0x34, 0x56}));
    report_errors = 0;
    EXPECT_EQ(read_word(), 0x3412);
    EXPECT_EQ(read_word(), 0x0056);
    EXPECT_EQ(at_eof, 1);
}

// last_byte is set to 0x55 first to show that a read at the end writes 0 into it. Three reads
// reach the end, but the message is expected only once.
TEST_F(BufferedFileTest, EmptyFileEndsAtOnceAndSaysSoOnce) {
    open(make_file("EMPTY.BIN", {}));
    EXPECT_EQ(input_file.file_size, 0u);
    last_byte = 0x55;
    EXPECT_EQ(read_byte(), 0);
    EXPECT_EQ(at_eof, 1);
    EXPECT_EQ(last_byte, 0);
    EXPECT_EQ(read_byte(), 0);
    EXPECT_EQ(read_word(), 0);
    EXPECT_EQ(count_of(screen_text(), "Error: Unexpected End of file"), 1u) << screen_text();
}

TEST_F(BufferedFileTest, SilentAtTheEndWhileErrorsAreNotReported) {
    open(make_file("EMPTY.BIN", {}));
    report_errors = 0;
    EXPECT_EQ(read_byte(), 0);
    EXPECT_EQ(at_eof, 1);
    EXPECT_EQ(count_of(screen_text(), "Unexpected"), 0u);
}

// A file of exactly one buffer fills the buffer without reaching the end. Only the next refill,
// which gets no bytes, sets at_eof, and io_error stays 0 because reaching the end is not an I/O
// error.
TEST_F(BufferedFileTest, ExactlyOneBufferThenTheEnd) {
    std::vector<uint8_t> bytes = counting_bytes(input_buffer_size);
    open(make_file("FULL.BIN", bytes));
    refill_buffer();
    EXPECT_EQ(input_file.buffer_count, input_buffer_size);
    EXPECT_EQ(at_eof, 0);
    input_file.buffer_pos = input_file.buffer_count;
    refill_buffer();
    EXPECT_EQ(input_file.buffer_count, 0);
    EXPECT_EQ(at_eof, 1);
    EXPECT_EQ(io_error, 0);
}

// The file spans three refills plus 123 bytes. Position checks every 4999 bytes fall at varying
// offsets within each buffer. Position and status start at 1 so that tell_input must write both.
TEST_F(BufferedFileTest, ServesEveryByteAcrossRefillsAndTellsWhereItIs) {
    std::vector<uint8_t> bytes = counting_bytes(3 * input_buffer_size + 123);
    open(make_file("LONG.BIN", bytes));
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 4999 == 0) {
            uint32_t position = 1;
            uint16_t status = 1;
            tell_input(position, status);
            ASSERT_EQ(status, 0);
            ASSERT_EQ(position, i);
        }
        ASSERT_EQ(read_byte(), bytes[i]) << i;
    }
    EXPECT_EQ(at_eof, 0);
    report_errors = 0;
    EXPECT_EQ(read_byte(), 0);
    EXPECT_EQ(at_eof, 1);
}

TEST_F(BufferedFileTest, SeeksInsideTheBufferBehindItAndToTheEnd) {
    std::vector<uint8_t> bytes = counting_bytes(2 * input_buffer_size + 500);
    open(make_file("SEEK.BIN", bytes));
    report_errors = 0;
    struct Case {
        uint32_t target;
        uint16_t status;
    };
    // Read into the second buffer first, so that targets lie before, in and after it.
    for (uint32_t i = 0; i < input_buffer_size + 10; ++i) read_byte();
    // One byte past the size is refused; a seek to exactly the size is allowed, as the next test
    // shows.
    const Case cases[] = {
        {input_buffer_size + 5, 0},        // a few bytes back, still buffered
        {100, 0},                          // before the buffered block: read again from DOS
        {2 * input_buffer_size + 100, 0},  // ahead of the buffer
        {uint32_t(bytes.size()) + 1, seek_beyond_end},
    };
    for (const Case& c : cases) {
        uint16_t status = 1234;
        seek_input(c.target, status);
        EXPECT_EQ(status, c.status) << c.target;
        if (c.status != 0) continue;
        uint32_t position = 0;
        tell_input(position, status);
        EXPECT_EQ(position, c.target);
        EXPECT_EQ(read_byte(), bytes[c.target]) << c.target;
    }
}

// A seek to the size succeeds, and the next read gives 0 and sets at_eof. Seeking back clears
// at_eof and serves byte 3.
TEST_F(BufferedFileTest, SeekToTheSizeMeetsTheEndAndASeekClearsIt) {
    std::vector<uint8_t> bytes = counting_bytes(40);
    open(make_file("TAIL.BIN", bytes));
    report_errors = 0;
    uint16_t status = 1;
    seek_input(40, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_byte(), 0);
    EXPECT_EQ(at_eof, 1);
    seek_input(3, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(at_eof, 0);
    EXPECT_EQ(read_byte(), bytes[3]);
}

// Asking for the size must not move the read position, so the eleventh byte still comes next.
TEST_F(BufferedFileTest, SizeLeavesThePositionAlone) {
    std::vector<uint8_t> bytes = counting_bytes(20000);
    open(make_file("SIZE.BIN", bytes));
    for (int i = 0; i < 10; ++i) read_byte();
    uint32_t size = 0;
    input_size(size);
    EXPECT_EQ(size, 20000u);
    EXPECT_EQ(read_byte(), bytes[10]);
}

TEST_F(BufferedFileTest, FailedOpenLeavesItClosedWithTheDosError) {
    open_input(dos_name("NOFILE.BIN").c_str(), at_eof, io_error, last_byte);
    EXPECT_NE(io_error, 0);
    EXPECT_EQ(input_file.is_open, 0);
}

// Each misuse must end the program by throwing pc::ProgramExit with code 1, after writing "INPUT
// Error: " and its message on the screen.
TEST_F(BufferedFileTest, MisuseEndsTheProgramWithItsMessage) {
    std::string name = make_file("ONE.BIN", {1, 2, 3});
    struct Case {
        const char* message;
        void (*misuse)(const std::string& name);
    };
    const Case cases[] = {
        {"Attempted open on already open file",
         [](const std::string& n) {
             open_input(n.c_str(), at_eof, io_error, last_byte);
             open_input(n.c_str(), at_eof, io_error, last_byte);
         }},
        {"Attempted close on file not open",
         [](const std::string& n) {
             open_input(n.c_str(), at_eof, io_error, last_byte);
             close_input();
             close_input();
         }},
        {"Attempted read on file not open", [](const std::string&) { read_byte(); }},
        {"Attempted to find handle on file not open",
         [](const std::string&) {
             uint32_t p = 0;
             uint16_t s = 0;
             tell_input(p, s);
         }},
        {"Attempted to find handle on file not open",
         [](const std::string&) {
             uint16_t s = 0;
             seek_input(0, s);
         }},
    };
    for (const Case& c : cases) {
        // SetUp runs again for each case so that every misuse starts from a fresh screen and
        // reader state.
        SetUp();
        int code = -1;
        try {
            c.misuse(name);
        } catch (const pc::ProgramExit& e) {
            code = e.code;
        }
        EXPECT_EQ(code, 1) << c.message;
        EXPECT_NE(screen_text().find(std::string("INPUT Error: ") + c.message), std::string::npos)
            << screen_text();
        // The file is marked closed by hand rather than with close_input, which would itself be a
        // misuse in the cases where the file is already closed.
        input_file.is_open = 0;
        input_file.handle = closed_handle;
    }
}

}  // namespace
