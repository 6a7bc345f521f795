// TIFF header call: the byte order, then the chain of image file directories (IFDs).
// Every directory of the chain is read and acted upon, so that the images can be counted;
// then the chosen one is read again from fresh defaults. Tags are handled through a table
// of tag ranges; a value that does not fit in its entry is fetched from its offset and the
// read position put back, so the entries are read in one pass.
#include "readers/tiff_reader.h"

#include <cstring>

#include "console/console.h"
#include "readers/buffered_file.h"
#include "readers/error_codes.h"
#include "run/memory_blocks.h"
#include "settings/settings.h"
#include "viewer/image_mode.h"
#include "viewer/timing.h"

uint16_t tiff_bits_per_sample = 1;
uint16_t tiff_compression = 1;
uint16_t tiff_photometric = 1;
uint16_t tiff_thresholding = 1;
uint16_t tiff_fill_order = 1;
uint32_t tiff_t4_options = 0;
uint32_t tiff_strip_count = 1;
uint32_t tiff_rows_per_strip = 0xFFFFFFFF;
uint16_t tiff_orientation = 1;
uint16_t tiff_samples_per_pixel = 1;
uint16_t tiff_planar_config = 1;
uint16_t tiff_min_value = 0;
uint16_t tiff_max_value = 1;
uint16_t tiff_image_count = 0;
uint16_t tiff_image_index = 0;
uint16_t tiff_current_tag = 0;
uint32_t* strip_offsets = nullptr;

