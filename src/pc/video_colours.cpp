// From a pixel or attribute value to the RGB a monitor shows, and the default DAC tables
// the VGA BIOS loads. 6-bit levels become 8-bit as v*255/63, i.e. (v << 2) | (v >> 4).
#include "pc/vga_registers.h"
#include "pc/video_state.h"

namespace pc::video {

uint32_t rgb6(uint8_t r, uint8_t g, uint8_t b) {
    auto eight = [](uint8_t v) { return uint32_t(((v & 0x3F) << 2) | ((v & 0x3F) >> 4)); };
    return eight(r) << 16 | eight(g) << 8 | eight(b);
}

namespace {
// The 16 RGBI colours as 6-bit components; colour 6 is brown, as the IBM colour monitor
// shows dark yellow.
const uint8_t rgbi6[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0x2A}, {0x00, 0x2A, 0x00}, {0x00, 0x2A, 0x2A},
    {0x2A, 0x00, 0x00}, {0x2A, 0x00, 0x2A}, {0x2A, 0x15, 0x00}, {0x2A, 0x2A, 0x2A},
    {0x15, 0x15, 0x15}, {0x15, 0x15, 0x3F}, {0x15, 0x3F, 0x15}, {0x15, 0x3F, 0x3F},
    {0x3F, 0x15, 0x15}, {0x3F, 0x15, 0x3F}, {0x3F, 0x3F, 0x15}, {0x3F, 0x3F, 0x3F},
};

void set_dac(int i, uint8_t r, uint8_t g, uint8_t b) {
    Card& c = card();
    c.dac[i][0] = r, c.dac[i][1] = g, c.dac[i][2] = b;
}

// rgbRGB: primary bits 2-0 at 2/3 intensity, secondary bits 5-3 at 1/3.
uint32_t ecd_colour(uint8_t v) {
    auto level = [v](int primary, int secondary) {
        return uint8_t(((v >> primary) & 1) * 0x2A + ((v >> secondary) & 1) * 0x15);
    };
    return rgb6(level(2, 5), level(1, 4), level(0, 3));
}

// A CGA-class monitor (and the EGA's in 200-line modes) sees only R, G, B and intensity.
uint8_t cga_index_of(uint8_t v) { return uint8_t((v & 7) | ((v & 0x10) ? 8 : 0)); }

uint8_t mono_level_of(uint8_t v) {
    bool video = v & 0x08, intensity = v & 0x10;
    return video && intensity ? 2 : (video || intensity) ? 1 : 0;
}
}  // namespace

uint32_t cga_colour(uint8_t index) {
    const uint8_t* c = rgbi6[index & 15];
    return rgb6(c[0], c[1], c[2]);
}

// Monochrome monitors are shown white on black: normal text light grey, bright white.
uint32_t mono_colour(uint8_t level) {
    static const uint32_t levels[3] = {0x000000, 0xAAAAAA, 0xFFFFFF};
    return levels[level > 2 ? 2 : level];
}

uint32_t attribute_colour(uint8_t pixel) {
    Card& c = card();
    uint8_t v = pixel & c.ac[ac_plane_enable] & all_planes;
    uint8_t pal = c.ac[v];
    if (c.adapter == Adapter::vga) {
        uint8_t index = pal & ac_palette_bits;
        if (c.ac[ac_mode_control] & ac_mode_select_54)
            index = uint8_t((index & 0x0F) | ((c.ac[ac_colour_select] & ac_select_54) << 4));
        index = uint8_t(index | ((c.ac[ac_colour_select] & ac_select_76) << 4));
        index &= c.pel_mask;
        return rgb6(c.dac[index][0], c.dac[index][1], c.dac[index][2]);
    }
    if (c.adapter == Adapter::ega_mono) return mono_colour(mono_level_of(pal));
    // EGA with the enhanced colour display: 64 colours in 350-line modes, the CGA's 16 in
    // 200-line modes (the monitor reads only four of the six pins there).
    if (c.mode.layout != Layout::text && c.mode.height <= 200) return cga_colour(cga_index_of(pal));
    return ecd_colour(pal);
}

void default_dac_ega() {
    for (int v = 0; v < 64; ++v) {
        auto level = [v](int primary, int secondary) {
            return uint8_t(((v >> primary) & 1) * 0x2A + ((v >> secondary) & 1) * 0x15);
        };
        set_dac(v, level(2, 5), level(1, 4), level(0, 3));
    }
}

void default_dac_cga() {
    for (int v = 0; v < 64; ++v) {
        const uint8_t* c = rgbi6[cga_index_of(uint8_t(v))];
        set_dac(v, c[0], c[1], c[2]);
    }
}

void default_dac_mono() {
    static const uint8_t levels[3] = {0x00, 0x2A, 0x3F};
    for (int v = 0; v < 64; ++v) {
        uint8_t l = levels[mono_level_of(uint8_t(v))];
        set_dac(v, l, l, l);
    }
}

void default_dac_vga256() {
    for (int i = 0; i < 16; ++i) set_dac(i, rgbi6[i][0], rgbi6[i][1], rgbi6[i][2]);
    static const uint8_t greys[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                      0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
    for (int i = 0; i < 16; ++i) set_dac(16 + i, greys[i], greys[i], greys[i]);
    // Nine blocks of 24 hues walking the colour circle; five levels per block.
    static const uint8_t blocks[9][5] = {
        {0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F}, {0x2D, 0x31, 0x36, 0x3A, 0x3F},
        {0x00, 0x07, 0x0E, 0x15, 0x1C}, {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C},
        {0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10}, {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
    };
    for (int b = 0; b < 9; ++b) {
        const uint8_t* l = blocks[b];
        int base = 0x20 + 24 * b;
        for (int k = 0; k < 4; ++k) {
            set_dac(base + k, l[k], l[0], l[4]);             // red rises
            set_dac(base + 4 + k, l[4], l[0], l[4 - k]);     // blue falls
            set_dac(base + 8 + k, l[4], l[k], l[0]);         // green rises
            set_dac(base + 12 + k, l[4 - k], l[4], l[0]);    // red falls
            set_dac(base + 16 + k, l[0], l[4], l[k]);        // blue rises
            set_dac(base + 20 + k, l[0], l[4 - k], l[4]);    // green falls
        }
    }
    for (int i = 0xF8; i < 256; ++i) set_dac(i, 0, 0, 0);
}

}  // namespace pc::video
