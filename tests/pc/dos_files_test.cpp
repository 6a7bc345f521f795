// DOS file handles: access modes, seeks with all three methods, reads past the end,
// errors, device names, the program's directory and the environment.
#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "dos_fixture.h"
#include "pc/dos.h"
#include "pc/dos_host.h"
#include "pc/memory.h"
#include "pc/port_sinks.h"
#include "pc/registers.h"

namespace {

// Adds five host entries to the DosDrive setup, and every test here starts from them: a ten-byte
// file, a directory whose host name holds a space (so DOS reaches it only through its alias
// SUBDIR~1), a file inside that directory, and a read-only file.
class DosFiles : public DosDrive {
  protected:
    void SetUp() override {
        DosDrive::SetUp();
        write_file("digits.txt", "0123456789");
        std::filesystem::create_directory(host("Sub Dir"));
        write_file("Sub Dir/Inner.Txt", "inner");
        write_file("ro.txt", "fixed");
        // Mode 0444 makes the host file read-only, which the tests expect DOS to refuse for write
        // opens, create and delete.
        chmod(host("ro.txt").c_str(), 0444);
    }

    // Reads in 7-byte steps until a read fails or returns zero bytes, so a 5-byte file takes one
    // read of 5 and then one of 0; an error simply ends the loop with what was gathered so far.
    std::string read_all(uint16_t handle) {
        std::string text;
        char buffer[7];
        uint16_t done = 0;
        while (pc::dos_read(handle, buffer, sizeof buffer, done) == 0 && done > 0) text.append(buffer, done);
        return text;
    }
};

// The file holds "0123456789", so every position below can be checked by hand.
TEST_F(DosFiles, SeekMethodsAndReadsPastTheEnd) {
    uint16_t handle = 0;
    ASSERT_EQ(pc::dos_open("DIGITS.TXT", 0, handle), 0);
    uint32_t position = 0;
    char buffer[8] = {};
    uint16_t done = 0;

    // Method 0 counts from the start, giving 4; the read of 3 then returns "456" and leaves the
    // pointer at 7.
    ASSERT_EQ(pc::dos_seek(handle, 0, 4, position), 0);
    EXPECT_EQ(position, 4u);
    ASSERT_EQ(pc::dos_read(handle, buffer, 3, done), 0);
    EXPECT_EQ(std::string(buffer, done), "456");
    // Method 1 counts from the current position: 7 - 2 = 5.
    ASSERT_EQ(pc::dos_seek(handle, 1, -2, position), 0);
    EXPECT_EQ(position, 5u);
    // Method 2 counts from the end: 10 - 1 = 9, which leaves one byte for the 8-byte read that
    // follows.
    ASSERT_EQ(pc::dos_seek(handle, 2, -1, position), 0);
    EXPECT_EQ(position, 9u);
    ASSERT_EQ(pc::dos_read(handle, buffer, 8, done), 0);
    EXPECT_EQ(std::string(buffer, done), "9") << "a short read at the end";
    ASSERT_EQ(pc::dos_read(handle, buffer, 8, done), 0);
    EXPECT_EQ(done, 0) << "end of file reads nothing, without an error";
    // A seek past the end succeeds (10 + 5 = 15), and the read from there returns zero bytes
    // without an error.
    ASSERT_EQ(pc::dos_seek(handle, 2, 5, position), 0);
    EXPECT_EQ(position, 15u);
    ASSERT_EQ(pc::dos_read(handle, buffer, 8, done), 0);
    EXPECT_EQ(done, 0);
    // Before the start: no error, the pointer wraps, and reading gives nothing.
    ASSERT_EQ(pc::dos_seek(handle, 1, -100, position), 0);
    // 15 - 100 = -85, which as an unsigned 32-bit value is 4294967211.
    EXPECT_EQ(position, uint32_t(15 - 100));
    ASSERT_EQ(pc::dos_read(handle, buffer, 8, done), 0);
    EXPECT_EQ(done, 0);
    // No method 3 exists; the handle stays open, as the close after it shows.
    EXPECT_EQ(pc::dos_seek(handle, 3, 0, position), pc::dos_error::invalid_function);
    EXPECT_EQ(pc::dos_close(handle), 0);
    // Once closed, the handle number is rejected by seek and by a second close.
    EXPECT_EQ(pc::dos_seek(handle, 0, 0, position), pc::dos_error::invalid_handle);
    EXPECT_EQ(pc::dos_close(handle), pc::dos_error::invalid_handle);
}

// AH=42h is seek and AL=2 counts from the end; CX:DX is FFFF:FFFD, that is -3, so the result is 10
// - 3 = 7, returned as DX:AX = 0:7.
TEST_F(DosFiles, SeekThroughInt21ReturnsDxAx) {
    uint16_t handle = 0;
    ASSERT_EQ(pc::dos_open("digits.txt", 0, handle), 0);
    pc::Registers r;
    r.ax = 0x4202;
    r.bx = handle;
    r.cx = 0xFFFF;  // CX:DX = -3
    r.dx = 0xFFFD;
    pc::raise_interrupt(0x21, r);
    EXPECT_FALSE(r.carry);
    EXPECT_EQ(r.dx, 0);
    EXPECT_EQ(r.ax, 7);
}

TEST_F(DosFiles, OpenErrorsAndAccessModes) {
    uint16_t handle = 0;
    EXPECT_EQ(pc::dos_open("NOSUCH.TXT", 0, handle), pc::dos_error::file_not_found);
    // A missing directory gives path_not_found while a missing file gives file_not_found; the next
    // line shows that using a file as a directory is also a path error.
    EXPECT_EQ(pc::dos_open("NODIR\\DIGITS.TXT", 0, handle), pc::dos_error::path_not_found);
    EXPECT_EQ(pc::dos_open("DIGITS.TXT\\X", 0, handle), pc::dos_error::path_not_found);
    // The low bits of the mode are 0 read, 1 write and 2 read/write, so 3 is rejected.
    EXPECT_EQ(pc::dos_open("DIGITS.TXT", 3, handle), pc::dos_error::invalid_access_mode);
    // SUBDIR~1 is the alias of "Sub Dir"; opening a directory as a file is refused.
    EXPECT_EQ(pc::dos_open("SUBDIR~1", 0, handle), pc::dos_error::access_denied) << "a directory";
    EXPECT_EQ(pc::dos_open("RO.TXT", 1, handle), pc::dos_error::access_denied);
    EXPECT_EQ(pc::dos_open("RO.TXT", 2, handle), pc::dos_error::access_denied);
    // 0x40 keeps read access in its low bits and adds a sharing bit, which is allowed even on the
    // read-only file.
    ASSERT_EQ(pc::dos_open("RO.TXT", 0x40, handle), 0) << "sharing bits are accepted";

    uint16_t writer = 0;
    // Mode 1 is write-only, so reading through it is refused; in the same way, writing through the
    // read-only handle opened above is refused.
    ASSERT_EQ(pc::dos_open("DIGITS.TXT", 1, writer), 0);
    char buffer[4];
    uint16_t done = 0;
    EXPECT_EQ(pc::dos_read(writer, buffer, 4, done), pc::dos_error::access_denied);
    EXPECT_EQ(pc::dos_write(handle, "x", 1, done), pc::dos_error::access_denied);

    // Through INT 21h: carry and the error in AX.
    pc::Registers r;
    // AX=3D00h opens for reading; the name is passed as a host pointer, and failure sets carry
    // with the error code in AX.
    r.ax = 0x3D00;
    r.pointer = const_cast<char*>("missing.gif");
    pc::raise_interrupt(0x21, r);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, pc::dos_error::file_not_found);
}

