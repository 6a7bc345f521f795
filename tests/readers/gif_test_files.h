// GIF files written by the tests byte by byte, their data by the tests' LZW encoder and
// code packer (common/lzw_streams.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/lzw_streams.h"

// One colour table entry, written by table() as the three bytes r, g, b in that order.
struct Rgb {
    uint8_t r, g, b;
};

// A colour table of n entries, all different.
inline std::vector<Rgb> test_palette(int n) {
    // Entries differ for n up to 256 because green is 255 - i; red and blue wrap modulo 256. For
    // example, entry 1 is (48, 254, 104).
    std::vector<Rgb> p(size_t(n), Rgb{0, 0, 0});
    for (int i = 0; i < n; ++i)
        p[size_t(i)] = Rgb{uint8_t(i * 37 + 11), uint8_t(255 - i), uint8_t(i * 101 + 3)};
    return p;
}

// Returns the rows in the order of the four GIF interlace passes: every 8th row from 0, every 8th
// from 4, every 4th from 2, then every 2nd from 1. For a height of 5 that is rows 0, 4, 2, 1, 3.
// The passes cover each row exactly once, so the output has the same size as the input. pixels
// must hold at least width * height bytes.
inline std::vector<uint8_t> interlaced_order(const std::vector<uint8_t>& pixels, int width, int height) {
    std::vector<uint8_t> out;
    const int first[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = first[pass]; y < height; y += step[pass])
            out.insert(out.end(), pixels.begin() + ptrdiff_t(y) * width,
                       pixels.begin() + ptrdiff_t(y + 1) * width);
    return out;
}

struct GifWriter {
    // The whole file so far, appended in call order. A caller writes header() first, then images
    // and extensions, then trailer().
    std::vector<uint8_t> bytes;

