// TIFF reader: the header call walks the chain of image file directories, picks one image,
// checks that it can be shown and prepares the strip table and the colour table; the decode
// call (tiff_decode.cpp) draws that image strip by strip through the row pipeline.
//
// Multi-image files: tiff_read_header reports the number of images in `image_count`; the
// image loader asks for image 1 first and calls the header again with image_index 2, 3, ...
// to step through the file. tiff_image_index keeps the image last prepared (the preload key).
#pragma once
#include <cstdint>

#include "readers/image_info.h"

// Reads the file's directories and prepares image `image_index` (1-based). `failed` = 1
// when that image cannot be shown; when the file holds fewer images than asked for, the call
// returns with failed = 0 and nothing prepared.
void tiff_read_header(uint8_t show_info, uint16_t image_index, uint16_t& image_count, uint16_t& failed);
// Draws the image tiff_read_header prepared; failed = 1 when its compression is not decoded
// or a strip cannot be reached.
void tiff_decode(uint16_t& failed);
// Shows error `code`; for codes 23 and 26 the tag being read follows ("Tag=").
void tiff_error(uint8_t code);

// The image description (defaults are set before every directory is read).
extern uint16_t tiff_bits_per_sample;
extern uint16_t tiff_compression;
extern uint16_t tiff_photometric;
extern uint16_t tiff_thresholding;
extern uint16_t tiff_fill_order;
extern uint32_t tiff_t4_options;
extern uint32_t tiff_strip_count;
extern uint32_t tiff_rows_per_strip;
extern uint16_t tiff_orientation;
extern uint16_t tiff_samples_per_pixel;
extern uint16_t tiff_planar_config;
extern uint16_t tiff_min_value;
extern uint16_t tiff_max_value;
extern uint16_t tiff_image_count;
extern uint16_t tiff_image_index;
extern uint16_t tiff_current_tag;

// Samples of a pixel that carry its colour: 3 for RGB (also with extra samples, such as
// alpha, after them, which are passed over), else 1.
uint16_t tiff_colour_samples();

// Far-heap table of tiff_strip_count file offsets; kept until the next StripOffsets tag
// replaces it (or tiff_release_strips frees it).
extern uint32_t* strip_offsets;
void tiff_release_strips();

constexpr uint32_t tiff_max_strips = 16383;
// A row of samples must fit the row buffer.
constexpr uint16_t tiff_max_row_samples = 7211;
// Directory chains longer than this are taken to loop back on themselves.
constexpr uint16_t tiff_max_images = 1024;

namespace tiff_compressions {
constexpr uint16_t none = 1;
constexpr uint16_t modified_huffman = 2;
constexpr uint16_t group3 = 3;
constexpr uint16_t group4 = 4;
constexpr uint16_t packbits = 32773;
}  // namespace tiff_compressions

// The information screen of the image whose directory was read last.
void tiff_show_info();