// Each spelling mixes case, both slash kinds, or "." and ".." steps, and each one must reach the
// same file.
TEST_F(DosFiles, NamesIgnoreCaseAndTakeBothSlashes) {
    for (const char* name : {"subdir~1\\inner.txt", "SUBDIR~1/INNER.TXT", "SubDir~1\\Inner.TXT",
                             ".\\SUBDIR~1\\..\\SUBDIR~1\\INNER.TXT"}) {
        uint16_t handle = 0;
        ASSERT_EQ(pc::dos_open(name, 0, handle), 0) << name;
        EXPECT_EQ(read_all(handle), "inner") << name;
        pc::dos_close(handle);
    }
    // An absolute name: the host's directories seen through their DOS names.
    std::string absolute = pc::dos_name_for_host_path(host("Sub Dir/Inner.Txt"));
    EXPECT_EQ(absolute.substr(0, 3), "C:\\");
    EXPECT_EQ(pc::dos_host_path(absolute.c_str()), host("Sub Dir/Inner.Txt"));
    // A relative host path gives a relative DOS name, upper-cased and using the directory's alias.
    EXPECT_EQ(pc::dos_name_for_host_path("Sub Dir/Inner.Txt"), "SUBDIR~1\\INNER.TXT");
}

// "LongFileName.Text" is cut to 8 + 3 characters but keeps its case on the host;
// "longfilenamexyz.tex" cuts to the same 8.3 name, so it opens that file.
TEST_F(DosFiles, LongNamesAreCutTo83) {
    uint16_t handle = 0;
    ASSERT_EQ(pc::dos_create("LongFileName.Text", 0, handle), 0);
    pc::dos_close(handle);
    EXPECT_TRUE(std::filesystem::exists(host("LongFile.Tex")));
    EXPECT_EQ(pc::dos_open("longfilenamexyz.tex", 0, handle), 0);
}

