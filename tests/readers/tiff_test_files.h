// TIFF files for the reader tests: pictures written with libtiff (any compression, fill
// order, byte order and strip size libtiff writes), directories written byte by byte for
// the tag rules, and libtiff's decode of a file as the colours this viewer should show.
#pragma once
#include <tiffio.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "gif_screen.h"

// A picture to write: samples row by row, one byte per sample (three per pixel for RGB).
struct TiffPicture {
    int width = 0;
    int height = 0;
    int bits = 1;
    int samples = 1;
    int photometric = 0;
    int compression = 1;
    int fill_order = 1;
    int rows_per_strip = 0;  // 0: all rows in one strip
    bool big_endian = false;
    int extra_samples = 0;  // of the samples, how many follow the colour ones (alpha)
    int planar = PLANARCONFIG_CONTIG;
    std::vector<uint8_t> pixels;
    std::vector<uint16_t> colour_map;  // 3 * 2^bits values (photometric 3)
};

// Samples that change along rows and down columns in runs of many lengths, below 2^bits.
inline std::vector<uint8_t> tiff_test_samples(int width, int height, int samples, int bits,
                                              uint32_t seed = 1) {
    std::vector<uint8_t> v(size_t(width) * size_t(height) * size_t(samples));
    const int top = (1 << bits) - 1;
    uint32_t s = seed;
    size_t k = 0;
    for (int y = 0; y < height; ++y) {
        int value = 0, left = 0;
        for (int x = 0; x < width; ++x) {
            if (left == 0) {
                s = s * 1103515245u + 12345u;
                // Runs of 1 to ~3000 pixels, short ones most often.
                uint32_t kind = (s >> 16) % 16;
                left = kind < 10   ? 1 + int((s >> 8) % 12)
                       : kind < 14 ? 1 + int((s >> 4) % 200)
                                   : 1 + int(s % 3000);
                value = int((s >> 20) % uint32_t(top + 1));
            }
            --left;
            for (int c = 0; c < samples; ++c) v[k++] = uint8_t((value + c * 37 + (y & 1) * 3) & top);
        }
    }
    return v;
}

// Writes the picture with libtiff; false when libtiff refuses.
inline bool write_tiff(const std::string& path, const TiffPicture& p) {
    TIFF* t = TIFFOpen(path.c_str(), p.big_endian ? "wb" : "wl");
    if (t == nullptr) return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(p.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(p.height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(p.bits));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(p.samples));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(p.planar));
    if (p.extra_samples > 0) {
        std::vector<uint16_t> kinds(size_t(p.extra_samples), EXTRASAMPLE_UNASSALPHA);
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(p.extra_samples), kinds.data());
    }
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(p.photometric));
    TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(p.compression));
    TIFFSetField(t, TIFFTAG_FILLORDER, uint16_t(p.fill_order));
    if (p.compression == COMPRESSION_CCITTFAX3) TIFFSetField(t, TIFFTAG_GROUP3OPTIONS, uint32_t(0));
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(p.rows_per_strip ? p.rows_per_strip : p.height));
    if (p.photometric == PHOTOMETRIC_PALETTE) {
        const size_t n = size_t(1) << p.bits;
        TIFFSetField(t, TIFFTAG_COLORMAP, p.colour_map.data(), p.colour_map.data() + n,
                     p.colour_map.data() + 2 * n);
    }
    std::vector<uint8_t> line(size_t(TIFFScanlineSize(t)));
    bool ok = true;
    if (p.planar == PLANARCONFIG_SEPARATE) {
        // 8-bit samples only: plane by plane, each a row of one sample per pixel.
        for (int plane = 0; plane < p.samples && ok; ++plane)
            for (int y = 0; y < p.height && ok; ++y) {
                for (int x = 0; x < p.width; ++x)
                    line[size_t(x)] = p.pixels[(size_t(y) * size_t(p.width) + size_t(x)) * size_t(p.samples) +
                                               size_t(plane)];
                ok = TIFFWriteScanline(t, line.data(), uint32_t(y), uint16_t(plane)) >= 0;
            }
        TIFFClose(t);
        return ok;
    }
    const size_t per_row = size_t(p.width) * size_t(p.samples);
    for (int y = 0; y < p.height && ok; ++y) {
        std::fill(line.begin(), line.end(), 0);
        for (size_t i = 0; i < per_row; ++i) {
            uint32_t v = p.pixels[size_t(y) * per_row + i];
            size_t bit = i * size_t(p.bits);
            for (int b = 0; b < p.bits; ++b, ++bit)
                if (v >> (p.bits - 1 - b) & 1) line[bit / 8] |= uint8_t(0x80 >> (bit % 8));
        }
        ok = TIFFWriteScanline(t, line.data(), uint32_t(y), 0) >= 0;
    }
    TIFFClose(t);
    return ok;
}

