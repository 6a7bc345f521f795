// poke_block against the same bytes written one poke8 at a time: RAM, the video windows of
// every kind of adapter memory, ROM, and spans that wrap in their segment or cross regions.
#include <gtest/gtest.h>

#include <vector>

#include "pc/memory.h"
#include "video_fixture.h"

namespace {

// One span to compare: the adapter and mode to set up, the first address and byte count of the
// writes, and an optional register set-up.
struct BlockCase {
    const char* name;
    pc::Adapter adapter;
    // Used only when vesa_mode is zero; otherwise mode set-up goes through function 4F02h with
    // vesa_mode.
    uint16_t mode_ax;  // int 10h AX (4Fxxh: VESA mode BX)
    uint16_t vesa_mode;
    uint16_t segment, offset, count;
    void (*registers)();  // chip set-up after the mode, or nullptr
};

// Gives the vga_13h_map_mask case the map-mask setting its name states, so block writes are
// compared under a partial plane mask.
void map_mask_0101() { seq(2, 0x05); }
// Used by the 12h and 10h planar cases, so block writes are compared under the write mode and bit
// mask this name states.
void write_mode_2_bit_mask() {
    gc(5, 0x02);
    gc(8, 0x3C);
}

// Every address the CPU reaches, with each of the four planes read on EGA/VGA, and whether
// the display noticed a change.
std::vector<uint8_t> snapshot(pc::Adapter adapter, uint64_t generation_before) {
    // On EGA and VGA the whole 1 MB is read four times, once per map, giving 4 MB plus one flag
    // byte; other adapters give 1 MB plus the flag.
    std::vector<uint8_t> all;
    const bool planes = adapter == pc::Adapter::vga || adapter == pc::Adapter::ega;
    for (uint8_t map = 0; map < (planes ? 4 : 1); ++map) {
        if (planes) gc(4, map);
        for (uint32_t linear = 0; linear < 0x100000; ++linear)
            all.push_back(pc::peek8(uint16_t(linear >> 4), uint16_t(linear & 15)));
    }
    // The last byte is 1 when the display generation moved, so a path that skips or adds a display
    // update differs there.
    all.push_back(pc::display_generation() != generation_before);
    return all;
}

std::vector<uint8_t> written(const BlockCase& c, bool block) {
    // A fresh boot for each run, so the bytewise and block runs start from the same state.
    boot_with(c.adapter);
    if (c.vesa_mode)
        int10(0x4F02, c.vesa_mode);
    else
        int10(c.mode_ax);
    if (c.registers) c.registers();
    std::vector<uint8_t> source(c.count);
    // The pattern varies from byte to byte, so a byte written at the wrong address shows up: bytes
    // 0, 1 and 2 are 11, 48 and 85.
    for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 37 + 11);
    // Taken after mode and register set-up, so only the writes themselves can move the generation.
    const uint64_t generation = pc::display_generation();
    if (block) {
        pc::poke_block(c.segment, c.offset, source.data(), c.count);
    } else {
        // The offset is cut to 16 bits, so the reference wraps inside the segment: in
        // ram_wrapping_in_segment byte 10h goes to offset 0000h.
        for (uint16_t i = 0; i < c.count; ++i) pc::poke8(c.segment, uint16_t(c.offset + i), source[i]);
    }
    return snapshot(c.adapter, generation);
}

class PokeBlock : public ::testing::TestWithParam<BlockCase> {};

// The bytewise run is the reference; the index of the first differing byte, divided by 100000h,
// gives the map pass it came from.
TEST_P(PokeBlock, WritesWhatBytewiseWritesWould) {
    const std::vector<uint8_t> one_by_one = written(GetParam(), false);
    const std::vector<uint8_t> block = written(GetParam(), true);
    ASSERT_EQ(one_by_one.size(), block.size());
    for (size_t i = 0; i < block.size(); ++i) ASSERT_EQ(block[i], one_by_one[i]) << "at byte " << i;
}

// Spans reach from RAM into the A000h window (9FFF:0008 starts at linear 9FFF8h), from the B800h
// window into C0000h, across the CGA 4000h and Hercules 8000h offsets, round the end of a VESA
// 101h window segment, into ROM, and a zero count.
const BlockCase kCases[] = {
    {"ram_wrapping_in_segment", pc::Adapter::vga, 0x0003, 0, 0x1000, 0xFFF0, 0x40, nullptr},
    {"ram_into_vga_window", pc::Adapter::vga, 0x0013, 0, 0x9FFF, 0x0008, 0x40, nullptr},
    {"vga_13h_row", pc::Adapter::vga, 0x0013, 0, 0xA000, 0x0141, 320, nullptr},
    {"vga_13h_map_mask", pc::Adapter::vga, 0x0013, 0, 0xA000, 0x0003, 64, map_mask_0101},
    {"vga_12h_write_mode_2", pc::Adapter::vga, 0x0012, 0, 0xA000, 0x0050, 80, write_mode_2_bit_mask},
    {"vga_text_odd_even", pc::Adapter::vga, 0x0003, 0, 0xB800, 0x0FF0, 0x40, nullptr},
    {"vga_window_end_into_rom", pc::Adapter::vga, 0x0003, 0, 0xBFFF, 0x0000, 0x40, nullptr},
    {"ega_10h", pc::Adapter::ega, 0x0010, 0, 0xA000, 0x1000, 200, write_mode_2_bit_mask},
    {"cga_across_the_16k_mirror", pc::Adapter::cga, 0x0004, 0, 0xB800, 0x3FE0, 0x40, nullptr},
    {"mcga_13h", pc::Adapter::mcga, 0x0013, 0, 0xA000, 0xFF00, 0x200, nullptr},
    {"hercules_past_page_0", pc::Adapter::herc, 0x0007, 0, 0xB000, 0x7FF0, 0x40, nullptr},
    {"att_640x400", pc::Adapter::att, 0x0040, 0, 0xB800, 0x7FF0, 0x40, nullptr},
    {"vesa_window_wrapping", pc::Adapter::vga, 0, 0x101, 0xA000, 0xFFE0, 0x40, nullptr},
    {"rom_is_not_written", pc::Adapter::vga, 0x0003, 0, 0xF000, 0xFFF8, 0x10, nullptr},
    {"nothing", pc::Adapter::vga, 0x0013, 0, 0xA000, 0x0000, 0, nullptr},
};

// Each instantiated test is named after its case.
INSTANTIATE_TEST_SUITE_P(Spans, PokeBlock, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
