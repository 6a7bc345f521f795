// Codes of 2..12 bits, least significant bit first, in sub-blocks of up to 255 bytes. Every string of the
// table is its prefix code plus one pixel; knowing each string's length, the decoder writes it back to
// front straight into the output. Every pixel is limited to the bits of the colour table in force.
#include "deweave/lzw_decoder.h"

#include <cstring>
#include <vector>

namespace deweave {

namespace {

constexpr unsigned kTableSize = 4096;
constexpr unsigned kMaxCodeWidth = 12;
constexpr size_t kFlushSize = 1 << 20;

struct GifLzwDecoder {
    // Data bytes come from sub-blocks; bits wait in an accumulator, low bits first.
    InputStream* in = nullptr;
    unsigned block_left = 0;
    uint32_t bits = 0;
    unsigned bit_count = 0;

    unsigned initial_code_width = 0;
    unsigned code_width = 0;
    unsigned clear_code = 0;
    unsigned end_code = 0;
    unsigned next_code = 0;
    unsigned code_limit = 0;
    unsigned root_mask = 0;

    uint16_t prefix[kTableSize];
    uint8_t suffix[kTableSize];
    uint16_t length[kTableSize];  // pixels in each string, at most kTableSize
    uint8_t stack[kTableSize + 1];
};

GifLzwDecoder decoder;

void lzw_init(GifLzwDecoder& d) {
    d.code_width = d.initial_code_width;
    d.clear_code = 1u << (d.code_width - 1);
    d.end_code = d.clear_code + 1;
    d.next_code = d.clear_code + 2;
    d.code_limit = 2 * d.clear_code;
}

// -1 at the end of the input, and at a terminator: the image's data may not end before its end code.
inline int take_data_byte(GifLzwDecoder& d) {
    InputStream& in = *d.in;
    if (d.block_left == 0) {
        int count = input_byte(in);
        if (count <= 0) return -1;
        d.block_left = static_cast<unsigned>(count);
    }
    --d.block_left;
    return input_byte(in);
}

// The next code, or -1 when the data run out first.
inline int read_code(GifLzwDecoder& d) {
    while (d.bit_count < d.code_width) {
        int byte = take_data_byte(d);
        if (byte < 0) return -1;
        d.bits |= static_cast<uint32_t>(byte) << d.bit_count;
        d.bit_count += 8;
    }
    int code = static_cast<int>(d.bits & ((1u << d.code_width) - 1));
    d.bits >>= d.code_width;
    d.bit_count -= d.code_width;
    return code;
}

// Skips the rest of the current sub-block and the sub-blocks after it, the terminator included.
bool skip_rest_of_data(GifLzwDecoder& d) {
    InputStream& in = *d.in;
    for (;;) {
        while (d.block_left > 0) {
            if (in.pos == in.count && !input_refill(in)) return false;
            size_t here = in.count - in.pos;
            size_t step = d.block_left < here ? d.block_left : here;
            in.pos += step;
            d.block_left -= static_cast<unsigned>(step);
        }
        int count = input_byte(in);
        if (count < 0) return false;
        if (count == 0) return true;
        d.block_left = static_cast<unsigned>(count);
    }
}

// The image's pixels in file order, gathered in a large buffer and written out in big pieces. Only complete
// rows count: a partly filled last row is cut off again at the end.
struct PixelSink {
    TempFile* temp;
    std::vector<uint8_t> buffer;  // up to kFlushSize, plus room for one whole string
    size_t used = 0;
    uint64_t pixels_left = 0;

