// The shared LZW decoder reads the input stream's buffer; complete rows go to the temporary file, which
// writes them in big pieces.
#include "deweave/lzw_decoder.h"

#include "lzw/gif_lzw_decoder.h"

namespace deweave {

namespace {

struct StreamSource {
    InputStream* in;
    const uint8_t* buffer() const { return in->buffer; }
    uint32_t count() const { return static_cast<uint32_t>(in->count); }
    uint32_t pos() const { return static_cast<uint32_t>(in->pos); }
    void set_pos(uint32_t pos) { in->pos = pos; }
    bool refill() { return input_refill(*in); }
};

// Rows are at most 65535 pixels wide.
gif_lzw::Decoder<StreamSource, 0xFFFF> decoder;

// Skips the rest of the current sub-block and the sub-blocks after it, the terminator included.
bool skip_rest_of_data(InputStream& in, unsigned block_left) {
    for (;;) {
        while (block_left > 0) {
            if (in.pos == in.count && !input_refill(in)) return false;
            size_t here = in.count - in.pos;
            size_t step = block_left < here ? block_left : here;
            in.pos += step;
            block_left -= static_cast<unsigned>(step);
        }
        int count = input_byte(in);
        if (count < 0) return false;
        if (count == 0) return true;
        block_left = static_cast<unsigned>(count);
    }
}

}  // namespace

DecodeResult decode_to_temp(InputStream& in, TempFile& temp, const ImageShape& shape) {
    if (shape.min_code_size > gif_lzw::max_min_code_size) return kDecodeFailed;
    decoder.start_data();
    gif_lzw::Ending ending = gif_lzw::Ending::stopped;
    if (shape.width > 0 && shape.height > 0) {
        const size_t row_length = shape.width;
        StreamSource source{&in};
        // The temporary file gathers rows into large writes itself.
        ending = decoder.decode(source, static_cast<uint8_t>(shape.min_code_size),
                                static_cast<uint16_t>((1u << shape.bits) - 1), shape.width, shape.height,
                                [&](const uint8_t* row) {
                                    temp_write(temp, row, row_length);
                                    return true;
                                });
        // The image's data may not end before its end code.
        if (ending == gif_lzw::Ending::input_ended || ending == gif_lzw::Ending::terminator)
            return kDecodeFailed;
    }
    if (!temp_flush(temp)) return kDecodeTempFailed;
    if (!skip_rest_of_data(in, decoder.block_left)) return kDecodeFailed;
    if (!temp_flush(temp)) return kDecodeTempFailed;
    return kDecodeDone;
}

}  // namespace deweave
