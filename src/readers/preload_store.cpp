// Rows go through a staging row of exactly one stride: packed (two colours) or copied
// from row_buffer, padded with zeros, then copied whole into a far block or moved into
// the XMS block; replay brings them back the same way. Conventional records list their
// blocks by number in a table of far pointers, where the DOS program kept segment:offset.
//
// A record is replayed only when every row of its image was stored: an image cut short
// while preloading (no room left, a failed XMS move, a reader stopping early) is decoded
// from the file instead of showing rows that were never written.
#include "readers/preload_store.h"

#include <cstring>

#include "console/console.h"
#include "readers/error_codes.h"
#include "readers/image_info.h"
#include "readers/tiff_samples.h"
#include "run/memory_blocks.h"
#include "settings/settings.h"
#include "support/xms.h"
#include "viewer/row_interface.h"

uint16_t preload_directory[preload_directory_words] = {};

namespace {

uint16_t* const directory = preload_directory;
constexpr uint16_t last_word = preload_directory_words - 1;
// Record words before the blocks or the handle: key, end, kind.
constexpr uint16_t record_head = 3;
// An XMS record (key, end, kind, handle) must start below this word.
constexpr uint16_t xms_record_limit = 96;

// Every block a record can name: the directory has room for 48 of them.
constexpr uint16_t block_capacity = (preload_directory_words - 1 - record_head) / 2;
uint8_t* far_blocks[block_capacity + 1] = {};  // block number n at index n; 0 is never used

// By the record's first word: rows the image has, rows stored, a row lost on the way, the
// stride used.
uint16_t rows_expected[preload_directory_words] = {};
uint16_t rows_kept[preload_directory_words] = {};
bool row_lost[preload_directory_words] = {};
uint32_t record_stride[preload_directory_words] = {};

// Every row of the record's image is in the store.
bool record_complete(uint16_t r) { return !row_lost[r] && rows_kept[r] >= rows_expected[r]; }

// The widest stride a row of row_buffer can give: 7212 bytes rounded down to 4, plus 4.
constexpr uint32_t stride_capacity = row_buffer_size / 4 * 4 + 4;
uint8_t stored_row[stride_capacity];

struct StoreState {
    bool active = false;  // between a successful preload_begin and the release
    uint16_t key = 0;
    uint16_t record = 0;  // the record's first word
    uint32_t stride = 0;
    uint16_t kind = 0;
    uint16_t width = 0;
    uint16_t next_block_word = 0;
    uint8_t* block = nullptr;
    uint32_t block_offset = 0;
    uint32_t bytes_left = 0;
    uint16_t rows_stored = 0;
    uint16_t xms_handle = 0;
};
StoreState state;

bool two_colours() { return image_info.colour_count == 2; }

// Bytes of row_buffer a row of `width` pixels keeps (before rounding to the stride).
uint32_t row_bytes(uint16_t width, uint16_t colour_count, uint16_t bits_per_output_pixel) {
    if (colour_count == 2) return uint32_t(width) / 8 + 1;
    if (bits_per_output_pixel == 24) return 3u * width;
    return width;
}

// The first word after the last record (1 for an empty directory); 0 when the records do
// not chain up inside the directory.
uint16_t end_of_records() {
    uint16_t r = 1;
    for (uint16_t i = 0; i < directory[0]; ++i) {
        if (r + 1 > last_word) return 0;
        const uint16_t next = directory[r + 1];
        if (next <= r || next > preload_directory_words) return 0;
        r = next;
    }
    return r;
}

// The first word of the record of `key`, 0 when there is none.
uint16_t find_record(uint16_t key) {
    uint16_t r = 1;
    for (uint16_t i = 0; i < directory[0]; ++i) {
        if (r + 1 > last_word) return 0;
        if (directory[r] == key) return r;
        const uint16_t next = directory[r + 1];
        if (next <= r || next > preload_directory_words) return 0;
        r = next;
    }
    return 0;
}

uint8_t* block_numbered(uint16_t n) { return n >= 1 && n <= block_capacity ? far_blocks[n] : nullptr; }

// Gives back far block number n (error 5 when it is not one of ours).
void free_block(uint16_t n) {
    uint8_t* block = block_numbered(n);
    if (block == nullptr || !free_far(block)) {
        show_error(error_code::far_heap_free);
        return;
    }
    far_blocks[n] = nullptr;
}

uint16_t take_block() {
    for (uint16_t n = 1; n <= block_capacity; ++n) {
        if (far_blocks[n] != nullptr) continue;
        far_blocks[n] = static_cast<uint8_t*>(alloc_far(preload_block_bytes));
        return far_blocks[n] != nullptr ? n : 0;
    }
    return 0;
}

// row_buffer into stored_row: 8 pixels a byte, the first in bit 7, for two colours; else
// the row's bytes. The rest of the stride is zero.
void fill_stored_row() {
    const uint32_t stride = state.stride;
    std::memset(stored_row, 0, stride);
    if (two_colours()) {
        for (uint32_t x = 0; x < state.width; ++x)
            stored_row[x >> 3] = uint8_t(stored_row[x >> 3] | (row_buffer[x] & 1) << (7 - (x & 7)));
    } else {
        std::memcpy(stored_row, row_buffer,
                    row_bytes(state.width, image_info.colour_count, image_info.bits_per_output_pixel));
    }
}

// stored_row back into row_buffer, one pixel byte per bit (bit 7 first) for two colours.
void empty_stored_row(uint16_t width) {
    if (two_colours())
        unpack_row_bytes(stored_row, 1, 1, width);
    else
        std::memcpy(row_buffer, stored_row,
                    row_bytes(width, image_info.colour_count, image_info.bits_per_output_pixel));
}

bool decoding_goes_on(uint16_t end_row) { return row_y < end_row && !stop_requested && !image_done; }

// The row at row_y will show: fetch it only then (rows above the first one needed and rows
// the vertical scale drops are passed to put_image_row as they are).
bool fetch_needed(uint32_t first_needed) { return row_y >= first_needed && row_wanted(); }

void begin_conventional(uint16_t r, uint16_t height, uint16_t& failed) {
    // Rows are not split across blocks, so the blocks needed follow from the rows a block
    // holds (the stride is at most 7216, so that is at least 9).
    const uint32_t rows_per_block = preload_block_bytes / state.stride;
    const uint32_t blocks = (uint32_t(height) + rows_per_block - 1) / rows_per_block;
    if (r + record_head + 2 * blocks > preload_directory_words) {
        failed = 1;
        return;
    }
    for (uint32_t i = 0; i < blocks; ++i) {
        const uint16_t n = take_block();
        if (n == 0) {
            for (uint32_t j = 0; j < i; ++j) free_block(directory[r + record_head + 2 * j]);
            failed = 1;
            return;
        }
        directory[r + record_head + 2 * i] = n;
        directory[r + record_head + 2 * i + 1] = 0;
    }
    directory[r + 1] = uint16_t(r + record_head + 2 * blocks);
}

void begin_extended(uint16_t r, uint16_t height, uint16_t& failed) {
    const uint32_t kilobytes = state.stride * height / 1024 + 1;
    // The XMS interface counts kilobytes in 16 bits.
    if (r >= xms_record_limit || kilobytes > 0xFFFF || xms_present() != 0) {
        failed = 1;
        return;
    }
    uint16_t handle = 0;
    uint8_t error = 0;
    xms_allocate(uint16_t(kilobytes), handle, error);
    if (handle == 0) {
        failed = 1;
        return;
    }
    directory[r + record_head] = handle;
    directory[r + 1] = uint16_t(r + record_head + 1);
    state.xms_handle = handle;
}

void replay_extended(uint16_t r, uint16_t width, uint16_t end_row, uint32_t first_needed) {
    const uint16_t handle = directory[r + record_head];
    for (uint32_t n = 0; n < rows_expected[r] && decoding_goes_on(end_row); ++n) {
        if (fetch_needed(first_needed)) {
            XmsMove move;
            move.length = record_stride[r];
            move.source_handle = handle;
            move.source_offset = n * record_stride[r];
            move.destination_handle = 0;
            move.destination_pointer = stored_row;
            if (xms_move(&move) != 0) {
                show_error(error_code::xms_move_from);
                stop_requested = 1;
                return;
            }
            empty_stored_row(width);
        }
        put_image_row();
    }
}

void replay_conventional(uint16_t r, uint16_t width, uint16_t end_row, uint32_t first_needed) {
    const uint32_t stride = record_stride[r];
    uint32_t n = 0;
    for (uint16_t w = uint16_t(r + record_head); w + 1 < directory[r + 1]; w = uint16_t(w + 2)) {
        const uint8_t* block = block_numbered(directory[w]);
        if (block == nullptr) return;
        uint32_t offset = 0;
        for (uint32_t left = preload_block_bytes;
             left >= stride && n < rows_expected[r] && decoding_goes_on(end_row);
             left -= stride, offset += stride, ++n) {
            if (fetch_needed(first_needed)) {
                std::memcpy(stored_row, block + offset, stride);
                empty_stored_row(width);
            }
            put_image_row();
        }
        if (!decoding_goes_on(end_row) || n >= rows_expected[r]) return;
    }
}

}  // namespace