    // Room for one string of up to n pixels at buffer[used]; false when the image has fewer pixels left.
    bool room_for(size_t n) {
        if (used >= kFlushSize) {
            temp_write(*temp, buffer.data(), used);
            used = 0;
        }
        return n <= pixels_left;
    }
    // Takes n pixels written at buffer[used]; true once the image is complete.
    bool took(size_t n) {
        used += n;
        pixels_left -= n;
        return pixels_left == 0;
    }
    void finish() {
        temp_write(*temp, buffer.data(), used);
        used = 0;
    }
};

}  // namespace

DecodeResult decode_to_temp(InputStream& in, TempFile& temp, const ImageShape& shape) {
    GifLzwDecoder& d = decoder;
    d.in = &in;
    d.block_left = 0;
    d.bits = 0;
    d.bit_count = 0;
    // Wider first codes do not fit a 12-bit table.
    if (shape.min_code_size + 1 > kMaxCodeWidth) return kDecodeFailed;
    d.initial_code_width = shape.min_code_size + 1;
    d.root_mask = (1u << shape.bits) - 1;
    lzw_init(d);
    // Codes that were never defined expand to whatever these hold; they only have to stay in bounds.
    std::memset(d.prefix, 0, sizeof d.prefix);
    std::memset(d.suffix, 0, sizeof d.suffix);

    for (unsigned c = 0; c < kTableSize; ++c) d.length[c] = 1;

    uint64_t pixels = uint64_t{shape.width} * shape.height;
    size_t buffer_size = (pixels < kFlushSize ? static_cast<size_t>(pixels) : kFlushSize) + kTableSize + 1;
    PixelSink sink{&temp, std::vector<uint8_t>(buffer_size), 0, pixels};
    bool complete = sink.pixels_left == 0;
    bool have_old = false;  // false at the start and after each clear code: the next code adds no string
    unsigned old_code = 0;
    uint8_t first_char = 0;

    while (!complete) {
        int read = read_code(d);
        if (read < 0) return kDecodeFailed;
        unsigned code = static_cast<unsigned>(read);
        if (code == d.end_code) break;
        if (code == d.clear_code) {
            lzw_init(d);
            have_old = false;
            continue;
        }
        if (!have_old) {
            first_char = static_cast<uint8_t>(code & d.root_mask);
            old_code = code;
            have_old = true;
            sink.room_for(1);
            sink.buffer[sink.used] = first_char;
            complete = sink.took(1);
            // Only a minimum code size below 2 starts with a full first width.
            if (d.next_code >= d.code_limit && d.code_width < kMaxCodeWidth) {
                ++d.code_width;
                d.code_limit *= 2;
            }
            continue;
        }
        // The string being defined right now is the previous string plus its own first pixel.
        bool pending = code >= d.next_code;
        unsigned k = pending ? old_code : code;
        unsigned n = d.length[k];  // pixels of string k
        if (sink.room_for(n + pending)) {
            // Straight into place, back to front.
            uint8_t* out = sink.buffer.data() + sink.used;
            if (pending) out[n] = first_char;
            for (unsigned i = n - 1; i > 0; --i) {
                out[i] = d.suffix[k];
                k = d.prefix[k];
            }
            first_char = static_cast<uint8_t>(k & d.root_mask);
            out[0] = first_char;
            complete = sink.took(n + pending);
        } else {
            // The last pixels of the image: expand on the stack and keep what fits.
            unsigned top = kTableSize + 1;
            if (pending) d.stack[--top] = first_char;
            while (k >= d.clear_code && top > 1) {
                d.stack[--top] = d.suffix[k];
                k = d.prefix[k];
            }
            first_char = static_cast<uint8_t>(k & d.root_mask);
            d.stack[--top] = first_char;
            size_t string_size = kTableSize + 1 - top;
            size_t take =
                sink.pixels_left < string_size ? static_cast<size_t>(sink.pixels_left) : string_size;
            std::memcpy(sink.buffer.data() + sink.used, d.stack + top, take);
            complete = sink.took(take);
        }

        if (d.next_code < kTableSize) {
            d.prefix[d.next_code] = static_cast<uint16_t>(old_code);
            d.suffix[d.next_code] = first_char;
            unsigned longer = d.length[old_code] + 1u;
            d.length[d.next_code] = static_cast<uint16_t>(longer < kTableSize ? longer : kTableSize);
            ++d.next_code;
        }
        // The width grows once the string 2^width - 1 exists; at 12 bits the table just stops growing.
        if (d.next_code >= d.code_limit && d.code_width < kMaxCodeWidth) {
            ++d.code_width;
            d.code_limit *= 2;
        }
        old_code = code;
    }
    sink.finish();
    // A partly filled last row is not kept.
    if (shape.width > 0) {
        uint64_t written = uint64_t{shape.width} * shape.height - sink.pixels_left;
        if (!temp_flush(temp) || !temp_truncate(temp, written - written % shape.width))
            return kDecodeTempFailed;
    }
    if (!skip_rest_of_data(d)) return kDecodeFailed;
    if (!temp_flush(temp)) return kDecodeTempFailed;
    return kDecodeDone;
}

}  // namespace deweave
