// GIF reader: the header call reads the signature, the logical screen and the global
// colour table; the decode call walks the block stream from the first block, drawing
// every image (through the LZW decoder) and every plain-text block, and keeping the
// GIF89a graphic control values for the block that follows them.
#include "readers/gif_reader.h"

#include <cstring>

#include "console/console.h"
#include "readers/buffered_file.h"
#include "readers/error_codes.h"
#include "readers/gif_blocks.h"
#include "lzw/gif_lzw_decoder.h"
#include "readers/lzw_decoder.h"
#include "readers/preload_store.h"
#include "settings/settings.h"
#include "viewer/colour_map.h"
#include "viewer/graphics_text.h"
#include "viewer/image_mode.h"
#include "viewer/row_interface.h"

uint8_t save_under_on = 0;
uint8_t fills_screen = 0;
uint8_t multi_block_file = 0;
uint16_t gif_image_number = 0;
uint8_t gif_interlace_seen = 0;
uint8_t gif_failed = 0;

Palette gif_global_palette{};
uint8_t global_bits = 1;
uint8_t image_bits = 1;
uint8_t colour_resolution = 1;
uint32_t first_block_pos = 0;
uint32_t comment_positions[gif_max_comments] = {};
uint16_t comment_count = 0;

uint16_t disposal_method = 0;
uint16_t user_input_flag = 0;
uint16_t delay_hundredths = 0;

uint8_t gif_show_info = 0;
uint8_t gif_no_pause = 0;

namespace {

// multi_block_file as the preload pass found it: replays of a file of one image and no
// extensions end the decode after the image, others read on through the blocks.
uint8_t gif_preload_multi_block = 0;

constexpr uint8_t image_separator = 0x2C;
constexpr uint8_t extension_introducer = 0x21;
constexpr uint8_t trailer = 0x3B;
constexpr uint8_t label_plain_text = 0x01;
constexpr uint8_t label_graphic_control = 0xF9;
constexpr uint8_t label_comment = 0xFE;
constexpr uint8_t label_application = 0xFF;
constexpr uint16_t plain_text_capacity = 511;

// The colours the display was last set up for by this reader. A local colour table (or
// the global one again after it) changes the colours in force, and the display must be
// set up for them before the block is drawn.
Palette mapped_palette{};
uint16_t mapped_count = 0;

void map_colours_in_force() {
    const ImageInfo& info = image_info;
    if (preload_pass || (current_graphics_mode == 0 && !print_in_progress)) return;
    const size_t bytes = size_t(info.colour_count) * sizeof(PaletteEntry);
    if (mapped_count == info.colour_count &&
        std::memcmp(mapped_palette.data(), info.palette.data(), bytes) == 0)
        return;
    build_colour_mapping();
    mapped_palette = info.palette;
    mapped_count = info.colour_count;
}

bool input_ended() { return at_eof || io_error; }

bool read_signature() {
    char signature[6];
    for (char& c : signature) c = char(read_byte());
    return std::memcmp(signature, "GIF87a", 6) == 0 || std::memcmp(signature, "GIF89a", 6) == 0;
}

void read_colour_table(Palette& table, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) {
        table[i].red = read_byte();
        table[i].green = read_byte();
        table[i].blue = read_byte();
    }
}

void gif_read_graphic_control() {
    read_byte();  // block size
    uint8_t packed = read_byte();
    disposal_method = (packed >> 2) & 7;
    user_input_flag = (packed >> 1) & 1;
    image_info.transparency_on = packed & 1;
    delay_hundredths = read_word();
    image_info.transparent_index = read_byte();
    read_byte();  // terminator
}

void gif_draw_plain_text() {
    ImageInfo& info = image_info;
    gif_dispose_pending();
    if (disposal_method == 3) gif_start_saving();
    read_byte();  // block size
    info.image_left = read_word();
    info.image_top = read_word();
    info.image_width = read_word();
    info.image_height = read_word();
    uint8_t cell_width = read_byte();
    uint8_t cell_height = read_byte();
    uint8_t foreground = read_byte();
    uint8_t background = read_byte();
    info.interlaced = 0;

    uint8_t text[plain_text_capacity];
    uint16_t count = 0;
    for (;;) {
        uint8_t block = read_byte();
        if (input_ended() || block == 0) break;
        for (uint8_t i = 0; i < block; ++i) {
            uint8_t c = read_byte();
            if (count < plain_text_capacity) text[count++] = c;
        }
        if (input_ended()) break;
    }
    for (uint16_t i = 0; i < count; ++i)
        if (text[i] < 32 || text[i] > 247) text[i] = ' ';
    map_colours_in_force();

    // The grid must fit the row buffer, and glyphs are scaled by the cell size - 1.
    if (info.image_width == 0 || info.image_width > gif_max_width || cell_width < 2 || cell_height < 2)
        return;
    draw_text_image(info.image_left, info.image_top, info.image_width, info.image_height, cell_width,
                    cell_height, foreground, background, count, text);
}