uint16_t preload_stride(uint16_t width, uint16_t colour_count, uint16_t bits_per_output_pixel) {
    const uint32_t b = row_bytes(width, colour_count, bits_per_output_pixel);
    const uint32_t stride = b / 4 * 4 + 4;
    return stride > 0xFFFF ? 0xFFFF : uint16_t(stride);
}

void preload_begin(uint16_t key, uint16_t width, uint16_t height, uint16_t& failed) {
    failed = 0;
    state = StoreState{};
    const uint16_t kind = settings.preload_mode == 2 ? preload_kind::extended : preload_kind::conventional;
    const uint32_t b = row_bytes(width, image_info.colour_count, image_info.bits_per_output_pixel);
    const uint16_t r = end_of_records();
    // A row wider than row_buffer cannot have been decoded; a full or damaged directory
    // takes no further record.
    if (width > row_buffer_size || b > row_buffer_size || r == 0 ||
        r + record_head > preload_directory_words) {
        failed = 1;
        return;
    }
    state.stride = preload_stride(width, image_info.colour_count, image_info.bits_per_output_pixel);
    if (kind == preload_kind::extended)
        begin_extended(r, height, failed);
    else
        begin_conventional(r, height, failed);
    if (failed) return;

    directory[r] = key;
    directory[r + 2] = kind;
    ++directory[0];
    rows_expected[r] = height;
    rows_kept[r] = 0;
    row_lost[r] = false;
    record_stride[r] = state.stride;

    state.active = true;
    state.key = key;
    state.record = r;
    state.kind = kind;
    state.width = width;
    state.next_block_word = uint16_t(r + record_head);
}

