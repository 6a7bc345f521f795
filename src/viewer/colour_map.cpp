// build_colour_mapping: palette -> adjusted colours (inversion, brightness, contrast) ->
// grey levels -> colour_map by what the display mode (or the printer) can show, with the
// hardware palette programmed for the modes that have one.
#include "viewer/colour_map.h"

#include <cstring>

#include "print/printer_table.h"
#include "readers/image_info.h"
#include "settings/settings.h"
#include "support/arithmetic.h"
#include "video/bios_services.h"
#include "video/video_driver.h"
#include "video/video_mode.h"
#include "viewer/dither.h"
#include "viewer/row_interface.h"
#include "viewer/sixteen_colours.h"

uint8_t colour_map[256];
uint8_t display_palette[256][3];
uint16_t grey_level[256];
uint16_t average_grey = 0;
uint8_t contrast_index = 0;
uint8_t display_pixel_bits = 8;
uint8_t ega_palette_registers[17];
uint8_t dac_table[256][3];

namespace {

// Fixed 16-colour displays: r, g, b each reduced to 0..2, index 9r + 3g + b.
constexpr uint8_t rgbi_table[27] = {0, 1,  9,  2,  3,  9,  10, 10, 11, 4,  5,  9,  6, 7,
                                    9, 10, 10, 11, 12, 12, 13, 12, 12, 13, 14, 14, 15};

// Clamps colour_count to 256, the size of every per-colour table here, so larger counts still
// index within them.
uint16_t colours_in_use() { return image_info.colour_count > 256 ? 256 : image_info.colour_count; }

// True-colour rows are drawn through the fixed 3-3-2 palette.
void fill_332_palette() {
    // Index bits rrrgggbb spread to the top of each component: for example 0xFF gives red 0xE0,
    // green 0xE0, blue 0xC0.
    for (int i = 0; i < 256; ++i) {
        image_info.palette[i].red = uint8_t(i & 0xE0);
        image_info.palette[i].green = uint8_t((i & 0x1C) << 3);
        image_info.palette[i].blue = uint8_t((i & 3) << 6);
    }
}

// Sum of absolute component differences from the complement of bg; with a black background the
// whitest colour scores lowest.
int distance_to_inverse(const PaletteEntry& c, const PaletteEntry& bg) {
    auto d = [](int v, int w) { return v > w ? v - w : w - v; };
    return d(c.red, 255 - bg.red) + d(c.green, 255 - bg.green) + d(c.blue, 255 - bg.blue);
}

// Runs on the unadjusted palette, before adjust_colours; the strict comparison keeps the first of
// equally near colours, and a count of 0 leaves index 0.
void find_contrast_index(uint16_t count) {
    const PaletteEntry bg = image_info.palette[image_info.background_index];
    contrast_index = 0;
    int best = 1 << 30;
    for (uint16_t i = 0; i < count; ++i) {
        int d = distance_to_inverse(image_info.palette[i], bg);
        if (d < best) {
            best = d;
            contrast_index = uint8_t(i);
        }
    }
}

// Order matters: inversion, then brightness scaling clamped to 255, then the contrast curve.
uint8_t adjust_component(uint8_t value) {
    uint16_t v = settings.invert_image ? uint16_t(255 - value) : value;
    v = mul_div_word(v, settings.brightness_percent, 100);  // 65535 when it does not fit
    if (v > 255) v = 255;
    return contrast_curve(uint8_t(v));
}

void adjust_colours(uint16_t count) {
    std::memset(display_palette, 0, sizeof display_palette);
    std::memset(grey_level, 0, sizeof grey_level);
    uint32_t sum = 0;
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t* c = display_palette[i];
        c[0] = adjust_component(image_info.palette[i].red);
        c[1] = adjust_component(image_info.palette[i].green);
        c[2] = adjust_component(image_info.palette[i].blue);
        // The weights sum to 300, so dividing by 3 gives about 0.30 R + 0.59 G + 0.11 B; white
        // (255,255,255) gives (229 + 451 + 84) / 3 = 254.
        grey_level[i] = uint16_t((c[0] * 90 / 100 + c[1] * 177 / 100 + c[2] * 33 / 100) / 3);
        sum += grey_level[i];
    }
    // A count of 0 would divide by zero.
    average_grey = count ? uint16_t(sum / count) : 0;
}

