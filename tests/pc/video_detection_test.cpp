// What each adapter answers to the usual detection calls: display combination code,
// EGA information, and the cursor-location-low probe of the two CRT controller ranges.
#include "video_fixture.h"

namespace {

// The probe as detection code does it: write 66h to register 0Fh and read it back.
bool crtc_answers(uint16_t index_port) {
    // Selects register 0Fh, saves it, writes 66h and compares the read-back, then restores the
    // saved value so the probe changes nothing.
    pc::port_out(index_port, 0x0F);
    uint8_t saved = pc::port_in(index_port + 1);
    pc::port_out(index_port + 1, 0x66);
    bool present = pc::port_in(index_port + 1) == 0x66;
    pc::port_out(index_port + 1, saved);
    return present;
}

// Display code found by BIOS 1Ah, then 12h/BL=10h, then the probes.
int detect() {
    // AL = 1Ah means function 1Ah is supported, and BL is the display code.
    pc::Registers r = int10(0x1A00);
    if (r.al() == 0x1A) return r.bl();
    // BL still 10h means no EGA answered: the colour CRTC range gives 2, the mono one 1, neither
    // 255.
    r = int10(0x1200, 0x0010);
    if (r.bl() == 0x10) {
        if (crtc_answers(0x3D4)) return 2;
        if (crtc_answers(0x3B4)) return 1;
        return 255;
    }
    // Otherwise the switch bits in CL choose the code: 09h masks to 08h and gives 4, 0Bh masks to
    // 0Ah and gives 5.
    switch (r.cl() & 0x0E) {
        case 0x02: case 0x08: return 4;
        case 0x04: case 0x0A: return 5;
        case 0x00: case 0x06: return 3;
        default: return 255;
    }
}

// What one adapter should answer to each detection call, and the code detect() should arrive at.
struct Answer {
    pc::Adapter adapter;
    bool has_1a;
    uint8_t dcc;        // BL of 1A00h
    bool has_ega_info;  // 12h/BL=10h changes BL
    uint8_t ega_bh, ega_cl;
    bool colour_crtc, mono_crtc;
    uint8_t startup_mode;
    int display_code;
};

// The AT&T adapter answers like CGA with code 2; no adapter gives 255.
const Answer answers[] = {
    {pc::Adapter::vga, true, 0x08, true, 0x00, 0x09, true, false, 0x03, 8},
    {pc::Adapter::ega, false, 0, true, 0x00, 0x09, true, false, 0x03, 4},
    {pc::Adapter::ega_mono, false, 0, true, 0x01, 0x0B, false, true, 0x07, 5},
    {pc::Adapter::cga, false, 0, false, 0, 0, true, false, 0x03, 2},
    {pc::Adapter::mcga, true, 0x0C, false, 0, 0, true, false, 0x03, 12},
    {pc::Adapter::herc, false, 0, false, 0, 0, false, true, 0x07, 1},
    {pc::Adapter::att, false, 0, false, 0, 0, true, false, 0x03, 2},
    {pc::Adapter::none, false, 0, false, 0, 0, false, false, 0x03, 255},
};

TEST(VideoDetection, EveryAdapterAnswersAsTheRealOne) {
    for (const Answer& a : answers) {
        SCOPED_TRACE(adapter_name(a.adapter));
        boot_with(a.adapter);

        // BX = 1234h is preset so an adapter without function 1Ah can be seen to leave it
        // untouched.
        pc::Registers r = int10(0x1A00, 0x1234);
        EXPECT_EQ(r.al() == 0x1A, a.has_1a);
        if (a.has_1a) {
            EXPECT_EQ(r.bl(), a.dcc);
            EXPECT_EQ(r.bh(), 0x00);
        } else {
            EXPECT_EQ(r.ax, 0x1A00);
            EXPECT_EQ(r.bx, 0x1234);
        }

        // With BX = FF10h, an EGA or VGA must set BH to 00h or 01h and BL to 03h, while the rest
        // leave FF10h.
        r = int10(0x1200, 0xFF10);
        if (a.has_ega_info) {
            EXPECT_EQ(r.bh(), a.ega_bh);
            EXPECT_EQ(r.bl(), 0x03);
            EXPECT_EQ(r.cl(), a.ega_cl);
            EXPECT_EQ(r.ch(), 0x00);
        } else {
            EXPECT_EQ(r.bx, 0xFF10);  // untouched: "no EGA"
        }

        EXPECT_EQ(crtc_answers(0x3D4), a.colour_crtc);
        EXPECT_EQ(crtc_answers(0x3B4), a.mono_crtc);

        // Function 0Fh returns the startup mode in AL and 80 columns in AH.
        r = int10(0x0F00);
        EXPECT_EQ(r.al(), a.startup_mode);
        EXPECT_EQ(r.ah(), 80);
        EXPECT_EQ(detect(), a.display_code);
    }
}

// In mode 7 the VGA answers at 3B4h only and the BDA records 3B4h as the CRTC base; mode 3 moves
// it back to 3D4h.
TEST(VideoDetection, EgaAndVgaDecodeOnlyTheActiveCrtcRange) {
    boot_with(pc::Adapter::vga);
    int10(0x0007);
    EXPECT_TRUE(crtc_answers(0x3B4));
    EXPECT_FALSE(crtc_answers(0x3D4));
    EXPECT_EQ(pc::peek16(0x40, 0x63), 0x3B4);
    EXPECT_EQ(int10(0x1200, 0x0010).bh(), 0x01);
    int10(0x0003);
    EXPECT_TRUE(crtc_answers(0x3D4));
    EXPECT_FALSE(crtc_answers(0x3B4));
}

TEST(VideoDetection, HerculesStatusBitSevenToggles) {
    boot_with(pc::Adapter::herc);
    uint8_t first = pc::port_in(0x3BA) & 0x80;
    bool changed = false;
    // Bit 7 of Hercules status port 3BAh must change within at most 100 reads.
    for (int i = 0; i < 100 && !changed; ++i) changed = (pc::port_in(0x3BA) & 0x80) != first;
    EXPECT_TRUE(changed);
}

// Each pair sets a mode the adapter cannot show; the mode byte at 40:49 must stay as it was.
TEST(VideoDetection, UnsupportedModesAreIgnored) {
    struct Case {
        pc::Adapter adapter;
        uint8_t mode;
    } cases[] = {{pc::Adapter::cga, 0x0D}, {pc::Adapter::cga, 0x07}, {pc::Adapter::herc, 0x03},
                 {pc::Adapter::ega, 0x12}, {pc::Adapter::ega, 0x07}, {pc::Adapter::ega_mono, 0x03},
                 {pc::Adapter::mcga, 0x0D}, {pc::Adapter::vga, 0x40}, {pc::Adapter::att, 0x13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(adapter_name(c.adapter));
        boot_with(c.adapter);
        uint8_t before = pc::peek8(0x40, 0x49);
        // The mode is passed as AX with AH = 00h, the set-mode function.
        int10(c.mode);
        EXPECT_EQ(pc::peek8(0x40, 0x49), before) << int(c.mode);
    }
}

}  // namespace
