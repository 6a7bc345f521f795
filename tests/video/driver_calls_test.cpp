// The calls into an extended video driver as a driver sees them: a recording driver,
// assembled with nasm for the test, keeps the registers, the flags the program pushed and
// the first bytes its far pointers address, and answers each function with values the test
// sets; the program's side must hand over and take back exactly the registers of the
// driver interface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/machine_fixture.h"
#include "common/scratch_directory.h"
#include "pc/driver_area.h"
#include "pc/memory.h"
#include "pc/video_bios.h"
#include "video/drawing.h"
#include "video/video_driver.h"

namespace {

// Records at 0200h: AX BX CX DX SI DI DS ES SS SP, the pushed flags, the words at ES:DI and
// DS:SI and the three bytes at BX:AX. Answers from 0240h: AX BX CX DX SI; function 20h
// fills five bytes of ES:DI with 11h..15h.
constexpr const char* recorder = R"(
        org 100h
        jmp short entry
        times 8-($-$$) db 0
        db 'TARNQUIL'
        db 4
        times 32-($-$$) db 0
entry:  mov [cs:200h], ax
        mov [cs:202h], bx
        mov [cs:204h], cx
        mov [cs:206h], dx
        mov [cs:208h], si
        mov [cs:20Ah], di
        mov [cs:20Ch], ds
        mov [cs:20Eh], es
        mov [cs:210h], ss
        mov [cs:212h], sp
        push bp
        mov bp, sp
        mov bp, [bp+6]
        mov [cs:214h], bp
        pop bp
        mov bp, [es:di]
        mov [cs:216h], bp
        mov bp, [si]
        mov [cs:218h], bp
        push ds
        mov ds, bx
        mov bp, ax
        mov bp, [ds:bp]
        mov [cs:21Ah], bp
        pop ds
        cmp dl, 20h
        jne answer
        mov al, 11h
        mov cx, 5
fill:   mov [es:di], al
        inc di
        inc al
        loop fill
answer: mov ax, [cs:240h]
        mov bx, [cs:242h]
        mov cx, [cs:244h]
        mov dx, [cs:246h]
        mov si, [cs:248h]
        iret
        times 200h-($-$$) db 0
)";

class DriverCalls : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        directory_ = make_scratch_directory("LDC");
        const std::filesystem::path source = directory_ / "rec.asm";
        std::ofstream(source) << recorder;
        const std::string command = "nasm -f bin -o '" + (directory_ / "REC.VDR").string() + "' '" + source.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::snprintf(settings.video_driver_name, sizeof settings.video_driver_name, "%s",
                      (dos_path(directory_) + "\\REC").c_str());
        uint16_t error = 1;
        load_video_driver(error);
        ASSERT_EQ(error, 0);
        ASSERT_EQ(driver_present(), 0);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    static uint16_t recorded(uint16_t offset) { return pc::peek16(pc::driver_area_segment, offset); }
    static void answer(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, uint16_t si = 0) {
        const uint16_t values[] = {ax, bx, cx, dx, si};
        for (int i = 0; i < 5; ++i) pc::poke16(pc::driver_area_segment, uint16_t(0x240 + 2 * i), values[i]);
    }

    std::filesystem::path directory_;
};

constexpr uint16_t rec_ax = 0x200, rec_bx = 0x202, rec_cx = 0x204, rec_dx = 0x206, rec_si = 0x208,
                   rec_di = 0x20A, rec_ds = 0x20C, rec_es = 0x20E, rec_ss = 0x210, rec_sp = 0x212,
                   rec_flags = 0x214, rec_at_es_di = 0x216, rec_at_ds_si = 0x218, rec_at_bx_ax = 0x21A;

TEST_F(DriverCalls, ModeListAnswersComeFromTheRegisters) {
    answer(0x0107, 1280, 1024, 256, 101);
    DriverMode mode;
    ASSERT_TRUE(driver_first_mode(mode));
    EXPECT_EQ(recorded(rec_dx) & 0xFF, 0x02);
    EXPECT_EQ(mode.mode_number, 0x0107);
    EXPECT_EQ(mode.width, 1280);
    EXPECT_EQ(mode.height, 1024);
    EXPECT_EQ(mode.colours, 256);
    EXPECT_EQ(mode.palette_kind, 101);
    answer(0);
    ASSERT_TRUE(driver_next_mode(mode));
    EXPECT_EQ(recorded(rec_dx) & 0xFF, 0x03);
    EXPECT_EQ(mode.mode_number, 0);
}

