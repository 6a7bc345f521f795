// The description of the picture being shown, filled by each reader's header call and
// read by the row pipeline, the colour mapping and the view geometry.
#pragma once
#include <array>
#include <cstdint>

// One colour table entry as stored in the file, 8 bits per component.
struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// Up to 256 entries; `colour_count` says how many are in use.
using Palette = std::array<PaletteEntry, 256>;

struct ImageInfo {
    uint16_t screen_width = 0;  // logical screen (GIF) or whole picture (other formats)
    uint16_t screen_height = 0;
    uint16_t image_left = 0;  // rectangle of the current image or GIF plain-text grid
    uint16_t image_top = 0;
    uint16_t image_width = 0;
    uint16_t image_height = 0;
    uint16_t bits_per_output_pixel = 8;  // 8: one colour index per byte of row_buffer
    uint16_t colour_count = 0;
    Palette palette{};
    uint8_t background_index = 0;
    uint8_t interlaced = 0;
    uint8_t transparency_on = 0;  // pixels of transparent_index are left undrawn
    uint8_t transparent_index = 0;
    uint16_t big_endian = 0;  // byte order of read_word/read_long: 1 = Motorola "MM"
};

// The one image description of the program.
extern ImageInfo image_info;
