// Choosing 16 colours: count the palette entries in the 64 bins of a 4 x 4 x 4 colour cube,
// take the fullest bins; when fewer than 16 bins are used, add exact palette colours that
// differ from every colour taken so far, first under a coarse mask, then finer ones.
#include "viewer/sixteen_colours.h"

#include <cstdint>
#include <cstdlib>

#include "readers/image_info.h"
#include "viewer/colour_map.h"

namespace {

struct Candidate {
    uint8_t rgb[3];
    uint16_t count;
};

bool same_bin(const uint8_t* colour, const Candidate& c) {
    for (int k = 0; k < 3; ++k)
        if ((colour[k] & 0xC0) != (c.rgb[k] & 0xC0)) return false;
    return true;
}

bool already_taken(const uint8_t* colour, const Candidate* cand, int n, uint8_t mask) {
    for (int j = 0; j < n; ++j) {
        bool same = true;
        for (int k = 0; k < 3; ++k)
            if ((colour[k] & mask) != (cand[j].rgb[k] & mask)) same = false;
        if (same) return true;
    }
    return false;
}

// Walks the bins in sorted order adding exact colours; each time the walk reaches the
// last candidate it starts over with a finer mask, up to 0xFF.
int refine(Candidate* cand, int n, uint16_t count) {
    uint8_t mask = 0xE0;
    int k = 0;
    while (n < 16) {
        if (k >= n) {
            if (mask == 0xFF) break;
            mask = uint8_t(mask / 2 + 0x80);
            k = 0;
            continue;
        }
        const Candidate bin = cand[k];
        for (uint16_t i = 0; i < count && n < 16; ++i) {
            const uint8_t* colour = display_palette[i];
            if (!same_bin(colour, bin) || already_taken(colour, cand, n, mask)) continue;
            for (int c = 0; c < 3; ++c) cand[n].rgb[c] = colour[c];
            cand[n].count = 0;
            ++n;
        }
        ++k;
    }
    return n;
}

}  // namespace

void choose_sixteen_colours() {
    const uint16_t count = image_info.colour_count > 256 ? 256 : image_info.colour_count;
    Candidate cand[64];
    for (int k = 0; k < 64; ++k) {
        cand[k].rgb[0] = uint8_t((k & 3) * 64 + 31);
        cand[k].rgb[1] = uint8_t(((k / 4) & 3) * 64 + 31);
        cand[k].rgb[2] = uint8_t(((k / 16) & 3) * 64 + 31);
        cand[k].count = 0;
    }
    // Each palette entry counts once, however many pixels use it.
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t* c = display_palette[i];
        ++cand[c[0] / 64 + 4 * (c[1] / 64) + 16 * (c[2] / 64)].count;
    }
    for (int pos = 0; pos < 64; ++pos) {
        int best = pos;
        for (int j = pos + 1; j < 64; ++j)
            if (cand[j].count > cand[best].count) best = j;
        Candidate t = cand[pos];
        cand[pos] = cand[best];
        cand[best] = t;
    }
    int n = 0;
    while (n < 64 && cand[n].count > 0) ++n;
    if (n < 16) refine(cand, n, count);

    if (count <= 16)
        for (uint16_t i = 0; i < count; ++i)
            for (int k = 0; k < 3; ++k) cand[i].rgb[k] = display_palette[i][k];

    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t* c = display_palette[i];
        int best = 0;
        int best_distance = 1 << 30;
        for (int j = 0; j < 16; ++j) {
            int d = std::abs(c[0] - cand[j].rgb[0]) + std::abs(c[1] - cand[j].rgb[1]) +
                    std::abs(c[2] - cand[j].rgb[2]);
            if (d < best_distance) {
                best_distance = d;
                best = j;
            }
        }
        colour_map[i] = uint8_t(best);
    }

    for (int j = 0; j < 16; ++j) {
        const uint8_t r = cand[j].rgb[0], g = cand[j].rgb[1], b = cand[j].rgb[2];
        // EGA register: bits 5-3 secondary (low-intensity) red, green, blue; bits 2-0 primary.
        ega_palette_registers[j] = uint8_t(4 * (r >> 7) + 2 * (g >> 7) + (b >> 7) + 32 * ((r >> 6) & 1) +
                                           16 * ((g >> 6) & 1) + 8 * ((b >> 6) & 1));
        for (int k = 0; k < 3; ++k) dac_table[j][k] = uint8_t(cand[j].rgb[k] / 4);
    }
    ega_palette_registers[16] = 0;
    swap_display_colours(colour_map[image_info.background_index], 0);
    swap_display_colours(colour_map[contrast_index], 1);
}
