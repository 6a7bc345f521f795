// Codes of the reader error messages; show_error prints the message of a code.
#pragma once
#include <cstdint>

namespace error_code {
constexpr uint8_t none = 0;
constexpr uint8_t file_seek = 1;               // "File Seek Error"
constexpr uint8_t unexpected_end = 2;          // "Unexpected end of file or error in file"
constexpr uint8_t image_too_wide = 3;          // "Image too wide"
constexpr uint8_t bad_name_for_auto_type = 4;  // "name must end in  .GIF, .TIF, .PCX or .TXT ..."
constexpr uint8_t far_heap_free = 5;           // "Error freeing memory (far heap)"
constexpr uint8_t far_heap_full = 6;           // "Insuffienct memory (far heap)"
constexpr uint8_t preload_memory = 7;          // "Insuffienct memory to pre-load image"
constexpr uint8_t xms_free = 8;                // "Error freeing XMS memory"
constexpr uint8_t xms_move_to = 9;             // "Error: move to XMS memory"
constexpr uint8_t xms_move_from = 10;          // "Error: move from XMS memory"
constexpr uint8_t not_text = 13;               // "Not valid text file"
constexpr uint8_t text_too_wide = 14;          // "Text too wide"
constexpr uint8_t not_gif = 16;                // "Not valid GIF file"
constexpr uint8_t restoring_image = 17;        // "Error restoring image"
constexpr uint8_t not_tiff = 20;               // "Not valid TIFF file"
constexpr uint8_t too_many_strips = 21;        // "No. of strips > 16383"
constexpr uint8_t heap_full = 22;              // "Insufficient memory (heap)"
constexpr uint8_t unknown_data_type = 23;      // "Unknown data type "
constexpr uint8_t read_at_offset = 24;         // "Cannot handle readatoffset for tag "
constexpr uint8_t strip_count_mismatch = 25;   // "# stripoffsets<>#bytes/strip"
constexpr uint8_t unknown_tag = 26;            // "Unknown tag "
constexpr uint8_t compression = 27;            // "Cannot handle this type of compression"
constexpr uint8_t non_palette = 28;            // "File is in non-palette color"
constexpr uint8_t orientation = 29;            // "Cannot handle orientation"
constexpr uint8_t planar_config = 30;          // "Cannot handle planar config"
constexpr uint8_t tiff_kind = 31;              // "Cannot handle this type of TIFF file"
constexpr uint8_t not_pcx = 33;                // "Not valid PCX file"
constexpr uint8_t no_256_palette = 34;         // "256 color palette not found"
constexpr uint8_t count = 36;                  // codes 0..35 have a table entry
}  // namespace error_code
