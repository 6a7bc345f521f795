// TIFF decode call: walks the strips from the one that holds the first row the view needs,
// positions the input at each strip through the strip table and hands every decoded row to
// the row pipeline. Uncompressed and PackBits rows carry samples of 1 to 8 bits (three per
// pixel for RGB); the CCITT codings carry bilevel pixels (1 white, 0 black).
#include <cstring>

#include "console/console.h"
#include "readers/buffered_file.h"
#include "readers/ccitt_1d.h"
#include "readers/ccitt_bits.h"
#include "readers/ccitt_g4.h"
#include "readers/error_codes.h"
#include "readers/packbits_row.h"
#include "readers/tiff_reader.h"
#include "readers/tiff_samples.h"
#include "settings/settings.h"
#include "readers/preload_store.h"
#include "viewer/row_interface.h"

namespace {

// Raw bytes of one row before its samples are unpacked.
uint8_t row_bytes[row_buffer_size];

bool decodable(uint16_t compression) {
    switch (compression) {
        case tiff_compressions::none:
        case tiff_compressions::modified_huffman:
        case tiff_compressions::group4:
        case tiff_compressions::packbits:
            return true;
        case tiff_compressions::group3:
            return (tiff_t4_options & 1) == 0;  // two-dimensional Group 3 is not decoded
        default:
            return false;
    }
}

bool seek_to(uint32_t position) {
    uint16_t status = 0;
    seek_input(position, status);
    if (status == 0) return true;
    tiff_error(error_code::file_seek);
    return false;
}

bool should_stop() { return stop_requested || image_done; }

// Keeps the colour samples of each pixel of an unpacked row and drops the extra ones
// (alpha) that follow them.
void drop_extra_samples(uint16_t width) {
    const uint16_t all = tiff_samples_per_pixel;
    const uint16_t kept = tiff_colour_samples();
    if (all <= kept) return;
    for (uint32_t x = 0; x < width; ++x)
        for (uint16_t c = 0; c < kept; ++c) row_buffer[x * kept + c] = row_buffer[x * all + c];
}

// Uncompressed rows up to the strip's end. `seek_first` (not 0xFFFFFFFF): where the strip
// starts, to be sought only when one of its rows is shown; false when that seek fails.
constexpr uint32_t positioned = 0xFFFFFFFF;
bool uncompressed_strip(uint32_t strip_end, uint32_t seek_first) {
    const ImageInfo& info = image_info;
    const uint16_t count = uint16_t(tiff_samples_per_pixel * info.image_width);
    const uint32_t bytes = (uint32_t(tiff_bits_per_sample) * count + 7) / 8;
    const bool bilevel = tiff_bits_per_sample == 1 && tiff_samples_per_pixel == 1;
    // Rows the scale drops are passed over unread, a run of them in one skip.
    uint32_t passed_over = 0;
    while (row_y < strip_end && row_y < info.image_height && !should_stop()) {
        if (row_wanted()) {
            if (seek_first != positioned && !seek_to(seek_first)) return false;
            seek_first = positioned;
            if (passed_over != 0) skip_input_bytes(passed_over);
            passed_over = 0;
            if (bilevel) {
                // A reduced view picks its pixels straight from the row's bits.
                read_input_bytes(row_bytes, bytes);
                if (put_packed_row(row_bytes, tiff_fill_order == 1)) continue;
                unpack_row_bytes(row_bytes, tiff_fill_order, 1, count);
            } else {
                unpack_samples(tiff_fill_order, tiff_bits_per_sample, count);
                drop_extra_samples(info.image_width);
            }
        } else {
            passed_over += bytes;
            pass_image_row();
            continue;
        }
        put_image_row();
    }
    if (passed_over != 0 && seek_first == positioned) skip_input_bytes(passed_over);
    return true;
}

void packbits_strip(uint32_t bytes_per_row) {
    const ImageInfo& info = image_info;
    const uint8_t* order = fill_order_table(tiff_fill_order);
    const uint16_t count = uint16_t(tiff_samples_per_pixel * info.image_width);
    for (uint32_t k = 0; k < tiff_rows_per_strip && row_y < info.image_height && !should_stop(); ++k) {
        if (!row_wanted()) {
            packbits_bytes(nullptr, uint16_t(bytes_per_row), order);
            pass_image_row();
            continue;
        } else if (tiff_bits_per_sample == 1 && tiff_samples_per_pixel == 1 && tiff_fill_order != 2) {
            packbits_bytes(row_bytes, uint16_t(bytes_per_row), order);
            if (put_packed_row(row_bytes, true)) continue;
            unpack_row_bytes(row_bytes, 1, 1, info.image_width);
        } else {
            packbits_bytes(row_bytes, uint16_t(bytes_per_row), order);
            unpack_row_bytes(row_bytes, 1, tiff_bits_per_sample, count);
            drop_extra_samples(info.image_width);
        }
        put_image_row();
    }
}

}  // namespace