void map_rgbi(uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) {
        // The reduced components replace the adjusted ones, as the fixed palette shows them.
        uint8_t* c = display_palette[i];
        // Each component falls into 0..85 -> 0, 86..171 -> 1, 172..255 -> 2, so the index stays
        // within the table's 27 entries.
        for (int k = 0; k < 3; ++k) c[k] = uint8_t(c[k] / 86);
        colour_map[i] = rgbi_table[9 * c[0] + 3 * c[1] + c[2]];
    }
}

// Below this in every component a colour is near black. A dark grey alone would also send
// a full dark red or blue (grey 38 and 14) to the black of the background, and what is drawn
// in it would vanish.
constexpr uint8_t cga_near_black = 96;

// Bright greys (above 85) map to 3. A colour maps to 0 only when it is both dark and near black in
// every component. Otherwise it maps to 2 when red exceeds green, else 1. Dark red (128,0,0) has
// grey 38 but red 128, so it maps to 2.
void map_cga_four(uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t g = grey_level[i];
        const uint8_t* c = display_palette[i];
        if (g > 85)
            colour_map[i] = 3;
        else if (g < 42 && c[0] < cga_near_black && c[1] < cga_near_black && c[2] < cga_near_black)
            colour_map[i] = 0;
        else
            colour_map[i] = display_palette[i][0] > display_palette[i][1] ? 2 : 1;
    }
}

// With more than two colours, above-average grey maps to 1. Otherwise the identity map already
// sends colour 1 to 1 and is swapped only when colour 0 is at least as bright; with one colour
// grey_level[1] is 0, so colour 0 becomes 1.
void map_two_colours(uint16_t count) {
    if (count > 2) {
        for (uint16_t i = 0; i < count; ++i) colour_map[i] = grey_level[i] > average_grey ? 1 : 0;
    } else if (grey_level[0] >= grey_level[1]) {
        // Keep a two-colour picture's brighter colour white.
        colour_map[0] = 1;
        colour_map[1] = 0;
    }
}

// Entries past count stay zero in dac_table, so the DAC shows them as black.
void map_256(uint16_t count) {
    std::memset(dac_table, 0, sizeof dac_table);
    if (settings.fixed_palette_256 == 1) {
        for (int i = 0; i < 256; ++i) {
            // The fixed 3-3-2 cube in 6-bit DAC values: red and green reach 56, blue 48.
            dac_table[i][0] = uint8_t((i & 0xE0) / 4);
            dac_table[i][1] = uint8_t((i & 0x1C) * 2);
            dac_table[i][2] = uint8_t((i & 3) * 16);
        }
        for (uint16_t i = 0; i < count; ++i) {
            const uint8_t* c = display_palette[i];
            // Keeps the top 3 bits of red and green and the top 2 of blue: (255,128,64) gives 224
            // + 16 + 1 = 241.
            colour_map[i] = uint8_t((c[0] & 0xE0) + (c[1] & 0xE0) / 8 + (c[2] & 0xC0) / 64);
        }
    } else {
        // The VGA DAC keeps 6 bits per component.
        for (uint16_t i = 0; i < count; ++i)
            for (int k = 0; k < 3; ++k) dac_table[i][k] = display_palette[i][k] / 4;
        // Each swap moves the DAC rows together with the colour_map entries, so the picture is
        // unchanged while the background takes slot 0 and the contrast colour slot 1.
        swap_display_colours(colour_map[image_info.background_index], 0);
        swap_display_colours(colour_map[contrast_index], 1);
    }
    set_dac_256(&dac_table[0][0]);
}

void set_driver_palette() { driver_set_palette(&dac_table[0][0]); }