namespace {

// Field types 1 BYTE, 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL.
constexpr uint8_t type_size[6] = {0, 1, 1, 2, 4, 8};
constexpr uint16_t type_short = 3;
constexpr uint16_t first_private_tag = 32768;
// SBYTE .. DOUBLE (6 .. 12), IFD (13) and the 64-bit types of BigTIFF (16 .. 18).
constexpr uint16_t last_defined_type = 18;

// The entry being read.
uint16_t entry_type = 0;
uint32_t entry_count = 0;
uint32_t entry_field = 0;  // the value in place, or the offset of the values
bool entry_at_offset = false;
uint16_t entry_second_short = 0;  // a second SHORT in place (two strips)
// The directory being read has its own StripOffsets (the table may be a left-over).
bool strips_given = false;

// Offsets of the directories walked so far, to end a chain that leads back on itself.
uint32_t walked_offsets[tiff_max_images];

void tiff_set_defaults() {
    ImageInfo& info = image_info;
    tiff_bits_per_sample = 1;
    tiff_compression = tiff_compressions::none;
    tiff_photometric = 1;
    tiff_thresholding = 1;
    tiff_fill_order = 1;
    tiff_t4_options = 0;
    tiff_strip_count = 1;
    tiff_rows_per_strip = 0xFFFFFFFF;
    tiff_orientation = 1;
    tiff_samples_per_pixel = 1;
    tiff_planar_config = 1;
    tiff_min_value = 0;
    tiff_max_value = 1;
    info.image_width = info.screen_width = 0;
    info.image_height = info.screen_height = 0;
    info.image_left = info.image_top = 0;
    info.transparency_on = 0;
    info.background_index = 0;
    strips_given = false;
}

// One value of the entry's type at the read position.
uint32_t tiff_read_value(uint16_t type) {
    switch (type) {
        case 3:
            return read_word();
        case 4:
        case 5:  // a RATIONAL's numerator
            return read_long();
        default:
            return read_byte();
    }
}

// Reads the 4-byte value field in place: the first value by type, the rest dropped.
uint32_t read_in_place(uint16_t type) {
    uint32_t value = 0;
    switch (type_size[type]) {
        case 1:
            value = read_byte();
            read_byte();
            read_word();
            break;
        case 2:
            value = read_word();
            entry_second_short = read_word();
            break;
        default:
            value = read_long();
            break;
    }
    return value;
}

// Runs `read` with the input at `offset`, then puts the read position back.
template <typename Read>
bool read_at(uint32_t offset, uint16_t& failed, Read read) {
    uint32_t back = 0;
    uint16_t status = 0;
    tell_input(back, status);
    seek_input(offset, status);
    if (status != 0) {
        tiff_error(error_code::file_seek);
        failed = 1;
        return false;
    }
    read();
    seek_input(back, status);
    return true;
}

// The first value of the entry.
uint32_t tiff_entry_value(uint16_t& failed) {
    if (!entry_at_offset) return entry_field;
    uint32_t value = 0;
    read_at(entry_field, failed, [&] { value = tiff_read_value(entry_type); });
    return value;
}

uint16_t saturated_word(uint32_t value) { return value > 0xFFFF ? 0xFFFF : uint16_t(value); }

void read_strip_offsets(uint16_t& failed) {
    if (strip_offsets != nullptr) {
        // The heap gives no failure for a block it handed out; error 5 stays for a heap
        // that would refuse.
        free_far(strip_offsets);
        strip_offsets = nullptr;
    }
    tiff_strip_count = entry_count;
    strips_given = true;
    if (entry_count > tiff_max_strips) {
        tiff_error(error_code::too_many_strips);
        failed = 1;
        return;
    }
    // A directory without strips gets one strip at offset 0, so that the table is never
    // empty (the decoder reads the entry of strip 1).
    uint32_t count = entry_count ? entry_count : 1;
    strip_offsets = static_cast<uint32_t*>(alloc_far(uint16_t(count * 4)));
    if (strip_offsets == nullptr) {
        tiff_error(error_code::far_heap_full);
        failed = 1;
        return;
    }
    // Entries the directory does not fill (BYTE offsets in place) point at the file's start.
    std::memset(strip_offsets, 0, count * 4);
    if (!entry_at_offset) {
        // Two SHORT offsets fit in place: both go into the table, so that strip 2 is read
        // from where the file says and not from an entry never filled.
        strip_offsets[0] = entry_count ? entry_field : 0;
        if (entry_count == 2) strip_offsets[1] = entry_second_short;
        return;
    }
    read_at(entry_field, failed, [&] {
        for (uint32_t i = 0; i < count; ++i)
            strip_offsets[i] = entry_type == type_short ? read_word() : read_long();
    });
}

void read_colour_map(uint16_t& failed) {
    if (tiff_photometric != 3) return;
    Palette& palette = image_info.palette;
    const uint32_t entries = uint32_t(tiff_max_value) + 1;
    read_at(entry_field, failed, [&] {
        // Each component holds max + 1 values; the table keeps the high byte of the first
        // 256 of them.
        for (int component = 0; component < 3; ++component)
            for (uint32_t i = 0; i < entries; ++i) {
                uint8_t high = uint8_t(read_word() >> 8);
                if (i > 255) continue;
                if (component == 0) palette[i].red = high;
                if (component == 1) palette[i].green = high;
                if (component == 2) palette[i].blue = high;
            }
    });
}

enum class TagAction : uint8_t {
    ignore,
    width,
    height,
    bits,
    compression,
    photometric,
    thresholding,
    fill_order,
    strip_offsets,
    orientation,
    samples,
    rows_per_strip,
    strip_byte_counts,
    min_value,
    max_value,
    planar_config,
    t4_options,
    colour_map,
};

struct TagRule {
    uint16_t first;
    uint16_t last;
    TagAction action;
};

constexpr TagRule tag_rules[] = {
    {254, 255, TagAction::ignore},
    {256, 256, TagAction::width},
    {257, 257, TagAction::height},
    {258, 258, TagAction::bits},
    {259, 259, TagAction::compression},
    {262, 262, TagAction::photometric},
    {263, 263, TagAction::thresholding},
    {264, 265, TagAction::ignore},
    {266, 266, TagAction::fill_order},
    {269, 272, TagAction::ignore},
    {273, 273, TagAction::strip_offsets},
    {274, 274, TagAction::orientation},
    {277, 277, TagAction::samples},
    {278, 278, TagAction::rows_per_strip},
    {279, 279, TagAction::strip_byte_counts},
    {280, 280, TagAction::min_value},
    {281, 281, TagAction::max_value},
    {282, 283, TagAction::ignore},
    {284, 284, TagAction::planar_config},
    {285, 291, TagAction::ignore},
    {292, 292, TagAction::t4_options},
    {293, 293, TagAction::ignore},
    {296, 297, TagAction::ignore},
    {300, 301, TagAction::ignore},
    {305, 306, TagAction::ignore},
    {315, 319, TagAction::ignore},
    {320, 320, TagAction::colour_map},
    {321, 321, TagAction::ignore},
    // ExtraSamples (alpha and the like): samples beyond the colour ones are passed over.
    {338, 338, TagAction::ignore},
};

const TagRule* find_rule(uint16_t tag) {
    for (const TagRule& rule : tag_rules)
        if (tag >= rule.first && tag <= rule.last) return &rule;
    return nullptr;
}

void apply_tag(TagAction action, uint16_t& failed) {
    ImageInfo& info = image_info;
    switch (action) {
        case TagAction::ignore:
            return;
        case TagAction::strip_offsets:
            read_strip_offsets(failed);
            return;
        case TagAction::colour_map:
            read_colour_map(failed);
            return;
        case TagAction::strip_byte_counts:
            if (entry_count != tiff_strip_count) tiff_error(error_code::strip_count_mismatch);
            return;
        default:
            break;
    }
    const uint32_t value = tiff_entry_value(failed);
    if (failed) return;
    const uint16_t word = saturated_word(value);
    switch (action) {
        case TagAction::width:
            info.image_width = info.screen_width = word;
            info.image_left = 0;
            break;
        case TagAction::height:
            info.image_height = info.screen_height = word;
            info.image_top = 0;
            break;
        case TagAction::bits:
            tiff_bits_per_sample = word;
            tiff_max_value = word >= 16 ? 0xFFFF : uint16_t((1u << word) - 1);
            break;
        case TagAction::compression:
            tiff_compression = word;
            break;
        case TagAction::photometric:
            tiff_photometric = word;
            break;
        case TagAction::thresholding:
            tiff_thresholding = word;
            break;
        case TagAction::fill_order:
            tiff_fill_order = word;
            break;
        case TagAction::orientation:
            tiff_orientation = word;
            break;
        case TagAction::samples:
            tiff_samples_per_pixel = word;
            break;
        case TagAction::rows_per_strip:
            tiff_rows_per_strip = value;
            break;
        case TagAction::min_value:
            tiff_min_value = word;
            break;
        case TagAction::max_value:
            tiff_max_value = word;
            break;
        case TagAction::planar_config:
            tiff_planar_config = word;
            break;
        case TagAction::t4_options:
            tiff_t4_options = value;
            break;
        default:
            break;
    }
}

void tiff_read_entry(uint16_t& failed) {
    failed = 0;
    tiff_current_tag = read_word();
    entry_type = read_word();
    entry_count = read_long();
    // Type 0 (and anything past the types TIFF defines) is no entry at all: a directory
    // cut short or not a directory.
    if (entry_type < 1 || entry_type > last_defined_type) {
        tiff_error(error_code::unknown_data_type);
        failed = 1;
        return;
    }
    const TagRule* rule = tiff_current_tag >= first_private_tag ? nullptr : find_rule(tiff_current_tag);
    if (rule == nullptr || rule->action == TagAction::ignore) {
        // A tag the reader does not use is passed over whatever its type (XMP, ICC and
        // EXIF blocks are UNDEFINED or LONG arrays); an unknown one is still reported.
        read_long();
        if (rule == nullptr && tiff_current_tag < first_private_tag) tiff_error(error_code::unknown_tag);
        return;
    }
    if (entry_type > 5) {
        tiff_error(error_code::unknown_data_type);
        failed = 1;
        return;
    }
    entry_at_offset = uint64_t(entry_count) * type_size[entry_type] > 4;
    entry_field = entry_at_offset ? read_long() : read_in_place(entry_type);
    apply_tag(rule->action, failed);
}

// Reads the n entries of the directory at the read position.
void read_directory_entries(uint16_t& failed) {
    uint16_t n = read_word();
    for (uint16_t i = 0; i < n; ++i) {
        tiff_read_entry(failed);
        if (failed) return;
    }
}

bool is_bilevel_coding(uint16_t compression) {
    return compression == tiff_compressions::modified_huffman || compression == tiff_compressions::group3 ||
           compression == tiff_compressions::group4;
}

// Grey levels for the photometric interpretations 0 (white is zero) and 1 (black is zero).
void build_grey_table(uint16_t count) {
    const uint32_t top = count > 1 ? count - 1u : 1u;
    for (uint16_t i = 0; i < count; ++i) {
        uint32_t level = tiff_photometric == 1 ? i : count - 1u - i;
        uint8_t grey = uint8_t(level * 255 / top);
        image_info.palette[i] = {grey, grey, grey};
    }
}

}  // namespace