TEST_F(DosFiles, CreateWriteTruncateDelete) {
    uint16_t handle = 0;
    ASSERT_EQ(pc::dos_create("out.bin", 0, handle), 0);
    uint16_t done = 0;
    ASSERT_EQ(pc::dos_write(handle, "abcdef", 6, done), 0);
    EXPECT_EQ(done, 6);
    uint32_t position = 0;
    // The pointer is at 2, and a zero-byte write there cuts the file to "ab".
    ASSERT_EQ(pc::dos_seek(handle, 0, 2, position), 0);
    ASSERT_EQ(pc::dos_write(handle, nullptr, 0, done), 0) << "a zero-byte write truncates";
    EXPECT_EQ(read_file("out.bin"), "ab");
    // Seeking to 4 in a 2-byte file and writing fills the gap with zero bytes, giving the 5 bytes
    // "ab\0\0Z".
    ASSERT_EQ(pc::dos_seek(handle, 0, 4, position), 0);
    ASSERT_EQ(pc::dos_write(handle, "Z", 1, done), 0);
    EXPECT_EQ(read_file("out.bin"), std::string("ab\0\0Z", 5)) << "writing past the end extends the file";
    pc::dos_close(handle);

    // The different case still names out.bin, and creating it again empties it.
    ASSERT_EQ(pc::dos_create("OUT.BIN", 0, handle), 0) << "create truncates an existing file";
    pc::dos_close(handle);
    EXPECT_EQ(read_file("out.bin"), "");

    EXPECT_EQ(pc::dos_create("RO.TXT", 0, handle), pc::dos_error::access_denied);
    EXPECT_EQ(pc::dos_create("NODIR\\X.TXT", 0, handle), pc::dos_error::path_not_found);
    // The read-only attribute takes effect on the host file, yet the handle returned by create can
    // still write; afterwards the attributes read read_only plus archive.
    ASSERT_EQ(pc::dos_create("NEWRO.TXT", pc::dos_attribute::read_only, handle), 0);
    EXPECT_EQ(pc::dos_write(handle, "ok", 2, done), 0) << "the creating handle stays writable";
    pc::dos_close(handle);
    uint16_t attributes = 0;
    ASSERT_EQ(pc::dos_get_attributes("NEWRO.TXT", attributes), 0);
    EXPECT_EQ(attributes, pc::dos_attribute::read_only | pc::dos_attribute::archive);

    // Delete refuses read-only files and directories, and reports a missing name as
    // file_not_found.
    EXPECT_EQ(pc::dos_delete("RO.TXT"), pc::dos_error::access_denied);
    EXPECT_EQ(pc::dos_delete("SUBDIR~1"), pc::dos_error::access_denied);
    EXPECT_EQ(pc::dos_delete("GONE.TXT"), pc::dos_error::file_not_found);
    EXPECT_EQ(pc::dos_delete("out.bin"), 0);
    EXPECT_FALSE(std::filesystem::exists(host("out.bin")));
}

