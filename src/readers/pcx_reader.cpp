// PCX reader. Every image row is `pcx_planes` plane lines of `pcx_bytes_per_line` bytes,
// run-length coded; a run may go on past the end of a row, so its rest is carried over
// into the next one. Plane lines of 1, 2 or 4 bits per pixel are merged into one palette
// index per pixel (plane p gives the bits from p × bits up); 8-bit single planes are
// indices already; three 8-bit planes are red, green and blue, drawn as true colour.
#include "readers/pcx_reader.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "console/console.h"
#include "readers/buffered_file.h"
#include "readers/byte_fill.h"
#include "readers/error_codes.h"
#include "readers/image_info.h"
#include "settings/settings.h"
#include "readers/preload_store.h"
#include "viewer/image_mode.h"
#include "viewer/row_interface.h"

uint8_t pcx_version = 0;
uint8_t pcx_bits = 0;
uint8_t pcx_planes = 0;
uint16_t pcx_bytes_per_line = 0;
uint16_t pcx_palette_info = 0;
uint16_t pcx_xmin = 0, pcx_ymin = 0, pcx_xmax = 0, pcx_ymax = 0;
uint32_t pcx_data_pos = 0;

namespace {

constexpr uint8_t pcx_manufacturer = 10;
constexpr uint8_t run_length_encoding = 1;
constexpr uint8_t palette_version = 5;  // the version that has CGA colours and the 256-colour table

// How the plane lines become pixels, decided once by the header.
enum class Layout : uint8_t { none, indexed, single_byte, rgb };
Layout layout = Layout::none;

// Decoder state; the carried run lives from one row to the next.
uint16_t line_byte = 0;  // byte of the current plane line
uint16_t plane_index = 0;
uint16_t plane_pixel = 0;  // first pixel the next byte of this plane line covers
uint8_t plane_shift = 0;   // plane_index × pcx_bits: where this plane's bits go
uint16_t carried_run = 0;
uint8_t run_value = 0;

// Bits per plane of 1, 2, 4 or 8 merged into an index of at most 8 bits, or three
// (or four, the fourth being ignored) 8-bit planes of red, green and blue.
Layout layout_of(uint8_t bits, uint8_t planes) {
    if (planes == 0) return Layout::none;
    if (bits == 8 && planes == 1) return Layout::single_byte;
    if (bits == 8 && (planes == 3 || planes == 4)) return Layout::rgb;
    if ((bits == 1 || bits == 2 || bits == 4) && bits * planes <= 8) return Layout::indexed;
    return Layout::none;
}

void set_cga_colours(uint8_t p0, uint8_t p1) {
    Palette& palette = image_info.palette;
    auto brighten = [](PaletteEntry& e) {
        if (e.red == 128) e.red = 255;
        if (e.green == 128) e.green = 255;
        if (e.blue == 128) e.blue = 255;
    };
    palette[0] = {uint8_t(p0 & 0x40 ? 128 : 0), uint8_t(p0 & 0x20 ? 128 : 0), uint8_t(p0 & 0x10 ? 128 : 0)};
    if (p0 & 0x80) brighten(palette[0]);
    const bool second_set = p1 & 0x40;
    if (second_set) {
        palette[1] = {0, 128, 128};
        palette[2] = {128, 0, 128};
        palette[3] = {128, 128, 128};
    } else {
        palette[1] = {0, 128, 0};
        palette[2] = {128, 0, 0};
        palette[3] = {128, 128, 0};
    }
    for (int i = 1; i <= 3; ++i) {
        if (p1 & 0x20) brighten(palette[i]);
        if (second_set) {
            uint8_t grey = uint8_t((palette[i].red + palette[i].green + palette[i].blue) / 3);
            palette[i] = {grey, grey, grey};
        }
    }
}

// Reads the 256-colour table from the end of the file; false when its marker is missing.
bool read_tail_palette() {
    uint32_t size = 0;
    input_size(size);
    if (size < pcx_palette_tail) return false;
    uint16_t status = 0;
    seek_input(size - pcx_palette_tail, status);
    if (status != 0) return false;
    uint8_t marker = next_byte_value();
    if (input_ended() || marker != pcx_palette_marker) return false;
    for (PaletteEntry& e : image_info.palette) {
        e.red = read_byte();
        e.green = read_byte();
        e.blue = read_byte();
    }
    return !input_ended();
}

// Tables the format leaves undefined get the 256-colour table when a file carries one
// anyway, else a grey ramp over the colours in use, so that no index shows a colour left
// over from another file.
void set_wide_colours() {
    if (read_tail_palette()) return;
    const uint32_t last = uint32_t(image_info.colour_count) - 1;
    for (uint32_t i = 0; i <= last && i < 256; ++i) {
        const uint8_t grey = uint8_t(i * 255 / last);
        image_info.palette[i] = {grey, grey, grey};
    }
}

void show_header_info() {
    restore_text_mode();
    write_text("\r\n\r\nPCX File: ");
    write_text(current_file_name);
    write_text("\r\n\r\n\r\nVersion = ");
    write_word_text(pcx_version, -3);
    write_text(" # Planes = ");
    write_word_text(pcx_planes, -3);
    write_text("  Bits/Pixel = ");
    write_word_text(pcx_bits, -3);
    write_text("PaletteInfo = ");
    write_word_text(pcx_palette_info, -3);
    write_text("\r\nImage:     Xmin = ");
    write_word_text(pcx_xmin, -5);
    write_text(" XMax = ");
    write_word_text(pcx_xmax, -5);
    write_text("    YMin = ");
    write_word_text(pcx_ymin, -5);
    write_text(" YMax = ");
    write_word_text(pcx_ymax, -5);
    write_text("\r\n");
}

// Pixels one plane line fills: 8 ÷ bits per byte for merged planes, one for bytes.
uint32_t line_pixels() {
    uint32_t per_byte = layout == Layout::indexed ? 8u / pcx_bits : 1u;
    return per_byte * pcx_bytes_per_line;
}

// Puts one byte of the current plane line of merged planes into row_buffer, a pixel at a
// time. Pixels beyond the row buffer are padding of an over-long plane line (the width was
// checked): they are dropped.
void store_byte(uint8_t value) {
    const uint8_t bits = pcx_bits;
    const uint8_t mask = uint8_t((1u << bits) - 1);
    for (int shift = 8 - bits; shift >= 0; shift -= bits) {
        if (plane_pixel < row_buffer_size)
            row_buffer[plane_pixel] |= uint8_t(((value >> shift) & mask) << plane_shift);
        ++plane_pixel;
    }
}

// The pixels of a byte of a plane line of `bits` bits a pixel, the first in the lowest byte
// lane and each in a lane of its own.
uint64_t pixel_lanes(uint8_t bits, uint8_t value) {
    static uint64_t table[3][256];
    static bool made = false;
    if (!made) {
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t b = 1u << k, mask = (1u << b) - 1;
            for (uint32_t v = 0; v < 256; ++v) {
                uint64_t lanes = 0;
                for (uint32_t j = 0; j < 8 / b; ++j) lanes |= uint64_t((v >> (8 - b * (j + 1))) & mask) << (8 * j);
                table[k][v] = lanes;
            }
        }
        made = true;
    }
    return table[bits == 1 ? 0 : bits == 2 ? 1 : 2][value];
}