uint16_t tiff_colour_samples() {
    if (tiff_samples_per_pixel == 3 || (tiff_photometric == 2 && tiff_samples_per_pixel > 3)) return 3;
    return 1;
}

void tiff_release_strips() {
    if (strip_offsets != nullptr) free_far(strip_offsets);
    strip_offsets = nullptr;
}

void tiff_error(uint8_t code) {
    show_error(code);
    if ((code == error_code::unknown_data_type || code == error_code::unknown_tag) && report_errors) {
        write_text("Tag=");
        write_word_text(tiff_current_tag, -1);
        delay_tenths(10);
    }
}

void tiff_read_header(uint8_t show_info, uint16_t image_index, uint16_t& image_count, uint16_t& failed) {
    ImageInfo& info = image_info;
    failed = 0;
    tiff_set_defaults();

    // The byte-order word reads the same either way.
    const uint16_t order = read_word();
    if (order != 0x4949 && order != 0x4D4D) {
        tiff_error(error_code::not_tiff);
        failed = 1;
        return;
    }
    info.big_endian = order == 0x4D4D;
    if (read_word() > 42) write_text("TIFF V > 42");
    uint32_t offset = read_long();

    image_count = 0;
    uint32_t chosen = 0;
    while (offset != 0) {
        // A chain that comes back to a directory already walked (or runs on beyond any
        // sensible length) ends there.
        bool walked = false;
        for (uint16_t i = 0; i < image_count; ++i) walked = walked || walked_offsets[i] == offset;
        if (walked || image_count >= tiff_max_images) break;
        walked_offsets[image_count] = offset;
        ++image_count;
        if (image_count == image_index) chosen = offset;
        uint16_t status = 0;
        seek_input(offset, status);
        if (status != 0) {
            tiff_error(error_code::file_seek);
            --image_count;
            if (image_count == 0) {
                failed = 1;
                return;
            }
            break;
        }
        read_directory_entries(failed);
        if (failed) return;
        offset = read_long();
        // A directory cut short by the end of the file ends the chain.
        if (input_ended()) break;
    }
    if (image_count < image_index) return;

    tiff_image_count = image_count;
    tiff_image_index = image_index;
    tiff_set_defaults();
    uint16_t status = 0;
    seek_input(chosen, status);
    if (status != 0) {
        tiff_error(error_code::file_seek);
        failed = 1;
        return;
    }
    read_directory_entries(failed);
    if (failed) return;
    read_long();

    if (tiff_rows_per_strip == 0xFFFFFFFF) {
        tiff_rows_per_strip = info.image_height;
        tiff_strip_count = 1;
    }
    // No rows per strip would leave every strip empty: the first strip then holds them all.
    if (tiff_rows_per_strip == 0) tiff_rows_per_strip = info.image_height;
    if (is_bilevel_coding(tiff_compression)) {
        // Fax codings are bilevel: 0 black, 1 white, whatever the file says.
        tiff_photometric = 1;
        tiff_min_value = 0;
        tiff_max_value = 1;
    }
    // The colour table holds 256 entries; a range beyond it (or upside down) is cut to it.
    int32_t count = int32_t(tiff_max_value) - int32_t(tiff_min_value) + 1;
    info.colour_count = uint16_t(count < 1 ? 1 : count > 256 ? 256 : count);

    if (show_info) tiff_show_info();
    if (info.screen_width == 0 || info.screen_height == 0) {
        tiff_error(error_code::not_tiff);
        failed = 1;
        return;
    }
    if (tiff_photometric > 3 || (tiff_photometric == 2 && tiff_planar_config != 1) ||
        (tiff_photometric < 2 && tiff_samples_per_pixel > 1))
        tiff_error(error_code::tiff_kind);
    if (tiff_orientation != 1) tiff_error(error_code::orientation);
    if (tiff_planar_config != 1) tiff_error(error_code::planar_config);
    // Samples in separate planes would be read as if they were interleaved: a picture of
    // noise. With one sample per pixel the two layouts are the same.
    if (tiff_planar_config != 1 && tiff_samples_per_pixel > 1) {
        failed = 1;
        return;
    }
    if (uint32_t(info.image_width) * tiff_samples_per_pixel > tiff_max_row_samples) {
        tiff_error(error_code::image_too_wide);
        failed = 1;
        return;
    }
    // Samples are unpacked 1 to 8 bits wide; wider ones cannot be shown.
    if (!is_bilevel_coding(tiff_compression) && (tiff_bits_per_sample == 0 || tiff_bits_per_sample > 8)) {
        tiff_error(error_code::tiff_kind);
        failed = 1;
        return;
    }
    // Without strips of its own the image has no data (the table left from another
    // directory is not this image's).
    if (!strips_given || strip_offsets == nullptr) {
        tiff_error(error_code::not_tiff);
        failed = 1;
        return;
    }
    info.interlaced = 0;
    info.bits_per_output_pixel = tiff_colour_samples() == 3 && tiff_bits_per_sample == 8 ? 24 : 8;
    if (tiff_photometric != 3) build_grey_table(info.colour_count);
}