void map_sixteen_with_dac() {
    choose_sixteen_colours();
    set_dac_16(&dac_table[0][0]);
}

// palette_kind selects the mapping for driver modes; any kind not listed falls back to the colour
// count.
void map_driver_mode(const VideoMode& mode, uint16_t count) {
    switch (mode.palette_kind) {
        case 10:
            map_rgbi(count);
            break;
        case 42:
            map_sixteen_with_dac();
            break;
        case 43:
            map_256(count);
            break;
        case 100:
            choose_sixteen_colours();
            // This driver kind takes 8-bit components.
            for (int i = 0; i < 16; ++i)
                for (int k = 0; k < 3; ++k) dac_table[i][k] = uint8_t(dac_table[i][k] * 4);
            // Kind 100 takes 8-bit values, so the 6-bit entries are multiplied by 4 (63 becomes
            // 252); kind 101 copies the adjusted components unscaled.
            set_driver_palette();
            break;
        case 101:
            std::memset(dac_table, 0, sizeof dac_table);
            for (uint16_t i = 0; i < count; ++i)
                for (int k = 0; k < 3; ++k) dac_table[i][k] = display_palette[i][k];
            swap_display_colours(colour_map[image_info.background_index], 0);
            swap_display_colours(colour_map[contrast_index], 1);
            set_driver_palette();
            break;
        case 200:
            break;  // direct colour: nothing to map
        default:
            if (mode.colours == 16)
                map_sixteen_with_dac();
            else
                map_256(count);
            break;
    }
}

// Dispatches on the BIOS mode number: four-colour CGA modes, the listed two-colour modes, fixed
// 16-colour modes, EGA palette registers for 0x10, the 16-colour DAC for 0x12 and 256 colours for
// 0x13.
void map_standard_mode(uint8_t bios_mode, uint16_t count) {
    if (bios_mode <= 4) {
        map_cga_four(count);
    } else if (bios_mode == 5 || bios_mode == 6 || bios_mode == 7 || bios_mode == 0x0F || bios_mode == 0x11 ||
               (bios_mode >= 0x14 && bios_mode <= 0x40)) {
        map_two_colours(count);
    } else if (bios_mode >= 8 && bios_mode <= 0x0E) {
        map_rgbi(count);
    } else if (bios_mode == 0x10) {
        choose_sixteen_colours();
        set_palette_registers(ega_palette_registers);
    } else if (bios_mode == 0x12) {
        map_sixteen_with_dac();
    } else if (bios_mode == 0x13) {
        map_256(count);
    } else if (bios_mode == 0x41 || bios_mode == 0x42) {
        set_black_background();
        map_rgbi(count);
    }
}

}  // namespace

// Computes percent = 100 + (c - 100) * ((255 - v) / 255)^2 in 16.16 fixed point and returns
// percent * v / 100. Dark values move most, 255 stays 255, and c = 100 leaves every value as it
// is. For example c = 150 and v = 64 give t = 36767, percent 128 and result 81.
uint8_t contrast_curve(uint8_t v) {
    const int32_t c = settings.contrast_gamma;
    const int32_t a = 255 - v;
    int32_t t = 65536 * a / 255;
    t = t * a / 255;  // about 65536 * ((255 - v) / 255)^2
    int32_t big = c > 100 ? t * (c - 100) + 6553600 : 6553600 - t * (100 - c);
    int32_t percent = big / 65536;
    int32_t result = percent * v / 100;
    if (result > 255) result = 255;
    if (result < 0) result = 0;
    return uint8_t(result);
}

