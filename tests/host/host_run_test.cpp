// Whole runs on the host with a stand-in program entry, through the none front end.
#include "host/host_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/clock.h"
#include "pc/dos.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/registers.h"
#include "pc/video_bios.h"

namespace host {
namespace {

namespace fs = std::filesystem;

std::vector<uint16_t> keys_read;
std::vector<uint64_t> clock_at_read;
std::vector<std::string> arguments;

// Builds a null-terminated argv with "lumora" as the program name in front of the words. The
// pointers point into storage, which has to outlive the call to run_on_host.
int run(std::vector<std::string> words, ProgramEntry entry) {
    keys_read.clear();
    clock_at_read.clear();
    arguments.clear();
    std::vector<std::string> storage{"lumora"};
    storage.insert(storage.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    return run_on_host(int(storage.size()), argv.data(), entry, "lumora");
}

// Reads keys until Esc, then exits with 7.
int read_until_esc(int argc, char** argv) {
    // Keeps the arguments the entry received, so a test can see which words were taken as host
    // options.
    for (int i = 0; i < argc; ++i) arguments.push_back(argv[i]);
    for (;;) {
        uint16_t key = pc::bios_read_key();
        keys_read.push_back(key);
        // The clock at each read, so a test can measure how far a {wait} step moved it.
        clock_at_read.push_back(pc::clock_elapsed());
        // 011Bh is the word the key script gives {Esc}.
        if (key == 0x011B) return 7;
    }
}

// Echoes the keys it reads on a text screen, until Esc.
int echo_until_esc(int, char**) {
    pc::bios_set_mode(3);
    for (;;) {
        uint16_t key = pc::bios_read_key();
        if (key == 0x011B) return 0;
        // uint8_t(key) keeps the character byte of the key word.
        pc::bios_teletype(uint8_t(key), 0, 7);
    }
}

// Waits for keys by polling and reading the clock, as a viewer does.
int poll_for_ever(int, char**) {
    for (;;) {
        uint16_t key = 0;
        // The key is read only after a peek finds one, so the entry never blocks in a read and
        // loops until the host ends the run.
        if (pc::bios_peek_key(key)) keys_read.push_back(pc::bios_read_key());
        pc::clock_read();
    }
}

// Prints "OK" on LPT1 through the printer BIOS.
int print_ok(int, char**) {
    for (char c : {'O', 'K'}) {
        pc::Registers r;
        r.ax = uint8_t(c);  // AH 00h: print the character in AL
        r.dx = 0;           // LPT1
        pc::raise_interrupt(0x17, r);
    }
    return 0;
}

// Writes a page to the file named by its argument before every key it reads, and never
// closes the file.
uint16_t print_handle = 0;
// print_handle lives outside the entry, so after the run the test can try it and see that DOS
// closed the file.
int print_a_page_per_key(int, char** argv) {
    // argv[1] is the program's first argument, the path the test passes after its host options.
    if (pc::dos_create(argv[1], 0, print_handle) != 0) return 1;
    for (;;) {
        uint16_t done = 0;
        // One page is written before each read, so three reads leave three pages even though the
        // third read gets Ctrl-C.
        pc::dos_write(print_handle, "page", 4, done);
        keys_read.push_back(pc::bios_read_key());
    }
}

int exit_through_dos(int, char**) {
    pc::bios_read_key();
    // The run's status is the code passed here, 3, as DosExitCodeIsTheStatus checks.
    pc::dos_exit(3);
}

TEST(HostRun, ScriptKeysReachTheProgramInOrder) {
    EXPECT_EQ(run({"--display=none", "--keys=aB{F1}{Esc}", "-s3", "x.gif"}, read_until_esc), 7);
    // Each key word holds the scan code high and the character low: b and B share scan code 30h,
    // and F1 has character 0.
    EXPECT_EQ(keys_read, (std::vector<uint16_t>{0x1E61, 0x3042, 0x3B00, 0x011B}));
    // The host options are gone; the program sees its name and its own words only.
    EXPECT_EQ(arguments, (std::vector<std::string>{"lumora", "-s3", "x.gif"}));
}

TEST(HostRun, UsedUpScriptEndsTheRunWith124) {
    testing::internal::CaptureStderr();
    // 124 is the status when the script runs out while the program still wants keys, with a
    // message on stderr.
    EXPECT_EQ(run({"--display=none", "--keys=ab"}, read_until_esc), 124);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "key script used up\n");
    EXPECT_EQ(keys_read, (std::vector<uint16_t>{0x1E61, 0x3062}));
}

TEST(HostRun, PollingForEverAlsoEndsOnceTheScriptIsUsedUp) {
    testing::internal::CaptureStderr();
    // A program that only peeks and never blocks in a read is stopped with 124 as well.
    EXPECT_EQ(run({"--display=none", "--keys=x"}, poll_for_ever), 124);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "key script used up\n");
    EXPECT_EQ(keys_read, std::vector<uint16_t>{0x2D78});
}

TEST(HostRun, WaitMovesTheVirtualClockWhenTheProgramBlocks) {
    EXPECT_EQ(run({"--display=none", "--keys=a{wait 25}{Esc}"}, read_until_esc), 7);
    ASSERT_EQ(clock_at_read.size(), 2u);
    // {wait 25} is 25 tenths of a second; the bounds allow 250 to 259 clock units between the two
    // reads.
    EXPECT_GE(clock_at_read[1] - clock_at_read[0], 250u);
    EXPECT_LT(clock_at_read[1] - clock_at_read[0], 260u);
}

TEST(HostRun, DosExitCodeIsTheStatus) { EXPECT_EQ(run({"--display=none", "--keys=a"}, exit_through_dos), 3); }

TEST(HostRun, CtrlCEndsTheRunWith130AndDosClosesTheFilesLeftOpen) {
    fs::path dir = fs::temp_directory_path() / "lumora_host_run_break";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path file = dir / "PAGES.PRN";
    // 130 is the status for Ctrl-C, and the c after it is never read.
    EXPECT_EQ(run({"--display=none", "--keys=ab{Ctrl-C}c", file.string()}, print_a_page_per_key), 130);
    EXPECT_EQ(keys_read, (std::vector<uint16_t>{0x1E61, 0x3062})) << "Ctrl-C is no key for the program";
    uint16_t done = 0;
    EXPECT_EQ(pc::dos_write(print_handle, "x", 1, done), pc::dos_error::invalid_handle) << "closed by DOS";
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Three pages: one before each of the three reads, the last of which ends the run.
    EXPECT_EQ(text, "pagepagepage");
    fs::remove_all(dir);
}

TEST(HostRun, SnapshotsAreWritten) {
    fs::path dir = fs::temp_directory_path() / "lumora_host_run_snaps";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string keys = "--keys=a{snap " + (dir / "mid").string() + "}{Esc}";
    std::string on_exit = "--snap-on-exit=" + (dir / "end").string();
    EXPECT_EQ(run({"--display=none", keys, on_exit}, read_until_esc), 7);
    // Both the {snap} step and --snap-on-exit add .png to the base name they are given.
    EXPECT_TRUE(fs::exists(dir / "mid.png"));
    EXPECT_TRUE(fs::exists(dir / "end.png"));
    fs::remove_all(dir);
}

TEST(HostRun, SnapShowsTheScreenAfterTheKeysBeforeIt) {
    fs::path dir = fs::temp_directory_path() / "lumora_host_run_echo";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string keys = "--keys=ab{snap " + (dir / "after_b").string() + "}c{Esc}";
    EXPECT_EQ(run({"--display=none", keys}, echo_until_esc), 0);
    // A snap of a text screen also writes a .txt file, one line for each row of text.
    std::ifstream text(dir / "after_b.txt");
    std::string first_row;
    std::getline(text, first_row);
    // a and b were echoed before the snap and c after it, so row 0 is ab padded with spaces to the
    // 80 columns of mode 3.
    EXPECT_EQ(first_row, "ab" + std::string(78, ' '));
    fs::remove_all(dir);
}

TEST(HostRun, BadHostOptionExits2BeforeTheProgramRuns) {
    testing::internal::CaptureStderr();
    // 2 is the status for a bad host option, with the error on stderr after the program name.
    EXPECT_EQ(run({"--display=none", "--adapter=svga"}, read_until_esc), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "lumora: --adapter=svga: should be vga, ega, ega-mono, cga, mcga, herc, att or none\n");
    // arguments stays empty because the entry never ran.
    EXPECT_TRUE(arguments.empty());
}

TEST(HostRun, PortSinksReceiveThePrintedBytes) {
    fs::path file = fs::temp_directory_path() / "lumora_host_run_lpt1.txt";
    fs::path piped = fs::temp_directory_path() / "lumora_host_run_lpt2.txt";
    fs::remove(file);
    fs::remove(piped);
    EXPECT_EQ(run({"--display=none", "--lpt1=" + file.string()}, print_ok), 0);
    // A sink that starts with | pipes the printed bytes into a shell command; tr turning K into k
    // shows that the pipe got the bytes.
    EXPECT_EQ(run({"--display=none", "--lpt1=|tr K k > " + piped.string()}, print_ok), 0);
    // Reads a whole file byte by byte, giving an empty string when it cannot be opened.
    auto contents = [](const fs::path& path) {
        std::string text;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            for (int c; (c = std::fgetc(f)) != EOF;) text += char(c);
            std::fclose(f);
        }
        return text;
    };
    EXPECT_EQ(contents(file), "OK");
    EXPECT_EQ(contents(piped), "Ok");
    fs::remove(file);
    fs::remove(piped);
}

}  // namespace
}  // namespace host