// `count` bytes of `value` from line_byte on (the plane line has room for them).
void store_run(uint8_t value, uint16_t count) {
    if (layout == Layout::single_byte) {
        if (line_byte >= row_buffer_size) return;
        const uint32_t n = std::min<uint32_t>(count, row_buffer_size - line_byte);
        // Most runs are of one to three bytes (values of C0h up must be coded as runs).
        if (n <= 4) {
            for (uint32_t i = 0; i < n; ++i) row_buffer[line_byte + i] = value;
        } else {
            std::memset(row_buffer + line_byte, value, n);
        }
        return;
    }
    if (layout == Layout::indexed) {
        // The byte's pixels, each in a byte lane of its own and already moved to this
        // plane's bits (which stay inside the lane), ORed into eight pixels at a time; lanes
        // past the byte's pixels are zero.
        const uint32_t per_byte = 8u / pcx_bits;
        const uint64_t pattern = pixel_lanes(pcx_bits, value) << plane_shift;
        const bool lanes_in_order = std::endian::native == std::endian::little;
        uint32_t i = 0;
        while (i < count) {
            if (lanes_in_order && plane_pixel + 8u <= row_buffer_size) {
                uint64_t pixels;
                std::memcpy(&pixels, row_buffer + plane_pixel, 8);
                pixels |= pattern;
                std::memcpy(row_buffer + plane_pixel, &pixels, 8);
                plane_pixel = uint16_t(plane_pixel + per_byte);
                ++i;
                continue;
            }
            // Bytes wholly past the row buffer (padding of an over-long plane line) only
            // move the pixel count on, up to where it wraps.
            if (plane_pixel >= row_buffer_size) {
                const uint32_t skip = std::min<uint32_t>(count - i, (0x10000u - plane_pixel) / per_byte);
                if (skip > 0) {
                    plane_pixel = uint16_t(plane_pixel + skip * per_byte);
                    i += skip;
                    continue;
                }
            }
            store_byte(value);
            ++i;
        }
        return;
    }
    if (layout == Layout::rgb) {
        // Every third byte of the row, for the red, green or blue plane; a fourth plane is
        // not shown.
        if (plane_index >= 3) return;
        for (uint32_t at = uint32_t(line_byte) * 3 + plane_index, i = 0; i < count && at < row_buffer_size;
             ++i, at += 3)
            row_buffer[at] = value;
    }
}