void tiff_decode(uint16_t& failed) {
    const ImageInfo& info = image_info;
    failed = 0;
    stop_requested = 0;
    image_done = 0;
    if (!decodable(tiff_compression)) {
        tiff_error(error_code::compression);
        failed = 1;
        return;
    }
    row_y = 0;
    row_x = 0;
    if (preload_pass) {
        uint16_t no_room = 0;
        preload_begin(tiff_image_index, info.image_width, info.image_height, no_room);
        if (no_room) return;
    } else if (settings.preload_mode != 0) {
        uint16_t not_found = 1;
        preload_replay(tiff_image_index, info.image_width, uint16_t(info.image_height + info.image_top),
                       not_found);
        if (!not_found) return;
    }

    const uint32_t scale_y = settings.scale_y_percent ? settings.scale_y_percent : 1;
    const uint32_t first_row = preload_pass ? 0 : uint32_t(view.clip_min_y) * 100 / scale_y;
    const uint32_t rows_per_strip = tiff_rows_per_strip;
    uint32_t strip = first_row / rows_per_strip + 1;
    const uint64_t strip_top = uint64_t(strip - 1) * rows_per_strip;
    if (strip_top >= info.image_height) return;
    row_y = uint16_t(strip_top);
    const uint32_t bytes_per_row =
        (uint32_t(tiff_bits_per_sample) * info.image_width + 7) / 8 * tiff_samples_per_pixel;

    while (row_y < info.image_height && strip <= tiff_strip_count && !should_stop()) {
        const uint32_t offset = strip_offsets[strip - 1];
        // An uncompressed strip inside the file is sought only when a row of it is shown
        // (a reduced picture of many small strips passes over most of them unread).
        const bool seek_later =
            tiff_compression == tiff_compressions::none && row_y >= first_row && offset <= input_file.file_size;
        if (!seek_later && !seek_to(offset)) {
            failed = 1;
            return;
        }
        const uint64_t strip_end = uint64_t(strip) * rows_per_strip;
        switch (tiff_compression) {
            case tiff_compressions::none:
                if (row_y < first_row) {
                    if (!seek_to(offset + (first_row - row_y) * bytes_per_row)) {
                        failed = 1;
                        return;
                    }
                    row_y = uint16_t(first_row);
                }
                if (!uncompressed_strip(strip_end > 0xFFFF ? 0xFFFF : uint32_t(strip_end),
                                        seek_later ? offset : positioned)) {
                    failed = 1;
                    return;
                }
                break;
            case tiff_compressions::modified_huffman:
            case tiff_compressions::group3:
                ccitt_1d_strip(tiff_compression == tiff_compressions::group3 ? CcittMode::group3
                                                                             : CcittMode::modified_huffman,
                               tiff_fill_order, rows_per_strip, info.image_width, info.image_height);
                break;
            case tiff_compressions::group4:
                ccitt_g4_start_strip(info.image_width);
                ccitt_g4_strip(tiff_fill_order, rows_per_strip, info.image_width, info.image_height);
                break;
            default:
                packbits_strip(bytes_per_row);
                break;
        }
        // Data that end after the strip's last row (a Group 3 page whose last row has no
        // EOL after it, at the very end of the file) lose nothing: no message then.
        const uint32_t rows_wanted = strip_end < info.image_height ? uint32_t(strip_end) : info.image_height;
        if (tiff_compression != tiff_compressions::none && input_ended() && row_y < rows_wanted) {
            show_error(error_code::unexpected_end);
            return;
        }
        ++strip;
    }
}
