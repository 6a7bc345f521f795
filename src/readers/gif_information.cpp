// The information screens of a GIF file: the logical screen after the header, each image
// before it is drawn.
#include "console/console.h"
#include "readers/gif_blocks.h"
#include "readers/gif_reader.h"
#include "readers/image_info.h"
#include "viewer/image_mode.h"

// The figures come from the header values already in image_info and the header's globals;
// global_table only chooses between the Present and Absent wordings.
void gif_show_screen_info(bool global_table) {
    const ImageInfo& info = image_info;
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
    // Unlike the image screen, this one neither waits for Enter nor goes back to image mode, so
    // the caller carries on in text mode.
    write_text("\r\n");
}

// Called after an image's descriptor and any local table, so the bits and colour count are those
// of that image's own colour table.
void gif_show_image_info() {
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
    // After Enter, image mode comes back so the image is drawn on the graphics screen.
    press_enter_to_continue();
    enter_image_mode();
}