void gif_read_extension() {
    uint8_t label = read_byte();
    if (preload_pass) {
        gif_skip_sub_blocks();
        return;
    }
    switch (label) {
        case label_plain_text:
            gif_draw_plain_text();
            gif_after_block();
            gif_reset_block_state();
            break;
        case label_graphic_control:
            gif_read_graphic_control();
            break;
        case label_comment:
        case label_application:
            if (comment_count < gif_max_comments) {
                uint32_t position = 0;
                uint16_t status = 0;
                tell_input(position, status);
                comment_positions[comment_count++] = position - 1;
            }
            gif_skip_sub_blocks();
            break;
        default:
            gif_skip_sub_blocks();
            break;
    }
}

void show_image_info() {
    const ImageInfo& info = image_info;
    restore_text_mode();
    write_text("\r\n\r\nImage Number: ");
    write_word_text(gif_image_number, -1);
    write_text("\r\n\r\n\r\n  Bits/Pixel = ");
    write_word_text(image_bits, -14);
    write_text("No. of Colors = ");
    write_word_text(info.colour_count, -11);
    write_text("\r\nPicture Size = ");
    write_word_text(info.image_width, -3);
    write_text(" x ");
    write_word_text(info.image_height, -10);
    write_text("Left Margin = ");
    write_word_text(info.image_left, -11);
    write_text("Top Margin = ");
    write_word_text(info.image_top, -1);
    write_text(info.interlaced ? "\r\n   Interlaced" : "\r\n   Non-interlaced");
    write_text("\r\n");
    press_enter_to_continue();
    enter_image_mode();
}

// Drops what is left of the image data after the decoder stopped early.
void skip_rest_of_image_data() {
    uint32_t position = 0;
    uint16_t status = 0;
    tell_input(position, status);
    if (status != 0) return;
    seek_input(position + block_left, status);
    block_left = 0;
    if (status != 0) return;
    gif_skip_sub_blocks();
}

void gif_read_image(uint16_t& failed) {
    ImageInfo& info = image_info;
    info.bits_per_output_pixel = 8;
    gif_dispose_pending();
    if (disposal_method == 3) gif_start_saving();
    failed = 0;
    info.image_left = read_word();
    info.image_top = read_word();
    info.image_width = read_word();
    info.image_height = read_word();
    if (gif_image_number == 1 && info.image_width == info.screen_width &&
        info.image_height == info.screen_height)
        fills_screen = 1;

    uint8_t packed = read_byte();
    bool local_table = packed & 0x80;
    info.interlaced = (packed >> 6) & 1;
    if (info.interlaced) gif_interlace_seen = 1;
    image_bits = local_table ? uint8_t((packed & 7) + 1) : global_bits;
    info.colour_count = uint16_t(1u << image_bits);
    if (local_table) read_colour_table(info.palette, info.colour_count);

    // The row buffer holds 7211 pixels; a wider image is refused as the logical screen
    // is, an empty one as no picture.
    if (info.image_width == 0 || info.image_width > gif_max_width) {
        show_error(info.image_width == 0 ? error_code::not_gif : error_code::image_too_wide);
        failed = 1;
        return;
    }

    if (gif_show_info) show_image_info();

    uint8_t min_code_size = read_byte();
    if (input_ended()) {
        gif_unexpected_end();
        failed = 1;
        return;
    }
    // Codes are at most 12 bits wide: a larger start cannot be decoded.
    if (min_code_size > gif_lzw::max_min_code_size) {
        show_error(error_code::not_gif);
        failed = 1;
        return;
    }
    map_colours_in_force();

    row_x = 0;
    row_y = info.image_top;
    interlace_pass = 0;
    lzw_start_data();
    gif_failed = 0;

    if (preload_pass) {
        uint16_t no_room = 0;
        preload_begin(gif_image_number, info.image_width, info.image_height, no_room);
        if (no_room) {
            gif_skip_sub_blocks();
            return;
        }
    } else if (settings.preload_mode != 0) {
        uint16_t not_found = 1;
        preload_replay(gif_image_number, info.image_width, uint16_t(info.image_height + info.image_top),
                       not_found);
        if (!not_found) {
            if (gif_preload_multi_block)
                gif_skip_sub_blocks();
            else
                stop_requested = 1;
            return;
        }
    }

    lzw_decode_image(min_code_size, uint16_t(info.colour_count - 1), info.image_width);
    failed = gif_failed;
    if (failed) {
        // The images stored so far go too: the viewing pass decodes the file and reports.
        if (preload_pass) preload_release_all();
        return;
    }
    if (!lzw_met_terminator) skip_rest_of_image_data();
}

