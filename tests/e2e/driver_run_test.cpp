// Extended video drivers loaded by the built lumora: small driver files assembled with nasm
// for each test, found by the name rules, refused with their messages, unloaded, and a
// driver that runs away stopped with its place named.
#include <algorithm>

#include "browser_run_fixture.h"

namespace {

// A driver offering two modes (200h 640x480 and 201h 800x600, 256 colours) through 02h and
// 03h. `version` is the interface version byte, `size` pads the file to that many bytes,
// `first_mode_code` replaces the answer to 02h (for a driver that runs away).
std::string driver_source(int version = 4, int size = 0, const std::string& first_mode_code = "") {
    std::string s =
        "        org 100h\n"
        "        jmp short entry\n"
        "        times 8-($-$$) db 0\n"
        "        db 'TARNQUIL'\n"
        "        db " + std::to_string(version) + "\n"
        "        times 32-($-$$) db 0\n"
        "entry:  cmp dl, 2\n"
        "        je first\n"
        "        cmp dl, 3\n"
        "        je next\n"
        "        iret\n"
        "first:\n" + (first_mode_code.empty() ?
        "        mov word [cs:count], 1\n"
        "        mov ax, 200h\n"
        "        mov bx, 640\n"
        "        mov cx, 480\n"
        "        mov dx, 256\n"
        "        mov si, 43\n"
        "        iret\n" : first_mode_code) +
        "next:   xor ax, ax\n"
        "        dec word [cs:count]\n"
        "        jnz done\n"
        "        mov ax, 201h\n"
        "        mov bx, 800\n"
        "        mov cx, 600\n"
        "        mov dx, 256\n"
        "        mov si, 43\n"
        "done:   iret\n"
        "count:  dw 0\n";
    if (size > 0) s += "        times " + std::to_string(size) + "-($-$$) db 0\n";
    return s;
}

class DriverRun : public BrowserRun {
  protected:
    // Assembles `source` with nasm into `path` (relative to the test's directory).
    void assemble(const std::string& path, const std::string& source) {
        const std::filesystem::path target = dir_ / path;
        std::filesystem::create_directories(target.parent_path());
        const std::filesystem::path asm_path = dir_ / "driver.asm";
        std::ofstream(asm_path) << source;
        const std::string command = "nasm -f bin -o " + quoted(target.string()) + " " + quoted(asm_path.string());
        ASSERT_EQ(std::system(command.c_str()), 0) << source;
    }
    // The text screen after the options alone (-q), without trailing empty lines.
    std::vector<std::string> screen_after(const std::vector<std::string>& options) {
        std::vector<std::string> arguments = {"--snap-on-exit=last"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back("-q");
        status_ = run("", arguments);
        std::vector<std::string> lines = snap_lines("last");
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }
    int status_ = 0;
};

using Lines = std::vector<std::string>;

// An -m14 given first is checked at every table rebuild after a -v: it holds only while
// the two driver modes are in the table (entries 13 and 14).
TEST_F(DriverRun, NameRulesAndLoadFailures) {
    assemble("home/MYDRV.VDR", driver_source());
    assemble("home/DRV/MYCARD.VDR", driver_source());
    assemble("DRV/LOCAL.VDR", driver_source());
    assemble("home/VERSION3.VDR", driver_source(3));
    assemble("home/BIG.VDR", driver_source(4, 4096));
    assemble("home/FULL.VDR", driver_source(4, 4095));
    std::ofstream(dir_ / "home" / "NOSIG.VDR") << "not a driver at all, but long enough";
    std::ofstream(dir_ / "home" / "EMPTY.VDR");
    struct Case {
        std::vector<std::string> options;
        Lines screen;
        int status;
    };
    const Case cases[] = {
        {{"-m14", "-vmydrv"}, {}, 0},
        {{"-m14", "-vC:\\LUMORA\\DRV\\MYCARD"}, {}, 0},
        {{"-m14", "-vDRV/LOCAL"}, {}, 0},
        // A name with a directory is taken as it stands (C:\DRV does not exist: DOS error 3).
        {{"-vC:\\DRV\\MYCARD"}, {"C:\\DRV\\MYCARD.VDR: driver - load error", "-vC:\\DRV\\MYCARD: invalid option"}, 1},
        {{"-vnothere"}, {"C:\\LUMORA\\NOTHERE.VDR: driver - file not found", "-vnothere: invalid option"}, 1},
        {{"-vbig"}, {"C:\\LUMORA\\BIG.VDR: driver - invalid or too big", "-vbig: invalid option"}, 1},
        {{"-m14", "-vfull"}, {}, 0},
        {{"-vnosig"}, {"C:\\LUMORA\\NOSIG.VDR: driver - invalid or too big", "-vnosig: invalid option"}, 1},
        {{"-vempty"}, {"C:\\LUMORA\\EMPTY.VDR: driver - invalid or too big", "-vempty: invalid option"}, 1},
        {{"-vversion3"}, {"C:\\LUMORA\\VERSION3.VDR: driver - interface version incorrect", "-vversion3: invalid option"}, 1},
        // -v alone unloads: the rebuilt table has no driver modes.
        {{"-m14", "-vmydrv", "-v"}, {"-m14: should be 13 or less", "-v: invalid option"}, 1},
        // A file that cannot be opened leaves the loaded driver in place, even an empty one.
        {{"-m14", "-vmydrv", "-vnothere"},
         {"C:\\LUMORA\\NOTHERE.VDR: driver - file not found", "-vnothere: invalid option"}, 1},
        {{"-m14", "-vmydrv", "-vempty"}, {"C:\\LUMORA\\EMPTY.VDR: driver - invalid or too big", "-vempty: invalid option"}, 1},
        // A refused file that was read replaces it.
        {{"-m14", "-vmydrv", "-vversion3"},
         {"C:\\LUMORA\\VERSION3.VDR: driver - interface version incorrect", "-m14: should be 13 or less", "-vversion3: invalid option"}, 1},
    };
    for (const Case& k : cases) {
        std::string joined;
        for (const std::string& o : k.options) joined += o + " ";
        SCOPED_TRACE(joined);
        EXPECT_EQ(screen_after(k.options), k.screen);
        EXPECT_EQ(status_, k.status) << err_;
    }
}

TEST_F(DriverRun, ModeScreenListsTheDriversModes) {
    assemble("home/MYDRV.VDR", driver_source());
    run(by_hand("M{snap m}"), {"-vmydrv"});
    const Lines lines = snap_lines("m");
    ASSERT_GE(lines.size(), 14u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Extended video driver: MYDRV"), lines.end());
    bool listed = false;
    for (const std::string& line : lines)
        listed |= line == "*  13. EXT.  640x480  256-color  *  14. EXT.  800x600  256-color";
    EXPECT_TRUE(listed);
}

TEST_F(DriverRun, RunawayDriverIsStoppedAndNamed) {
    // 02h jumps to an instruction the 8086 does not have (0Fh at offset 012Ch), then a driver
    // that loops for ever.
    assemble("home/BADOP.VDR", driver_source(4, 0, "        nop\n        db 0Fh, 0FFh\n"));
    assemble("home/LOOPS.VDR", driver_source(4, 0, "        jmp short first\n"));
    assemble("home/AWAY.VDR", driver_source(4, 0, "        jmp 0A000h:0\n"));
    EXPECT_EQ(screen_after({"-vbadop"}),
              Lines({"C:\\LUMORA\\BADOP.VDR: driver - stopped at offset 012Ch (invalid instruction)"}));
    EXPECT_EQ(status_, 0);
    EXPECT_EQ(screen_after({"-vloops"}), Lines({"C:\\LUMORA\\LOOPS.VDR: driver - stopped at offset 012Bh (no return)"}));
    EXPECT_EQ(screen_after({"-vaway"}),
              Lines({"C:\\LUMORA\\AWAY.VDR: driver - stopped at A000:0000h (jump outside its code)"}));
    // The runaway driver is unloaded: its modes are gone.
    EXPECT_EQ(screen_after({"-m14", "-vbadop"}),
              Lines({"C:\\LUMORA\\BADOP.VDR: driver - stopped at offset 012Ch (invalid instruction)",
                     "-m14: should be 13 or less", "-vbadop: invalid option"}));
}

}  // namespace

namespace {

// DVESA.VDR, built beside the program, is installed into an empty program directory on the
// first run, so -vdvesa needs nothing more; its mode screen lists the VESA BIOS's modes.
TEST_F(DriverRun, DvesaWorksOutOfTheBox) {
    ASSERT_FALSE(std::filesystem::exists(dir_ / "home" / "DVESA.VDR"));
    run(by_hand("M{snap m}"), {"-vdvesa"});
    EXPECT_TRUE(std::filesystem::exists(dir_ / "home" / "DVESA.VDR"));
    const Lines lines = snap_lines("m");
    const Lines expected = {
        "*  13. EXT.  640x400  256-color  *  14. EXT.  640x480  256-color",
        "*  15. EXT.  800x600  256-color  *  16. EXT. 1024x768  256-color",
        "*  17. EXT. 1280x1024 256-color  *  18. EXT.  320x200  15bit color",
        "*  19. EXT.  320x200  16bit color*  20. EXT.  320x200  24bit color",
        "*  21. EXT.  640x480  15bit color*  22. EXT.  640x480  16bit color",
        "*  23. EXT.  640x480  24bit color*  24. EXT.  800x600  15bit color",
        "*  25. EXT.  800x600  16bit color*  26. EXT.  800x600  24bit color",
        "*  27. EXT. 1024x768  15bit color*  28. EXT. 1024x768  16bit color",
    };
    auto at = std::find(lines.begin(), lines.end(), expected[0]);
    ASSERT_NE(at, lines.end());
    ASSERT_GE(lines.end() - at, long(expected.size()));
    EXPECT_EQ(Lines(at, at + long(expected.size())), expected);
}

}  // namespace