// An existing target or a device name as the target gives access_denied, and the old target keeps
// its content.
TEST_F(DosFiles, RenameNeverReplacesAFile) {
    write_file("old.cfg", "old");
    EXPECT_EQ(pc::dos_rename("DIGITS.TXT", "OLD.CFG"), pc::dos_error::access_denied);
    EXPECT_EQ(read_file("old.cfg"), "old");
    EXPECT_EQ(pc::dos_rename("GONE.TXT", "NEW.TXT"), pc::dos_error::file_not_found);
    EXPECT_EQ(pc::dos_rename("DIGITS.TXT", "NODIR\\X.TXT"), pc::dos_error::path_not_found);
    EXPECT_EQ(pc::dos_rename("DIGITS.TXT", "PRN"), pc::dos_error::access_denied);

    // AH=56h is rename, called through int21_dos with the old name in pointer and the new one in
    // second_pointer; the file moves into "Sub Dir" under the new name's case.
    pc::Registers r;
    r.ax = 0x5600;
    r.pointer = const_cast<char*>("digits.txt");
    r.second_pointer = const_cast<char*>("SUBDIR~1\\Count.Txt");
    pc::int21_dos(r);
    EXPECT_FALSE(r.carry);
    EXPECT_FALSE(std::filesystem::exists(host("digits.txt")));
    EXPECT_EQ(read_file("Sub Dir/Count.Txt"), "0123456789") << "moved into another directory, spelled as given";
}

// A plain file reports archive only and a directory reports directory only; ".." is masked because
// only its directory bit is checked.
TEST_F(DosFiles, Attributes) {
    uint16_t attributes = 0;
    ASSERT_EQ(pc::dos_get_attributes("DIGITS.TXT", attributes), 0);
    EXPECT_EQ(attributes, pc::dos_attribute::archive);
    ASSERT_EQ(pc::dos_get_attributes("subdir~1", attributes), 0);
    EXPECT_EQ(attributes, pc::dos_attribute::directory);
    ASSERT_EQ(pc::dos_get_attributes("..", attributes), 0);
    EXPECT_EQ(attributes & pc::dos_attribute::directory, pc::dos_attribute::directory);
    EXPECT_EQ(pc::dos_get_attributes("nothing", attributes), pc::dos_error::file_not_found);
    EXPECT_EQ(pc::dos_get_attributes("no\\thing", attributes), pc::dos_error::path_not_found);
    // After read_only is set, opening for read/write (mode 2) is refused.
    ASSERT_EQ(pc::dos_set_attributes("DIGITS.TXT", pc::dos_attribute::read_only), 0);
    uint16_t handle = 0;
    EXPECT_EQ(pc::dos_open("DIGITS.TXT", 2, handle), pc::dos_error::access_denied);
}

// Handles 0 to 4 are taken by the standard devices, so opens succeed 15 times, starting at handle
// 5, and then fail.
TEST_F(DosFiles, TooManyOpenFiles) {
    // 20 handles, five of them standard devices.
    std::vector<uint16_t> handles;
    uint16_t handle = 0;
    while (pc::dos_open("DIGITS.TXT", 0, handle) == 0) handles.push_back(handle);
    EXPECT_EQ(handles.size(), 15u);
    EXPECT_EQ(handles.front(), 5);
    EXPECT_EQ(pc::dos_open("DIGITS.TXT", 0, handle), pc::dos_error::too_many_open_files);
    // Closing one handle in the middle frees it, and the next open must reuse exactly that number.
    pc::dos_close(handles[3]);
    ASSERT_EQ(pc::dos_open("DIGITS.TXT", 0, handle), 0);
    EXPECT_EQ(handle, handles[3]) << "the lowest free handle";
    // A fresh boot closes every handle, so numbering starts again at 5.
    pc::boot(config_);
    ASSERT_EQ(pc::dos_open("DIGITS.TXT", 0, handle), 0) << "boot closes every file";
    EXPECT_EQ(handle, 5);
}

