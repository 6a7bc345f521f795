// The information screen of a TIFF image: its directory's values before it is drawn.
#include "console/console.h"
#include "readers/image_info.h"
#include "readers/tiff_reader.h"
#include "settings/settings.h"
#include "viewer/image_mode.h"

// Switches the screen back to text mode and writes the file name, the image count and index, the
// size, and the values of the directory that tiff_read_header read last. tiff_read_header calls it
// after filling in a missing rows per strip and forcing the bilevel values for fax codings, but
// before its checks, so an image that is then refused is still shown. The 32-bit rows per strip
// and strip count go through write_number in the general text colour, and the 16-bit values go
// through write_word_text.
void tiff_show_info() {
    const ImageInfo& info = image_info;
    restore_text_mode();
    write_text("\r\n\r\nFile: ");
    write_text(current_file_name);
    write_text("\r\n\r\n\r\nNumber of Images = ");
    write_word_text(tiff_image_count, -5);
    write_text(" Image Number = ");
    write_word_text(tiff_image_index, -5);
    write_text("\r\n\r\nImage Size = ");
    write_word_text(info.image_width, -1);
    write_text(" wide X ");
    write_word_text(info.image_height, -1);
    write_text(" high\r\nColor Components = ");
    write_word_text(tiff_samples_per_pixel, -5);
    write_text("Bits/Component = ");
    write_word_text(tiff_bits_per_sample, -5);
    write_text("Min Value = ");
    write_word_text(tiff_min_value, -5);
    write_text("Max Value = ");
    write_word_text(tiff_max_value, -5);
    write_text("\r\n\r\nCompression = ");
    write_word_text(tiff_compression, -5);
    write_text("PhotometricI = ");
    write_word_text(tiff_photometric, -5);
    write_text(" Thresholding = ");
    write_word_text(tiff_thresholding, -5);
    write_text("\r\n Fill Order = ");
    write_word_text(tiff_fill_order, -5);
    write_text(" Orientation = ");
    write_word_text(tiff_orientation, -5);
    write_text("Planar Config = ");
    write_word_text(tiff_planar_config, -5);
    write_text("\r\n Rows/strip = ");
    write_number(tiff_rows_per_strip, -5, settings.general_text_colour);
    write_text(" Num of strips = ");
    write_number(tiff_strip_count, -5, settings.general_text_colour);
    write_text("\r\n\r\n");
}
