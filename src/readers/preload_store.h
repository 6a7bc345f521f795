// The preload store: while image loading preloads a file, every decoded row of each image
// goes into conventional memory (blocks of 65000 bytes from the far heap) or into one
// XMS block; later draws of the image replay the rows from there through the row pipeline
// instead of decoding the file again. preload_mode (1 conventional, 2 extended memory)
// says where.
#pragma once
#include <cstdint>

// Word 0: number of images held. From word 1, one record per image: key, index of the
// next record, storage kind (1 conventional, 2 XMS), then the XMS handle, or the blocks
// two words each (block number in the far-block table, offset 0).
constexpr uint16_t preload_directory_words = 101;
extern uint16_t preload_directory[preload_directory_words];

constexpr uint16_t preload_block_bytes = 65000;
namespace preload_kind {
constexpr uint16_t conventional = 1, extended = 2;
}

// Bytes a stored row of `width` pixels takes: packed 8 pixels a byte for two colours, three
// bytes a pixel for 24-bit rows, else one; rounded down to 4 and 4 added.
uint16_t preload_stride(uint16_t width, uint16_t colour_count, uint16_t bits_per_output_pixel);

// Prepares storage for image `key` of image_info's kind; failed = 1 when there is no room.
void preload_begin(uint16_t key, uint16_t width, uint16_t height, uint16_t& failed);
// Stores row_buffer as the next row; status 0 stored, 1 row too long, 2 no room left.
void preload_store_row(uint16_t& status);
// Draws image `key` from the store through put_image_row while row_y < end_row;
// not_found = 1 (and nothing drawn) when the store does not hold the whole image.
void preload_replay(uint16_t key, uint16_t width, uint16_t end_row, uint16_t& not_found);
// Frees all storage and empties the directory.
void preload_release_all();