// After line_byte moved on: at the end of a plane line the next plane starts; true when the
// row's last plane is complete.
bool end_of_plane_line() {
    if (line_byte < pcx_bytes_per_line) return false;
    line_byte = 0;
    ++plane_index;
    plane_pixel = 0;
    plane_shift = uint8_t(plane_index * pcx_bits);
    return plane_index >= pcx_planes;
}

// Decodes the single plane line of a one-byte-a-pixel row from the bytes waiting in the
// input buffer, as the byte-by-byte loop would, until the line is complete (true) or the
// buffer runs short (false: the loop goes on from where this stopped).
bool decode_buffered_line() {
    BufferedFile& f = input_file;
    const uint8_t* p = f.buffer + f.buffer_pos;
    const uint8_t* const end = f.buffer + f.buffer_count;
    const uint8_t* const start = p;
    uint32_t at = line_byte;
    const uint32_t line_end = pcx_bytes_per_line;
    const uint32_t stored_end = std::min<uint32_t>(line_end, row_buffer_size);
    bool complete = false;
    // Codes far enough from the line's end (and from the end of what row_buffer holds) that
    // neither a byte nor a run of up to 63 can reach it: no bounds to check for each. A
    // stretch of codes ends at the first run of other than one byte, after which the room is
    // worked out again.
    const uint32_t safe_end = std::min(line_end, stored_end);
    if (safe_end > 64 && at < safe_end - 64) {
        uint8_t* out = row_buffer + at;
        uint8_t* const out_limit = row_buffer + (safe_end - 64);
        for (;;) {
            const ptrdiff_t room = std::min<ptrdiff_t>(out_limit - out, end - p - 1);
            if (room <= 0) break;
            const uint8_t* const stop = p + room;
            while (p < stop) {
                // A byte below C0h stands for itself; from C0h up it counts the byte after it
                // (values of C0h up can only be written so, as runs of one). Either way one
                // byte is most often stored: chosen without a branch on which it is.
                const uint8_t v = p[0], next = p[1];
                const bool run = v >= 0xC0;
                const uint8_t value = run ? next : v;
                const uint32_t count = run ? v & 0x3Fu : 1u;
                p += run ? 2 : 1;
                if (count == 1) {
                    *out++ = value;
                    continue;
                }
                fill_bytes(out, value, count);
                out += count;
                break;
            }
        }
        at = uint32_t(out - row_buffer);
    }
    while (p < end) {
        const uint8_t v = *p;
        if (v < 0xC0) {  // a byte below C0h stands for itself
            if (at < stored_end) row_buffer[at] = v;
            ++p;
            if (++at == line_end) {
                complete = true;
                break;
            }
            continue;
        }
        if (end - p < 2) break;
        const uint32_t count = v & 0x3Fu;
        const uint8_t value = p[1];
        p += 2;
        const uint32_t span = std::min(count, line_end - at);
        // Mostly a single byte: values of C0h up can only be coded as runs.
        if (span == 1) {
            if (at < stored_end) row_buffer[at] = value;
        } else if (span > 1 && at < stored_end) {
            fill_bytes(row_buffer + at, value, std::min(span, stored_end - at));
        }
        at += span;
        if (at == line_end) {
            carried_run = uint16_t(count - span);
            run_value = value;
            complete = true;
            break;
        }
    }
    if (p != start) *f.last_byte = p[-1];
    f.buffer_pos = uint16_t(f.buffer_pos + (p - start));
    if (complete) {
        line_byte = 0;
        plane_index = 1;
        return true;
    }
    line_byte = uint16_t(at);
    return false;
}

}  // namespace

