// Placement and point-sampled scaling, all in place in row_buffer. Enlarging works from
// the last output pixel back and reducing from the first forward, so no pixel is
// overwritten before it is read. Scale steps are 16.16 fixed point, one division per row.
#include "viewer/row_scaling.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "readers/image_info.h"
#include "settings/settings.h"
#include "viewer/colour_map.h"
#include "viewer/row_interface.h"

namespace {

uint16_t scale_x() { return settings.scale_x_percent ? settings.scale_x_percent : 1; }

bool rgb_source() { return image_info.bits_per_output_pixel == 24; }

// Placed pixels a row of this many bytes per pixel may occupy.
uint32_t buffer_pixels(uint8_t bytes_per_pixel) { return row_buffer_size / bytes_per_pixel; }

// RGB rows hold at most a third of the buffer in pixels.
uint16_t source_pixels() {
    uint32_t w = image_info.image_width;
    if (rgb_source()) w = std::min<uint32_t>(w, row_buffer_size / 3);
    return uint16_t(w);
}

// One past the last placed pixel: the image's right edge, or while printing the logical
// screen's, never beyond the buffer.
uint32_t placed_end(uint8_t bytes_per_pixel) {
    uint32_t end = uint32_t(image_info.image_left) + source_pixels();
    if (print_in_progress) end = std::max<uint32_t>(end, image_info.screen_width);
    return std::min(end, buffer_pixels(bytes_per_pixel));
}

// The source column of each of the n output columns from `first` on when reducing to sx %
// (below 100). A view shows many rows at one scale, so the columns are worked out once
// for it and kept.
const uint32_t* reduced_columns(uint16_t first, uint32_t n, uint32_t sx) {
    static std::vector<uint32_t> columns;
    static uint32_t made_first = 0, made_sx = 0;
    if (columns.size() == n && made_first == first && made_sx == sx) return columns.data();
    columns.resize(n);
    made_first = first;
    made_sx = sx;
    const uint32_t whole = 100 / sx;
    const uint32_t fraction = (100 % sx) * 65536 / sx;
    const uint32_t product = uint32_t(first) * fraction;
    uint32_t position = uint32_t(first) * whole + (product >> 16);
    uint32_t running = product & 0xFFFF;
    for (uint32_t k = 0; k < n; ++k) {
        columns[k] = position;
        position += whole;
        running += fraction;
        if (running >= 65536) {
            running -= 65536;
            ++position;
        }
    }
    return columns.data();
}

// Where each reduced output column's pixel sits in a row of packed 1-bit pixels: its byte
// times 32 plus the bit's shift from the bottom (a 32-bit shift by the whole entry then
// takes the shift alone). Kept per view like the columns themselves.
const uint32_t* reduced_bit_positions(uint16_t first, uint32_t n, uint32_t sx, bool msb_first) {
    static std::vector<uint32_t> positions;
    static uint32_t made_first = 0, made_sx = 0, made_left = 0, made_width = 0;
    static bool made_msb = false;
    const uint32_t left = image_info.image_left;
    const uint32_t width = image_info.image_width;
    if (positions.size() == n && made_first == first && made_sx == sx && made_left == left &&
        made_width == width && made_msb == msb_first)
        return positions.data();
    const uint32_t* column = reduced_columns(first, n, sx);
    positions.resize(n);
    made_first = first;
    made_sx = sx;
    made_left = left;
    made_width = width;
    made_msb = msb_first;
    for (uint32_t k = 0; k < n; ++k) {
        // Placement repeats the image's first pixel just left of it.
        uint32_t x = column[k] > left ? column[k] - left : 0;
        if (x >= width) x = width - 1;
        positions[k] = (x >> 3 << 5) | (msb_first ? 7 - (x & 7) : x & 7);
    }
    return positions.data();
}

template <int B>
void copy_pixel(uint32_t to, uint32_t from) {
    std::memcpy(row_buffer + to * B, row_buffer + from * B, B);
}

template <int B>
void scale_pixels(uint16_t first, uint16_t last) {
    const uint32_t sx = scale_x();
    const uint32_t n = uint32_t(last) - first + 1;
    if (sx == 100) {
        std::memmove(row_buffer, row_buffer + uint32_t(first) * B, n * B);
    } else if (sx > 100) {
        // The step is truncated on purpose: output columns fall a little to the left of
        // their exact source, which is why placement repeats the image's first pixel in
        // the column before it.
        const uint32_t step = 6553600 / sx;
        const uint32_t s0 = uint32_t((uint64_t(first) * step) >> 16);
        const uint32_t s_last = uint32_t((uint64_t(last) * step) >> 16);
        std::memmove(row_buffer, row_buffer + s0 * B, (s_last - s0 + 1) * B);
        for (uint32_t k = n; k-- > 0;) {
            const uint32_t s = uint32_t((uint64_t(first + k) * step) >> 16);
            copy_pixel<B>(k, s - s0);
        }
    } else {
        const uint32_t* column = reduced_columns(first, n, sx);
        for (uint32_t k = 0; k < n; ++k) copy_pixel<B>(k, column[k]);
    }
}

}  // namespace