    void byte(int b) { bytes.push_back(uint8_t(b)); }
    // Little-endian, as GIF stores every 16-bit field: 300 becomes 0x2C, 0x01.
    void word(int w) {
        byte(w & 0xFF);
        byte((w >> 8) & 0xFF);
    }
    void text(const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
    // Smallest bit count of at least 1 whose power of two reaches entries: 2 gives 1, 3 gives 2,
    // 16 gives 4, 17 gives 5, and 0 or 1 give 1.
    static int bits_for(size_t entries) {
        int bits = 1;
        while ((size_t(1) << bits) < entries) ++bits;
        return bits;
    }
    void table(const std::vector<Rgb>& colours) {
        for (const Rgb& c : colours) {
            byte(c.r);
            byte(c.g);
            byte(c.b);
        }
    }
    // Data sub-blocks of at most 255 bytes, then the terminator.
    void sub_blocks(const std::vector<uint8_t>& data, bool terminator = true) {
        const std::vector<uint8_t> blocks = data_sub_blocks(data, terminator);
        bytes.insert(bytes.end(), blocks.begin(), blocks.end());
    }

    void header(int width, int height, const std::vector<Rgb>& global, int background = 0,
                int resolution_field = 7) {
        text("GIF89a");
        word(width);
        word(height);
        // The logical screen's packed byte holds the colour resolution in bits 4-6, the
        // global-table flag in bit 7 and the table size as bits - 1 in bits 0-2. A 16-entry table
        // with resolution 7 gives 0x80 | 0x70 | 3 = 0xF3.
        int packed = (resolution_field & 7) << 4;
        if (!global.empty()) packed |= 0x80 | (bits_for(global.size()) - 1);
        byte(packed);
        byte(background);
        // The pixel aspect ratio byte; 0 means no ratio is given.
        byte(0);
        if (!global.empty()) table(global);
    }
    void graphic_control(int disposal, bool user_input, int delay, int transparent = -1) {
        byte(0x21);
        byte(0xF9);
        byte(4);
        // Disposal goes in bits 2-4, the user-input flag in bit 1 and the transparency flag in bit
        // 0. Disposal 2 with a transparent index gives 0x09.
        byte((disposal & 7) << 2 | (user_input ? 2 : 0) | (transparent >= 0 ? 1 : 0));
        word(delay);
        // The index byte is always written; when transparent is negative it is 0 and the flag
        // above is clear.
        byte(transparent >= 0 ? transparent : 0);
        // Block terminator of the graphic control extension.
        byte(0);
    }
    void descriptor(int left, int top, int width, int height, const std::vector<Rgb>& local,
                    bool interlaced) {
        byte(0x2C);
        word(left);
        word(top);
        word(width);
        word(height);
        // Bit 6 marks interlaced rows; a local table adds bit 7 and its size, coded as in
        // header().
        int packed = interlaced ? 0x40 : 0;
        if (!local.empty()) packed |= 0x80 | (bits_for(local.size()) - 1);
        byte(packed);
        if (!local.empty()) table(local);
    }
    // An image from its pixels (row by row); min_code_size 0 picks the table's size (at least 2).
    void image(int left, int top, int width, int height, const std::vector<uint8_t>& pixels,
               const std::vector<Rgb>& local = {}, bool interlaced = false, int min_code_size = 0,
               size_t table_entries = 2, bool clear_when_full = true) {
        descriptor(left, top, width, height, local, interlaced);
        // With no local table the code size follows table_entries, meant to match the global
        // table. 16 local colours give 4; 2 entries give 1, which is raised to 2, the smallest
        // code size GIF allows.
        if (min_code_size == 0) {
            min_code_size = bits_for(local.empty() ? table_entries : local.size());
            if (min_code_size < 2) min_code_size = 2;
        }
        byte(min_code_size);
        // The rows are stored in pass order, so a reader that undoes the interlace gets back the
        // rows as given.
        std::vector<uint8_t> order = interlaced ? interlaced_order(pixels, width, height) : pixels;
        // LZW codes, then bytes packed at growing code widths, then sub-blocks: the same pipeline
        // a real encoder follows.
        sub_blocks(pack_codes(min_code_size, lzw_codes(min_code_size, order, clear_when_full)));
    }
    // An image whose data are the given codes.
    void image_codes(int left, int top, int width, int height, int min_code_size,
                     const std::vector<int>& codes, bool terminator = true) {
        // No local table and no interlace. The codes are packed as given, so a test can write
        // streams no encoder would make.
        descriptor(left, top, width, height, {}, false);
        byte(min_code_size);
        sub_blocks(pack_codes(min_code_size, codes), terminator);
    }
    void comment(const std::string& s) {
        byte(0x21);
        byte(0xFE);
        sub_blocks(std::vector<uint8_t>(s.begin(), s.end()));
    }
    void application(const std::string& identifier_and_code, const std::vector<uint8_t>& data) {
        byte(0x21);
        byte(0xFF);
        // The block size byte counts the identifier and authentication code together.
        byte(int(identifier_and_code.size()));
        text(identifier_and_code);
        sub_blocks(data);
    }
    void plain_text(int left, int top, int width, int height, int cell_w, int cell_h, int fg, int bg,
                    const std::string& s) {
        byte(0x21);
        byte(0x01);
        // Size of the plain text header: four words and four bytes.
        byte(12);
        word(left);
        word(top);
        word(width);
        word(height);
        byte(cell_w);
        byte(cell_h);
        byte(fg);
        byte(bg);
        sub_blocks(std::vector<uint8_t>(s.begin(), s.end()));
    }
    // 0x3B ends the GIF stream.
    void trailer() { byte(0x3B); }
};

// Pixels with some structure (runs and changes), each below `colours`.
inline std::vector<uint8_t> test_pixels(int width, int height, int colours, int seed = 1) {
    std::vector<uint8_t> p(size_t(width) * size_t(height));
    // The seed is scrambled so that nearby seeds start far apart; the loop below is a linear
    // congruential generator.
    uint32_t state = uint32_t(seed) * 2654435761u + 1;
    for (size_t i = 0; i < p.size(); ++i) {
        state = state * 1103515245u + 12345u;
        int x = int(i % size_t(width)), y = int(i / size_t(width));
        // About one pixel in four gets noise added to the value (x / 3 + y / 2). Without noise, x
        // = 4 and y = 3 give 2 % colours. colours must be positive.
        p[i] = uint8_t(((x / 3 + y / 2) + ((state >> 16) % 4 == 0 ? int(state >> 20) : 0)) % colours);
    }
    return p;
}