// Every call runs on the program's stack in its data segment, with the flags pushed before
// the far return address (the driver's IRET takes them back).
TEST_F(DriverCalls, CallsPushTheFlagsAndRunOnTheProgramsStack) {
    answer(0);
    ASSERT_TRUE(driver_set_mode(0x0105));
    EXPECT_EQ(recorded(rec_dx) & 0xFF, 0x05);
    EXPECT_EQ(recorded(rec_ax), 0x0105);
    EXPECT_EQ(recorded(rec_ss), pc::program_data_segment);
    EXPECT_EQ(recorded(rec_ds), pc::program_data_segment);
    EXPECT_EQ(recorded(rec_es), pc::program_data_segment);
    EXPECT_EQ(recorded(rec_sp), pc::program_stack_top - 6) << "flags, segment, offset";
    EXPECT_EQ(recorded(rec_flags) & 0x0002, 0x0002) << "a flags image";
    ASSERT_TRUE(driver_leave_mode(0x0105));
    EXPECT_EQ(recorded(rec_dx) & 0xFF, 0x06);
    EXPECT_EQ(recorded(rec_ax), 0x0105);
    EXPECT_EQ(extended_mode_active(), 0);
}

TEST_F(DriverCalls, PaletteRowsAndScrollsHandOverTheirData) {
    answer(0);
    uint8_t palette[768] = {};
    palette[0] = 0xFC;
    palette[1] = 0x80;
    palette[2] = 0x04;
    ASSERT_TRUE(driver_set_palette(palette));
    EXPECT_EQ(recorded(rec_dx) & 0xFF, 0x07);
    EXPECT_EQ(recorded(rec_at_bx_ax), 0x80FC) << "BX:AX addresses the 8-bit table";

    const uint8_t pixels[] = {0xA1, 0xB2, 0xC3};
    ASSERT_TRUE(driver_write_row(479, 10, 12, pixels));
    EXPECT_EQ(recorded(rec_dx), 0x0010) << "DX, not only DL";
    const uint16_t words = recorded(rec_di);
    EXPECT_EQ(pc::peek16(recorded(rec_es), words), 479);
    EXPECT_EQ(pc::peek16(recorded(rec_es), uint16_t(words + 2)), 10);
    EXPECT_EQ(pc::peek16(recorded(rec_es), uint16_t(words + 4)), 12);
    EXPECT_EQ(recorded(rec_at_ds_si), 0xB2A1);

    uint8_t buffer[5] = {};
    uint16_t done = 7;
    ASSERT_TRUE(driver_read_row(7, 3, 7, buffer, done));
    EXPECT_EQ(recorded(rec_dx) & 0xFF, 0x20);
    EXPECT_EQ(recorded(rec_ax), 7);
    EXPECT_EQ(recorded(rec_bx), 3);
    EXPECT_EQ(recorded(rec_cx), 7);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(buffer[0], 0x11);
    EXPECT_EQ(buffer[4], 0x15);
    // x1 > x2: nothing to read, the driver is not asked.
    EXPECT_FALSE(driver_read_row(7, 8, 7, buffer, done));

    struct Scroll {
        uint8_t function;
        uint16_t count;
        uint16_t answer;
    };
    for (const Scroll& s : {Scroll{driver_scroll_up, 3, 0}, Scroll{driver_scroll_down, 4, 1},
                            Scroll{driver_scroll_left, 5, 0}, Scroll{driver_scroll_right, 6, 1}}) {
        answer(s.answer);
        uint16_t result = 9;
        ASSERT_TRUE(driver_scroll(s.function, s.count, result));
        EXPECT_EQ(recorded(rec_dx) & 0xFF, s.function);
        EXPECT_EQ(recorded(rec_cx), s.count);
        EXPECT_EQ(result, s.answer);
    }
}

// Drawing mode 43FFh reads through the driver, and through the BIOS when it declines.
TEST_F(DriverCalls, ReadRowFallsBackToTheBiosWhenTheDriverDeclines) {
    set_video_mode(0x13);
    pc::bios_write_pixel(0x42, 0, 3, 7);
    ASSERT_EQ(select_drawing_mode(drawing_mode_driver), 0);
    uint8_t buffer[2] = {};
    answer(0);
    get_row(7, 3, 4, buffer);
    EXPECT_EQ(buffer[0], 0x11) << "the driver's bytes";
    answer(1);
    get_row(7, 3, 4, buffer);
    EXPECT_EQ(buffer[0], 0x42) << "the BIOS's pixel";
}

// Unloading clears the signature; every call is then refused without reaching the area.
TEST_F(DriverCalls, UnloadedDriverIsNotCalled) {
    unload_video_driver();
    EXPECT_EQ(driver_present(), 1);
    pc::poke16(pc::driver_area_segment, rec_ax, 0xDEAD);
    DriverMode mode;
    EXPECT_FALSE(driver_first_mode(mode));
    EXPECT_FALSE(driver_set_mode(0x101));
    EXPECT_EQ(recorded(rec_ax), 0xDEAD);
}

}  // namespace