bool visible_columns(uint16_t& first, uint16_t& last) {
    const uint64_t sx = scale_x();
    const uint8_t bytes = rgb_source() && display_pixel_bits > 8 ? display_pixel_bytes() : 1;
    int64_t lo, hi;
    if (print_in_progress) {
        lo = view.clip_min_x;
        hi = view.clip_max_x;
    } else {
        lo = int64_t((uint64_t(image_info.image_left) * sx + 99) / 100);
        hi = int64_t((uint64_t(image_info.image_left + image_info.image_width) * sx) / 100) - 1;
        lo = std::max<int64_t>(lo, view.clip_min_x);
        hi = std::min<int64_t>(hi, view.clip_max_x);
    }
    // Never past what the buffer holds, before or after scaling.
    hi = std::min<int64_t>(hi, int64_t(uint64_t(placed_end(bytes)) * sx / 100) - 1);
    const uint8_t out_bytes = display_pixel_bits > 8 ? display_pixel_bytes() : 1;
    const uint16_t room = out_bytes == 3 ? max_output_pixels_24 : out_bytes == 2 ? max_output_pixels_15 : max_output_pixels;
    if (hi >= lo) hi = std::min<int64_t>(hi, lo + room - 1);
    if (lo > hi) return false;
    first = uint16_t(lo);
    last = uint16_t(hi);
    return true;
}

void place_row(uint8_t bytes_per_pixel) {
    const uint32_t left = image_info.image_left;
    const uint32_t limit = buffer_pixels(bytes_per_pixel);
    if (left >= limit) return;
    const uint32_t count = std::min<uint32_t>(source_pixels(), limit - left);
    if (left > 0) {
        std::memmove(row_buffer + left * bytes_per_pixel, row_buffer, count * bytes_per_pixel);
        // Enlarged rows may sample one column left of the image (the step is truncated):
        // give it the image's first pixel rather than a stale byte.
        std::memcpy(row_buffer + (left - 1) * bytes_per_pixel, row_buffer + left * bytes_per_pixel,
                    bytes_per_pixel);
    }
    if (print_in_progress && bytes_per_pixel == 1) {
        std::memset(row_buffer, image_info.background_index, left);
        const uint32_t end = placed_end(1);
        if (left + count < end)
            std::memset(row_buffer + left + count, image_info.background_index, end - left - count);
    }
}

void scale_row(uint16_t first, uint16_t last, uint8_t bytes_per_pixel) {
    if (bytes_per_pixel == 3)
        scale_pixels<3>(first, last);
    else if (bytes_per_pixel == 2)
        scale_pixels<2>(first, last);
    else
        scale_pixels<1>(first, last);
}