void preload_store_row(uint16_t& status) {
    status = 0;
    if (!state.active) {
        status = 2;
        return;
    }
    const uint16_t r = state.record;
    if (state.stride > stride_capacity) {
        status = 1;
        return;
    }
    fill_stored_row();
    if (state.kind == preload_kind::extended) {
        XmsMove move;
        move.length = state.stride;
        move.source_handle = 0;
        move.source_pointer = stored_row;
        move.destination_handle = state.xms_handle;
        move.destination_offset = uint32_t(state.rows_stored) * state.stride;
        if (xms_move(&move) != 0) {
            show_error(error_code::xms_move_to);
            if (state.rows_stored < rows_expected[r]) row_lost[r] = true;
        } else {
            ++rows_kept[r];
        }
        ++state.rows_stored;
        return;
    }
    if (state.bytes_left < state.stride) {
        if (state.next_block_word + 1 >= directory[r + 1]) {
            status = 2;
            return;
        }
        state.block = block_numbered(directory[state.next_block_word]);
        state.next_block_word = uint16_t(state.next_block_word + 2);
        state.block_offset = 0;
        state.bytes_left = preload_block_bytes;
        if (state.block == nullptr) {
            status = 2;
            return;
        }
    }
    std::memcpy(state.block + state.block_offset, stored_row, state.stride);
    state.block_offset += state.stride;
    state.bytes_left -= state.stride;
    ++state.rows_stored;
    ++rows_kept[r];
}

void preload_replay(uint16_t key, uint16_t width, uint16_t end_row, uint16_t& not_found) {
    not_found = 1;
    // A print decodes the file again, its rows going to the printer at the print's own size.
    if (directory[0] == 0 || print_in_progress) return;
    const uint32_t scale_y = settings.scale_y_percent != 0 ? settings.scale_y_percent : 1;
    const uint32_t first_needed = uint32_t(view.clip_min_y) * 100 / scale_y;
    const uint16_t r = find_record(key);
    if (r == 0 || width > row_buffer_size || !record_complete(r) ||
        record_stride[r] != preload_stride(width, image_info.colour_count, image_info.bits_per_output_pixel))
        return;
    not_found = 0;
    if (directory[r + 2] == preload_kind::extended)
        replay_extended(r, width, end_row, first_needed);
    else
        replay_conventional(r, width, end_row, first_needed);
}

void preload_release_all() {
    uint16_t r = 1;
    for (uint16_t i = 0; i < directory[0] && r + 2 <= last_word; ++i) {
        const uint16_t next = directory[r + 1];
        if (directory[r + 2] == preload_kind::extended) {
            if (r + record_head > last_word || xms_free(directory[r + record_head]) != 0)
                show_error(error_code::xms_free);
        } else {
            for (uint16_t w = uint16_t(r + record_head); w + 1 < next && w + 1 <= last_word;
                 w = uint16_t(w + 2))
                free_block(directory[w]);
        }
        if (next <= r) break;
        r = next;
    }
    // Blocks a damaged directory no longer names are given back all the same.
    for (uint8_t*& block : far_blocks) {
        if (block != nullptr) free_far(block);
        block = nullptr;
    }
    std::memset(preload_directory, 0, sizeof preload_directory);
    std::memset(rows_expected, 0, sizeof rows_expected);
    std::memset(rows_kept, 0, sizeof rows_kept);
    std::memset(row_lost, 0, sizeof row_lost);
    std::memset(record_stride, 0, sizeof record_stride);
    state = StoreState{};
}