void pcx_read_header(uint8_t show_info, uint16_t& failed) {
    ImageInfo& info = image_info;
    failed = 0;
    info.background_index = 0;
    info.big_endian = 0;
    info.transparency_on = 0;
    carried_run = 0;

    if (read_byte() != pcx_manufacturer) {
        show_error(error_code::not_pcx);
        failed = 1;
        return;
    }
    pcx_version = read_byte();
    if (read_byte() != run_length_encoding) {
        show_error(error_code::not_pcx);
        failed = 1;
        return;
    }
    pcx_bits = read_byte();
    pcx_xmin = read_word();
    pcx_ymin = read_word();
    pcx_xmax = read_word();
    pcx_ymax = read_word();
    read_word();  // resolution
    read_word();
    info.palette = Palette{};
    for (int i = 0; i < 16; ++i) {
        info.palette[size_t(i)].red = read_byte();
        info.palette[size_t(i)].green = read_byte();
        info.palette[size_t(i)].blue = read_byte();
    }
    const uint8_t p0 = info.palette[0].red;
    const uint8_t p1 = info.palette[1].red;
    read_byte();  // reserved
    pcx_planes = read_byte();
    pcx_bytes_per_line = read_word();
    pcx_palette_info = read_word();
    for (int i = 0; i < 58; ++i) read_byte();
    if (input_ended()) {
        // Cut short inside the header: nothing in it can be trusted.
        show_error(error_code::not_pcx);
        failed = 1;
        return;
    }
    uint16_t status = 0;
    tell_input(pcx_data_pos, status);
    layout = layout_of(pcx_bits, pcx_planes);
    info.colour_count = uint16_t(1u << ((pcx_planes * pcx_bits) & 31));
    if (layout == Layout::rgb) info.colour_count = 256;

    const bool one_plane = pcx_planes == 1;
    if (pcx_version < palette_version && one_plane) {
        info.palette[0] = {0, 0, 0};
        info.palette[1] = {255, 255, 255};
    }
    if (pcx_version == palette_version && one_plane && (pcx_bits == 1 || pcx_bits == 2))
        set_cga_colours(p0, p1);
    if (pcx_version == palette_version && one_plane && pcx_bits == 8) {
        if (!read_tail_palette()) {
            show_error(error_code::no_256_palette);
            failed = 1;
            return;
        }
    } else if (layout != Layout::rgb && info.colour_count > 16) {
        set_wide_colours();
    }

    info.image_left = pcx_xmin;
    info.image_top = pcx_ymin;
    info.image_width = uint16_t(pcx_xmax - pcx_xmin + 1);
    info.image_height = uint16_t(pcx_ymax - pcx_ymin + 1);
    info.screen_width = uint16_t(pcx_xmin + info.image_width);
    info.screen_height = uint16_t(pcx_ymin + info.image_height);
    info.interlaced = 0;
    if (show_info) show_header_info();

    const uint16_t widest = layout == Layout::rgb ? pcx_max_rgb_width : pcx_max_width;
    if (info.image_width > widest) {
        show_error(error_code::image_too_wide);
        failed = 1;
        return;
    }
    // A layout with no pixels to show, an empty picture, or plane lines of no bytes (a row
    // would never end) cannot be drawn.
    if (layout == Layout::none || info.image_width == 0 || info.image_height == 0 ||
        pcx_bytes_per_line == 0) {
        show_error(error_code::not_pcx);
        failed = 1;
        return;
    }
    info.interlaced = 0;
    info.bits_per_output_pixel = layout == Layout::rgb ? 24 : 8;
}