bool scale_reduced_row_through(uint16_t first, uint16_t last, const uint8_t* map) {
    const uint32_t sx = scale_x();
    if (sx >= 100) return false;
    const uint32_t n = uint32_t(last) - first + 1;
    const uint32_t* column = reduced_columns(first, n, sx);
    // Forward in place: output k takes column[k] >= k, never a pixel already written.
    for (uint32_t k = 0; k < n; ++k) row_buffer[k] = map[row_buffer[column[k]]];
    return true;
}

bool scale_reduced_bits_through(uint16_t first, uint16_t last, const uint8_t* bits, bool msb_first,
                                const uint8_t* map) {
    const uint32_t sx = scale_x();
    if (sx >= 100 || image_info.image_width == 0) return false;
    const uint32_t n = uint32_t(last) - first + 1;
    const uint32_t* position = reduced_bit_positions(first, n, sx, msb_first);
    // Eight pixels at a time, one a byte of a word: each byte's bit 0 says which colour it
    // takes, and map[0] ^ map[1] times those bits turns map[0] into map[1] where set.
    constexpr uint64_t ones = 0x0101010101010101;
    const uint64_t base = ones * map[0];
    const uint64_t change = uint64_t(map[0] ^ map[1]);
    auto pixel = [bits](uint32_t at) { return uint64_t(uint32_t(bits[at >> 5]) >> (at & 31)); };
    const uint32_t* p = position;
    uint8_t* out = row_buffer;
    for (const uint32_t* end = position + (n & ~7u); p != end; p += 8, out += 8) {
        // Written out: constant shifts, and no loop for the compiler to keep.
        uint64_t word = pixel(p[0]) | pixel(p[1]) << 8 | pixel(p[2]) << 16 | pixel(p[3]) << 24 |
                        pixel(p[4]) << 32 | pixel(p[5]) << 40 | pixel(p[6]) << 48 | pixel(p[7]) << 56;
        word = base ^ ((word & ones) * change);
        std::memcpy(out, &word, 8);
    }
    for (const uint32_t* end = position + n; p != end; ++p)
        *out++ = uint8_t(base ^ ((pixel(*p) & 1) * change));
    return true;
}

void convert_rgb_to_332() {
    const uint16_t w = source_pixels();
    for (uint32_t i = 0; i < w; ++i) {
        const uint8_t* p = row_buffer + 3 * i;
        row_buffer[i] = uint8_t((p[0] & 0xE0) + ((p[1] & 0xE0) >> 3) + (p[2] >> 6));
    }
}

uint8_t display_pixel_bytes() {
    switch (display_pixel_bits) {
        case 8: return 1;
        case 15:
        case 16: return 2;
        case 24: return 3;
        default: return 0;
    }
}

void store_direct_pixel(uint8_t* out, uint8_t r, uint8_t g, uint8_t b) {
    if (display_pixel_bits == 24) {
        out[0] = b;
        out[1] = g;
        out[2] = r;
        return;
    }
    const uint16_t word = display_pixel_bits == 16 ? uint16_t(((r & 0xF8) << 8) + ((g & 0xFC) << 3) + (b >> 3))
                                                   : uint16_t(((r & 0xF8) << 7) + ((g & 0xF8) << 2) + (b >> 3));
    out[0] = uint8_t(word);
    out[1] = uint8_t(word >> 8);
}

// Forwards: a pixel never takes more bytes than its triplet, so none is overwritten unread.
void convert_rgb_to_direct() {
    const uint16_t w = source_pixels();
    const uint8_t bytes = display_pixel_bytes();
    for (uint32_t i = 0; i < w; ++i) {
        const uint8_t r = row_buffer[3 * i], g = row_buffer[3 * i + 1], b = row_buffer[3 * i + 2];
        store_direct_pixel(row_buffer + bytes * i, r, g, b);
    }
}

// Backwards: the pixels are wider than the indices.
void expand_indices_to_direct(uint16_t n) {
    const uint8_t bytes = display_pixel_bytes();
    for (uint32_t k = n; k-- > 0;) {
        const uint8_t* c = display_palette[row_buffer[k]];
        store_direct_pixel(row_buffer + bytes * k, c[0], c[1], c[2]);
    }
}