// Each port sink records the bytes a device receives, so every device name below can be checked
// against the port it reaches.
TEST_F(DosFiles, DeviceNamesOpenDevicesNeverFiles) {
    std::vector<uint8_t> lpt1, lpt2, com1, com2;
    pc::set_port_sink(pc::PortDevice::lpt1, [&](uint8_t b) {
        lpt1.push_back(b);
        return true;
    });
    pc::set_port_sink(pc::PortDevice::lpt2, [&](uint8_t b) {
        lpt2.push_back(b);
        return true;
    });
    pc::set_port_sink(pc::PortDevice::com1, [&](uint8_t b) {
        com1.push_back(b);
        return true;
    });
    pc::set_port_sink(pc::PortDevice::com2, [&](uint8_t b) {
        com2.push_back(b);
        return true;
    });
    struct Case {
        const char* name;
        std::vector<uint8_t>* sink;
    };
    const Case cases[] = {
        {"PRN", &lpt1},           {"prn:", &lpt1},
        {"Prn.txt", &lpt1},       {"LPT1", &lpt1},
        {"lpt2:", &lpt2},         {"AUX", &com1},
        {"com1.dat", &com1},      {"COM2", &com2},
        {"SUBDIR~1\\PRN", &lpt1}, {"C:\\NO\\SUCH\\LPT1", &lpt1},
        {"NUL", nullptr},         {"nul.gif", nullptr},
    };
    for (const Case& c : cases) {
        // Clearing all sinks first makes the total below count only this case's bytes.
        for (auto* sink : {&lpt1, &lpt2, &com1, &com2}) sink->clear();
        uint16_t handle = 0;
        // Create on a device name opens the device; the file-existence checks after the loop
        // confirm that no host file was made.
        ASSERT_EQ(pc::dos_create(c.name, 0, handle), 0) << c.name;
        uint16_t done = 0;
        // NUL cases still report 2 bytes done, although nothing reaches any sink.
        ASSERT_EQ(pc::dos_write(handle, "AB", 2, done), 0) << c.name;
        EXPECT_EQ(done, 2) << c.name;
        if (c.sink) {
            EXPECT_EQ(*c.sink, (std::vector<uint8_t>{'A', 'B'})) << c.name;
        }
        size_t total = lpt1.size() + lpt2.size() + com1.size() + com2.size();
        // Exactly 2 bytes in total means no other device received anything; for NUL the total must
        // be 0.
        EXPECT_EQ(total, c.sink ? 2u : 0u) << c.name;
        char buffer[4];
        // Reads from the printers and NUL return end of file; the COM devices are not read here.
        if (c.sink != &com1 && c.sink != &com2) {
            ASSERT_EQ(pc::dos_read(handle, buffer, 4, done), 0);
            EXPECT_EQ(done, 0) << c.name << " reads end of file";
        }
        pc::dos_close(handle);
    }
    EXPECT_FALSE(std::filesystem::exists(host("nul.gif")));
    EXPECT_FALSE(std::filesystem::exists(host("Prn.txt")));
    // A device has no host path, so the result is empty.
    EXPECT_EQ(pc::dos_host_path("nul"), "");
    // Setting the sinks back to nullptr stops any sink from referring to these local vectors after
    // the test.
    for (auto device :
         {pc::PortDevice::lpt1, pc::PortDevice::lpt2, pc::PortDevice::com1, pc::PortDevice::com2}) {
        pc::set_port_sink(device, nullptr);
    }
}

