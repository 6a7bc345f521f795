// The shared LZW decoder reads straight out of the input file's buffer and hands each row
// to the row pipeline through row_buffer.
#include "readers/lzw_decoder.h"

#include <cstring>

#include "lzw/gif_lzw_decoder.h"
#include "readers/buffered_file.h"
#include "readers/gif_reader.h"
#include "readers/image_info.h"
#include "viewer/row_interface.h"

uint16_t block_left = 0;
uint8_t lzw_met_terminator = 0;

namespace {

struct InputFileSource {
    const uint8_t* buffer() const { return input_file.buffer; }
    uint32_t count() const { return input_file.buffer_count; }
    uint32_t pos() const { return input_file.buffer_pos; }
    void set_pos(uint32_t pos) { input_file.buffer_pos = uint16_t(pos); }
    bool refill() {
        refill_buffer();
        return input_file.buffer_count != 0;
    }
};

gif_lzw::Decoder<InputFileSource, row_buffer_size> decoder;

}  // namespace

void lzw_start_data() {
    decoder.start_data();
    block_left = 0;
}

void lzw_decode_image(uint8_t min_code_size, uint16_t root_mask, uint16_t row_length) {
    lzw_met_terminator = 0;
    InputFileSource source;
    // Rows the image still needs; data beyond the last row are not drawn.
    const gif_lzw::Ending ending = decoder.decode(
        source, min_code_size, root_mask, row_length, image_info.image_height, [&](const uint8_t* row) {
            std::memcpy(row_buffer, row, row_length);
            row_x = row_length;
            gif_row_done();
            row_x = 0;
            return !(stop_requested || image_done);
        });
    block_left = decoder.block_left;
    switch (ending) {
        case gif_lzw::Ending::input_ended:
            gif_unexpected_end();
            break;
        case gif_lzw::Ending::terminator:
            lzw_met_terminator = 1;
            [[fallthrough]];
        case gif_lzw::Ending::end_code:
            // An unfinished last row is not drawn.
            row_x = uint16_t(decoder.unfinished_pixels);
            break;
        case gif_lzw::Ending::stopped:
            break;
    }
}