// Without a global colour table the header's size bits describe nothing: the colours the
// picture needs are those of its first image's local table, found by walking the blocks
// up to that image's descriptor (extensions are passed over) and coming back. 256 when no
// image with a local table comes first.
uint16_t colours_of_first_image() {
    constexpr uint16_t unknown = 256;
    auto skip_sub_blocks = [] {
        for (;;) {
            uint8_t count = next_byte_value();
            if (input_ended()) return false;
            if (count == 0) return true;
            for (uint8_t i = 0; i < count; ++i) next_byte_value();
        }
    };
    for (;;) {
        uint8_t introducer = next_byte_value();
        if (input_ended() || introducer == trailer) return unknown;
        if (introducer == extension_introducer) {
            next_byte_value();  // label
            if (!skip_sub_blocks()) return unknown;
        } else if (introducer == image_separator) {
            for (int i = 0; i < 8; ++i) next_byte_value();  // position and size
            uint8_t packed = next_byte_value();
            if (input_ended() || !(packed & 0x80)) return unknown;
            return uint16_t(1u << ((packed & 7) + 1));
        }
    }
}

}  // namespace

void gif_read_header(uint8_t show_info, uint16_t& failed) {
    ImageInfo& info = image_info;
    gif_show_info = show_info;
    info.big_endian = 0;
    failed = 0;

    if (!read_signature()) {
        // Some files carry a 128-byte block in front of the signature.
        for (int i = 0; i < 122; ++i) read_byte();
        if (!read_signature()) {
            failed = 1;
            show_error(error_code::not_gif);
            return;
        }
    }

    info.screen_width = read_word();
    info.screen_height = read_word();
    uint8_t packed = read_byte();
    bool global_table = packed & 0x80;
    colour_resolution = uint8_t(((packed >> 4) & 7) + 1);
    global_bits = uint8_t((packed & 7) + 1);
    info.colour_count = uint16_t(1u << global_bits);
    info.background_index = read_byte();
    read_byte();  // pixel aspect ratio
    info.bits_per_output_pixel = 8;
    info.interlaced = 0;
    if (global_table) {
        read_colour_table(gif_global_palette, info.colour_count);
        info.palette = gif_global_palette;
    } else {
        info.background_index = 0;
    }
    uint16_t status = 0;
    tell_input(first_block_pos, status);

    if (show_info) {
        restore_text_mode();
        write_text("\r\n\r\nFile: ");
        write_text(current_file_name);
        write_text("\r\n\r\n\r\n Raster Size = ");
        write_word_text(info.screen_width, -3);
        write_text(" x ");
        write_word_text(info.screen_height, -6);
        write_text("Global Colormap = ");
        write_text(global_table ? "Present" : "Absent ");
        write_text("    Resolution = ");
        write_word_text(colour_resolution, -1);
        write_text("\r\n  Bits/Pixel = ");
        write_word_text(global_bits, -14);
        write_text("No. of Colors = ");
        write_word_text(info.colour_count, -11);
        write_text("Background = ");
        write_word_text(info.background_index, -1);
        write_text("\r\n");
    }

    if (!global_table) {
        info.colour_count = colours_of_first_image();
        seek_input(first_block_pos, status);
    }

    // An empty logical screen is no picture at all, not a wide one.
    if (info.screen_width == 0 || info.screen_height == 0) {
        show_error(error_code::not_gif);
        failed = 1;
    } else if (info.screen_width > gif_max_width) {
        show_error(error_code::image_too_wide);
        failed = 1;
    }
}

void gif_decode(uint8_t no_pause, uint16_t& failed) {
    comment_count = 0;
    gif_no_pause = no_pause;
    if (no_pause) gif_show_info = 0;
    failed = 0;
    stop_requested = 0;
    fills_screen = 0;
    multi_block_file = 0;
    gif_drop_saved();
    gif_drop_pending();
    // Whatever the display was set up for since the last decode, the first block sets it
    // up for its own colours.
    mapped_count = 0;

    uint16_t status = 0;
    seek_input(first_block_pos, status);
    if (status != 0) {
        show_error(error_code::file_seek);
        failed = 1;
        return;
    }
    gif_image_number = 0;
    gif_interlace_seen = 0;
    gif_reset_block_state();

    for (;;) {
        image_done = 0;
        uint8_t introducer = 0;
        // Bytes between blocks are passed over; a file that simply ends after its last
        // block (no trailer) ends the decode without a message.
        do {
            introducer = next_byte_value();
        } while (!input_ended() && introducer != image_separator && introducer != trailer &&
                 introducer != extension_introducer);
        if (introducer == trailer || input_ended()) break;
        if (introducer == extension_introducer) {
            gif_read_extension();
            multi_block_file = 1;
        } else {
            ++gif_image_number;
            gif_read_image(failed);
            if (stop_requested) break;
            gif_after_block();
            gif_reset_block_state();
            if (failed) break;
        }
        if (stop_requested) break;
    }
    if (gif_image_number > 1) multi_block_file = 1;
    if (preload_pass) gif_preload_multi_block = multi_block_file;
    // A stopped picture leaves no segments behind for the next one; the last block is
    // not disposed.
    gif_drop_pending();
    gif_drop_saved();
}

void gif_row_done() { put_image_row(); }

void gif_unexpected_end() {
    if (report_errors) show_message_on_screen(1, "Unexpected End of GIF File");
    gif_failed = 1;
}