TEST_F(DosFiles, ProgramDirectoryAndEnvironment) {
    // Offset 2Ch of the PSP holds the segment of the environment block.
    uint16_t environment = pc::peek16(pc::dos_psp_segment(), 0x2C);
    // Skip the strings up to the empty one; then the count word and the program's path.
    uint16_t offset = 0;
    // Each outer pass skips one NUL-terminated string and its terminator; the loop stops on a zero
    // byte, the empty string that ends the block, and the line after steps over it.
    while (pc::peek8(environment, offset) != 0) {
        while (pc::peek8(environment, offset) != 0) ++offset;
        ++offset;
    }
    ++offset;
    // A count word of 1 comes next, followed by the program's full path.
    EXPECT_EQ(pc::peek16(environment, offset), 1);
    std::string path;
    for (offset += 2; pc::peek8(environment, offset) != 0; ++offset)
        path += char(pc::peek8(environment, offset));
    EXPECT_EQ(path, "C:\\LUMORA\\LUMORA.EXE");

    // C:\LUMORA is backed by the host's "program home" directory, which appears only when a file
    // is first created in it.
    EXPECT_FALSE(std::filesystem::exists(host("program home")));
    uint16_t handle = 0;
    ASSERT_EQ(pc::dos_create("C:\\LUMORA\\LUMORX.CFG", 0, handle), 0);
    pc::dos_close(handle);
    EXPECT_TRUE(std::filesystem::exists(host("program home/LUMORX.CFG"))) << "created on first use";
    // The mapping ignores case and accepts forward slashes.
    EXPECT_EQ(pc::dos_host_path("c:/lumora/lumorx.cfg"), host("program home/LUMORX.CFG"));
    EXPECT_EQ(pc::dos_name_for_host_path(host("program home/LUMORX.CFG")), "C:\\LUMORA\\LUMORX.CFG");
    uint16_t attributes = 0;
    ASSERT_EQ(pc::dos_get_attributes("C:\\LUMORA", attributes), 0);
    EXPECT_EQ(attributes, pc::dos_attribute::directory);
    // Out of the program's directory by ".." is its DOS parent, the root.
    EXPECT_EQ(pc::dos_host_path("C:\\LUMORA\\..\\TMP"), pc::dos_host_path("C:\\TMP"));
    EXPECT_EQ(pc::dos_host_path("C:\\LUMORA\\.."), "/");
}

TEST_F(DosFiles, ProgramOnItsOwnDrive) {
    config_.program_path = "L:\\DEWEAVE.EXE";
    pc::boot(config_);
    uint16_t handle = 0;
    ASSERT_EQ(pc::dos_create("L:\\NOTE.TXT", 0, handle), 0);
    pc::dos_close(handle);
    EXPECT_TRUE(std::filesystem::exists(host("program home/NOTE.TXT")));
    EXPECT_EQ(pc::dos_open("M:\\NOTE.TXT", 0, handle), pc::dos_error::path_not_found);
}

TEST_F(DosFiles, CommandTailInThePsp) {
    // " -v CAT.GIF" is 11 characters, stored with its length byte at PSP offset 80h, the text at
    // 81h and 0Dh right after it at 81h + 11.
    config_.command_tail = " -v CAT.GIF";
    pc::boot(config_);
    EXPECT_EQ(pc::peek8(pc::dos_psp_segment(), 0x80), 11);
    EXPECT_EQ(pc::peek8(pc::dos_psp_segment(), 0x81), ' ');
    EXPECT_EQ(pc::peek8(pc::dos_psp_segment(), 0x81 + 11), 0x0D);
    pc::Registers r;
    // AH=62h returns the PSP segment in BX; AH=30h then returns the version, with the major number
    // in AL and the minor number in AH.
    r.ax = 0x6200;
    pc::raise_interrupt(0x21, r);
    EXPECT_EQ(r.bx, pc::dos_psp_segment());
    r.ax = 0x3000;
    pc::raise_interrupt(0x21, r);
    EXPECT_EQ(r.al(), 5);
    EXPECT_EQ(r.ah(), 0);
}

TEST_F(DosFiles, ExitThrowsWithTheCode) {
    pc::Registers r;
    // AH=4Ch ends the program with code AL=3; the call must throw ProgramExit rather than return.
    r.ax = 0x4C03;
    try {
        pc::raise_interrupt(0x21, r);
        FAIL() << "no exit";
    } catch (const pc::ProgramExit& exit) {
        EXPECT_EQ(exit.code, 3);
    }
}

}  // namespace
