// The ROM fonts (code page 437, generated from console-data at build time), where they
// sit in memory, and the font pointers the video BIOS hands out.
#include <cstring>

#include "video_fixture.h"

namespace {

const uint8_t* far_pointer(uint16_t segment, uint16_t offset) { return pc::memory_pointer(segment, offset, 1); }

// IBM's 8x8 glyphs of a few characters, including the three that code page 865 lacks.
struct Glyph {
    uint8_t ch;
    uint8_t rows[8];
} const ibm_8x8[] = {
    {'A', {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00}},
    {0x9B, {0x18, 0x18, 0x7E, 0xC0, 0xC0, 0x7E, 0x18, 0x18}},  // cent
    {0xAF, {0x00, 0xCC, 0x66, 0x33, 0x66, 0xCC, 0x00, 0x00}},  // right guillemet
    {0xC4, {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}},
    {0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
};

TEST(VideoFonts, SystemFontAndInt1FHoldBothHalvesOfThe8x8Font) {
    for (pc::Adapter a : {pc::Adapter::cga, pc::Adapter::herc, pc::Adapter::vga}) {
        SCOPED_TRACE(adapter_name(a));
        boot_with(a);
        uint16_t segment, offset;
        pc::get_interrupt_vector(0x1F, segment, offset);
        for (const Glyph& g : ibm_8x8) {
            const uint8_t* table = g.ch < 0x80 ? far_pointer(0xF000, 0xFA6E + g.ch * 8)
                                               : far_pointer(segment, uint16_t(offset + (g.ch - 0x80) * 8));
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(std::memcmp(table, g.rows, 8), 0) << int(g.ch);
        }
    }
}

TEST(VideoFonts, The9DhYenDiffersFromCodePage865sOSlash) {
    boot_with(pc::Adapter::vga);
    pc::Registers r = int10(0x1130, 0x0600);
    const uint8_t* font = far_pointer(r.es, r.bp);
    // Yen has a vertical stem in its lower rows; O-slash is a closed ring.
    const uint8_t* yen = font + 0x9D * 16;
    EXPECT_EQ(yen[10], 0x18);
    EXPECT_EQ(yen[11], 0x18);
}

TEST(VideoFonts, GetFontInformation) {
    struct Case {
        pc::Adapter adapter;
        uint8_t bh;
        int glyph_height;  // of the table returned
        uint16_t cx;       // current character height
        uint8_t dl;        // rows - 1
    } cases[] = {
        {pc::Adapter::vga, 0x06, 16, 16, 24}, {pc::Adapter::vga, 0x02, 14, 16, 24}, {pc::Adapter::vga, 0x03, 8, 16, 24},
        {pc::Adapter::ega, 0x02, 14, 14, 24}, {pc::Adapter::mcga, 0x06, 16, 16, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(adapter_name(c.adapter));
        boot_with(c.adapter);
        pc::Registers r = int10(0x1130, uint16_t(c.bh << 8));
        EXPECT_EQ(r.cx, c.cx);
        EXPECT_EQ(r.dl(), c.dl);
        const uint8_t* font = far_pointer(r.es, r.bp);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(r.pointer, font);
        // 'A' somewhere in its glyph: a row C6h followed by a row FEh.
        const uint8_t* a = font + 'A' * c.glyph_height;
        bool found = false;
        for (int i = 0; i + 1 < c.glyph_height; ++i) found |= a[i] == 0xC6 && a[i + 1] == 0xFE;
        EXPECT_TRUE(found);
    }
    // INT 1Fh through BH=00h; INT 43h follows the mode.
    boot_with(pc::Adapter::vga);
    int10(0x0013);
    pc::Registers r = int10(0x1130, 0x0100);
    EXPECT_EQ(r.cx, 8);
    EXPECT_EQ(std::memcmp(far_pointer(r.es, uint16_t(r.bp + 'A' * 8)), ibm_8x8[0].rows, 8), 0);
    uint16_t segment, offset;
    pc::get_interrupt_vector(0x1F, segment, offset);
    r = int10(0x1130, 0x0000);
    EXPECT_EQ(r.es, segment);
    EXPECT_EQ(r.bp, offset);
    // Older BIOSes have no function 11h.
    boot_with(pc::Adapter::cga);
    r = int10(0x1130, 0x0600);
    EXPECT_EQ(r.cx, 0);
    EXPECT_EQ(r.es, 0);
}

TEST(VideoFonts, CgaGraphicsTextTakesTheUpperHalfFromInt1F) {
    boot_with(pc::Adapter::cga);
    int10(0x0006);
    static uint8_t user_font[128 * 8];
    std::memset(user_font, 0, sizeof user_font);
    user_font[(0x9B - 0x80) * 8] = 0x81;  // a recognisable first row
    uint8_t* table = pc::memory_pointer(0x2000, 0, sizeof user_font);
    std::memcpy(table, user_font, sizeof user_font);
    pc::poke16(0, 0x1F * 4, 0x0000);
    pc::poke16(0, 0x1F * 4 + 2, 0x2000);
    pc::bios_teletype(0x9B, 0, 1);
    EXPECT_EQ(pc::bios_read_pixel(0, 0, 0), 1);
    EXPECT_EQ(pc::bios_read_pixel(0, 1, 0), 0);
    EXPECT_EQ(pc::bios_read_pixel(0, 7, 0), 1);
}

}  // namespace