// Equal slots need no work. DAC rows are exchanged only when both slots are within 256, and EGA
// registers only when both are within 16, with the border register cleared. Each colour_map entry
// in use that points at either slot is then redirected to the other.
void swap_display_colours(uint16_t a, uint16_t b) {
    if (a == b) return;
    if (a <= 255 && b <= 255) {
        for (int k = 0; k < 3; ++k) {
            uint8_t t = dac_table[a][k];
            dac_table[a][k] = dac_table[b][k];
            dac_table[b][k] = t;
        }
    }
    if (a <= 15 && b <= 15) {
        uint8_t t = ega_palette_registers[a];
        ega_palette_registers[a] = ega_palette_registers[b];
        ega_palette_registers[b] = t;
        ega_palette_registers[16] = 0;
    }
    const uint16_t count = colours_in_use();
    for (uint16_t i = 0; i < count; ++i) {
        if (colour_map[i] == a)
            colour_map[i] = uint8_t(b);
        else if (colour_map[i] == b)
            colour_map[i] = uint8_t(a);
    }
}

void build_colour_mapping() {
    // An out-of-range mode setting falls back to table entry 0.
    uint16_t entry = settings.video_mode <= video_mode_entries ? settings.video_mode : 0;
    const VideoMode& mode = video_mode_table[entry];
    display_pixel_bits = 8;
    // Modes with more than 256 colours store their direct-colour depth as colours - 256; printing
    // keeps 8 bits.
    if (!print_in_progress && mode.colours > 256) {
        uint16_t bits = mode.colours - 256;
        display_pixel_bits = uint8_t(bits > 255 ? 255 : bits);
    }

    // The 3-3-2 palette has to be in place before the contrast search and the adjustments read
    // image_info.palette.
    if (image_info.bits_per_output_pixel > 8) fill_332_palette();
    const uint16_t count = colours_in_use();
    find_contrast_index(count);
    adjust_colours(count);
    // The identity map is the starting point that map_two_colours with two colours and the swaps
    // in map_256 rely on.
    for (int i = 0; i < 256; ++i) colour_map[i] = uint8_t(i);

    dither_active = 0;
    dither_started = 0;
    // Dithering is considered only for non-interlaced images with more than two colours, on a
    // non-PostScript printer or in a two-colour display mode; any other kind value, such as 0,
    // means no dithering.
    const bool many_colours = count > 2 && !image_info.interlaced;
    uint16_t kind = 0;
    if (print_in_progress) {
        if (current_printer_kind() != band_kind_code::postscript && many_colours) kind = settings.print_dither;
    } else if (mode.colours == 2 && many_colours) {
        kind = settings.display_dither;
    }
    if (kind >= dither_kind_first && kind <= dither_kind_last) {
        select_dither(uint8_t(kind));
        dither_active = 1;
        // While dithering, colour_map holds each colour's grey level (at most 254) instead of a
        // display index.
        for (int i = 0; i < 256; ++i) colour_map[i] = uint8_t(grey_level[i]);
        return;
    }

    if (print_in_progress) {
        // Without dithering, a PostScript printer gets grey levels when there are more than two
        // colours; otherwise greys from 128 upward print as 1 and darker ones as 0.
        bool greys = current_printer_kind() == band_kind_code::postscript && count > 2;
        for (int i = 0; i < 256; ++i)
            colour_map[i] = greys ? uint8_t(grey_level[i]) : (grey_level[i] >= 128 ? 1 : 0);
        return;
    }

    // Driver modes follow the built-in entries, the entry at mode_count is the user mode, and
    // entry 0 keeps the identity map.
    const bool driver_mode = builtin_mode_count < entry && entry < mode_count;
    const bool user_mode = entry != 0 && entry == mode_count;
    if (driver_mode)
        map_driver_mode(mode, count);
    else if (user_mode) {
        if (mode.colours == 16)
            map_sixteen_with_dac();
        else
            map_256(count);
    } else if (entry != 0) {
        map_standard_mode(uint8_t(mode.mode_number & 0xFF), count);
    }
}

bool colour_map_changed() {
    // The count is read before the rebuild, and only that many entries are compared.
    const uint16_t count = colours_in_use();
    uint8_t before[256];
    std::memcpy(before, colour_map, sizeof before);
    build_colour_mapping();
    return std::memcmp(before, colour_map, count) != 0;
}