// What this viewer shows for image `page` (0-based) of a file as libtiff decodes it: bilevel
// fax codings with black runs black; samples through the grey table of the photometric
// interpretation, the ColorMap's high bytes, or 3-3-2 colours for RGB, as a 256-colour
// display holds them. False (with the reason) when libtiff cannot decode the image or this
// viewer reads it otherwise by rule (multi-bit samples in fill order 2, tiles, planes,
// more than 8 bits, other compressions).
inline bool reference_with_libtiff(const std::string& path, int page, Picture& picture, std::string& why) {
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(nullptr);
    TIFF* t = TIFFOpen(path.c_str(), "r");
    if (t == nullptr) return why = "libtiff cannot open it", false;
    struct Closer {
        TIFF* t;
        ~Closer() { TIFFClose(t); }
    } closer{t};
    if (TIFFIsBigTIFF(t)) return why = "BigTIFF", false;
    if (!TIFFSetDirectory(t, uint16_t(page))) return why = "no such image", false;
    uint32_t w = 0, h = 0, rps = 0;
    uint16_t bits = 1, spp = 1, photometric = 0, compression = 1, fill = 1, planar = 1, minv = 0, maxv = 1;
    uint32_t t4 = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(t, TIFFTAG_FILLORDER, &fill);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rps);
    TIFFGetFieldDefaulted(t, TIFFTAG_MINSAMPLEVALUE, &minv);
    TIFFGetFieldDefaulted(t, TIFFTAG_MAXSAMPLEVALUE, &maxv);
    if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric)) photometric = 1;
    if (compression == COMPRESSION_CCITTFAX3) TIFFGetField(t, TIFFTAG_GROUP3OPTIONS, &t4);
    if (TIFFIsTiled(t) || planar != 1) return why = "tiles or planes", false;
    if (w == 0 || h == 0 || w > 7211 || h > 65535) return why = "size", false;
    const bool fax = compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTFAX4 ||
                     (compression == COMPRESSION_CCITTFAX3 && !(t4 & 1));
    if (!fax && compression != COMPRESSION_NONE && compression != COMPRESSION_PACKBITS)
        return why = "compression", false;
    if (!fax && (bits > 8 || (fill == 2 && bits > 1))) return why = "sample layout", false;
    // Samples after the three colour ones (alpha) are passed over.
    const bool rgb = !fax && photometric == 2 && spp >= 3 && bits == 8;
    const bool grey = fax || (photometric < 2 && spp == 1);
    const bool palette = !fax && photometric == 3 && spp == 1;
    if (!rgb && !grey && !palette) return why = "kind", false;
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (palette && !TIFFGetField(t, TIFFTAG_COLORMAP, &red, &green, &blue))
        return why = "no colour map", false;

    picture.width = int(w);
    picture.height = int(h);
    picture.pixels.assign(size_t(w) * h, unknown_colour);
    const size_t line_bytes = size_t(TIFFScanlineSize(t));
    const uint32_t strip_rows = rps == 0 || rps > h ? h : rps;
    std::vector<uint8_t> strip(size_t(TIFFStripSize(t)) + line_bytes);
    for (uint32_t s = 0; s < TIFFNumberOfStrips(t); ++s) {
        if (TIFFReadEncodedStrip(t, s, strip.data(), tsize_t(strip.size())) < 0)
            return why = "libtiff decode error", false;
        for (uint32_t r = 0; r < strip_rows; ++r) {
            uint32_t y = s * strip_rows + r;
            if (y >= h) break;
            const uint8_t* row = strip.data() + size_t(r) * line_bytes;
            for (uint32_t x = 0; x < w; ++x) {
                auto sample = [&](uint32_t i) {
                    size_t bit = size_t(i) * bits;
                    uint32_t v = 0;
                    for (int b = 0; b < bits; ++b, ++bit) v = v << 1 | ((row[bit / 8] >> (7 - bit % 8)) & 1);
                    return v;
                };
                Colour c;
                if (fax) {
                    c = sample(x) ? colour_of(0, 0, 0) : colour_of(255, 255, 255);
                } else if (rgb) {
                    const uint8_t* p = row + size_t(spp) * x;
                    c = colour_of(p[0] & 0xE0, p[1] & 0xE0, p[2] & 0xC0);
                } else if (palette) {
                    uint32_t v = sample(x);
                    c = colour_of(uint8_t(red[v] >> 8), uint8_t(green[v] >> 8), uint8_t(blue[v] >> 8));
                } else {
                    int32_t count = int32_t(maxv) - int32_t(minv) + 1;
                    count = count < 1 ? 1 : count > 256 ? 256 : count;
                    uint32_t v = sample(x);
                    if (v >= uint32_t(count)) continue;  // beyond the grey table
                    uint32_t level = photometric == 1 ? v : uint32_t(count) - 1 - v;
                    uint8_t g = uint8_t(level * 255 / uint32_t(count > 1 ? count - 1 : 1));
                    c = colour_of(g, g, g);
                }
                picture.pixels[size_t(y) * w + x] = c;
            }
        }
    }
    return true;
}