void pcx_decode_row(uint16_t& failed) {
    failed = 0;
    line_byte = 0;
    plane_index = 0;
    plane_pixel = 0;
    plane_shift = 0;
    if (layout == Layout::indexed) {
        uint32_t clear = line_pixels();
        std::memset(row_buffer, 0, clear < row_buffer_size ? clear : row_buffer_size);
    }
    // Plane lines too short for the width leave the rest of the row black, not stale.
    const uint32_t filled = layout == Layout::rgb ? 3 * uint32_t(pcx_bytes_per_line) : line_pixels();
    const uint32_t needed = uint32_t(image_info.image_width) * (layout == Layout::rgb ? 3 : 1);
    if (filled < needed) std::memset(row_buffer + filled, 0, needed - filled);

    for (;;) {
        if (layout == Layout::single_byte && carried_run == 0 && decode_buffered_line()) return;
        uint16_t count = 1;
        uint8_t value = 0;
        if (carried_run > 0) {
            count = carried_run;
            value = run_value;
            carried_run = 0;
        } else {
            value = next_byte_value();
            if (input_ended()) {
                show_error(error_code::unexpected_end);
                failed = 1;
                return;
            }
            if ((value & 0xC0) == 0xC0) {
                count = value & 0x3F;
                value = next_byte_value();
                if (input_ended()) {
                    show_error(error_code::unexpected_end);
                    failed = 1;
                    return;
                }
            }
        }
        while (count > 0) {
            // As much of the run as this plane line takes.
            const uint16_t span = std::min<uint16_t>(count, uint16_t(pcx_bytes_per_line - line_byte));
            store_run(value, span);
            count = uint16_t(count - span);
            line_byte = uint16_t(line_byte + span);
            if (end_of_plane_line()) {
                carried_run = count;
                run_value = value;
                return;
            }
        }
    }
}

void pcx_decode(uint16_t& failed) {
    failed = 0;
    image_done = 0;
    stop_requested = 0;
    uint16_t status = 0;
    seek_input(pcx_data_pos, status);
    if (status != 0) {
        show_error(error_code::file_seek);
        failed = 1;
        return;
    }
    row_x = 0;
    row_y = image_info.image_top;
    interlace_pass = 0;
    if (preload_pass) {
        uint16_t no_room = 0;
        preload_begin(pcx_preload_key, image_info.image_width, image_info.image_height, no_room);
        if (no_room) return;
    } else if (settings.preload_mode != 0) {
        uint16_t not_found = 1;
        preload_replay(pcx_preload_key, image_info.image_width,
                       uint16_t(image_info.image_top + image_info.image_height), not_found);
        if (!not_found) return;
    }
    carried_run = 0;
    for (uint16_t row = 0; row < image_info.image_height; ++row) {
        pcx_decode_row(failed);
        put_image_row();
        if (failed || stop_requested || image_done) break;
    }
}
