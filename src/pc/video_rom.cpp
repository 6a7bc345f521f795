// The fonts in ROM and the interrupt vectors that point at them (1Fh, 43h), and the
// character generator load of EGA/VGA text modes (the ROM font copied into plane 2).
#include <cstring>

#include "pc/memory.h"
#include "pc/video_state.h"

namespace pc::video {

extern const uint8_t rom_font_8x8[2048];
extern const uint8_t rom_font_8x14[3584];
extern const uint8_t rom_font_8x16[4096];

void place_vesa_rom();

const uint8_t* rom_font(uint8_t height) {
    if (height == 14) return rom_font_8x14;
    if (height == 16) return rom_font_8x16;
    return rom_font_8x8;
}

void set_vector(uint8_t n, uint16_t segment, uint16_t offset) {
    poke16(0, uint16_t(n * 4), offset);
    poke16(0, uint16_t(n * 4 + 2), segment);
}

namespace {
void copy_to_rom(uint16_t segment, uint16_t offset, const void* data, uint32_t size) {
    if (uint8_t* p = memory_pointer(segment, offset, size)) std::memcpy(p, data, size);
}
}  // namespace

void place_rom() {
    static const uint8_t signature[3] = {0x55, 0xAA, 0x40};
    static const uint8_t end_of_table[1] = {0};
    copy_to_rom(system_font_segment, system_font_offset, rom_font_8x8, 128 * 8);
    copy_to_rom(rom_segment, 0, signature, sizeof signature);
    copy_to_rom(rom_segment, rom_offset_8x8, rom_font_8x8, sizeof rom_font_8x8);
    copy_to_rom(rom_segment, rom_offset_8x14, rom_font_8x14, sizeof rom_font_8x14);
    copy_to_rom(rom_segment, rom_offset_8x16, rom_font_8x16, sizeof rom_font_8x16);
    // The 9-dot alternate tables hold no replacement glyphs: only their end mark.
    copy_to_rom(rom_segment, rom_offset_alt_9x14, end_of_table, 1);
    copy_to_rom(rom_segment, rom_offset_alt_9x16, end_of_table, 1);
    // Characters 80h-FFh of the 8x8 font for graphics modes. On the EGA and later the
    // video BIOS points INT 1Fh at its own table; the CGA-class machines get the same
    // table, as if GRAFTABL were loaded, so that BIOS text in graphics shows them.
    set_vector(0x1F, rom_segment, rom_offset_8x8_upper);
    if (ega_bios()) set_vector(0x43, rom_segment, rom_offset_8x8);
    if (is_vga()) place_vesa_rom();
}

void load_text_font(uint8_t height) {
    // Plane 2 holds 32 bytes per character; rows past the glyph's height stay blank.
    Card& c = card();
    const uint8_t* font = rom_font(height);
    std::memset(c.planes[2], 0, 0x2000);
    for (int ch = 0; ch < 256; ++ch) std::memcpy(&c.planes[2][ch * 32], font + ch * height, height);
}

}  // namespace pc::video