// Little-endian bytes of a hand-made TIFF file: a header, then directories placed where
// the test says, with values in place or at offsets written by the test.
struct TiffBytes {
    bool big = false;
    std::vector<uint8_t> bytes;

    explicit TiffBytes(bool big_endian, uint32_t first_ifd = 8) : big(big_endian) {
        bytes = big ? std::vector<uint8_t>{'M', 'M'} : std::vector<uint8_t>{'I', 'I'};
        word(42);
        dword(first_ifd);
    }
    void byte(uint8_t b) { bytes.push_back(b); }
    void word(uint16_t v) {
        if (big) {
            byte(uint8_t(v >> 8));
            byte(uint8_t(v));
        } else {
            byte(uint8_t(v));
            byte(uint8_t(v >> 8));
        }
    }
    void dword(uint32_t v) {
        if (big) {
            word(uint16_t(v >> 16));
            word(uint16_t(v));
        } else {
            word(uint16_t(v));
            word(uint16_t(v >> 16));
        }
    }
    // An entry whose value fits in place (SHORT values left-justified).
    void entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        word(tag);
        word(type);
        dword(count);
        if (type == 3 && count <= 2) {
            word(uint16_t(value));
            word(uint16_t(value >> 16));
        } else if (type == 1 || type == 2) {
            for (int i = 0; i < 4; ++i) byte(uint8_t(value >> (8 * i)));
        } else {
            dword(value);
        }
    }
    size_t size() const { return bytes.size(); }
    void pad_to(size_t n) { bytes.resize(n, 0); }
};

// Runs a shell command quietly; true when it succeeded.
inline bool run_tool(const std::string& command) {
    return std::system(("(" + command + ") >/dev/null 2>&1").c_str()) == 0;
}
