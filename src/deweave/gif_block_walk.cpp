/*
 * Copies a GIF from the input to the output stream block by block. convert_gif reads the
 * signature, screen descriptor and global colour table, then loops over extensions, images and the
 * trailer. convert_image copies each image descriptor; an image that is not interlaced, or any
 * image under -n, has its data copied sub-block by sub-block, while an interlaced one is decoded
 * into a temporary file and encoded again. ImageFailure values plus 10 give ConvertResult values,
 * so the two must stay in step.
 */
#include "deweave/gif_block_walk.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "deweave/lzw_decoder.h"
#include "deweave/lzw_encoder.h"
#include "deweave/temp_file.h"

namespace deweave {

namespace {

enum ImageFailure { kImageDone = 0, kImageCut = 1, kImageCutColours = 2, kImageTemp = 3 };

// Copies bytes already read, as one block, then from the input buffer directly.
int copy_span(Conversion& job, size_t n) {
    InputStream& in = *job.in;
    int last = 0;
    while (n > 0) {
        // Refills only when the buffer is used up; on -1, what was copied so far stays in the
        // output.
        if (in.pos == in.count && !input_refill(in)) return -1;
        size_t here = in.count - in.pos;
        size_t part = n < here ? n : here;
        output_bytes(*job.out, in.buffer + in.pos, part);
        in.pos += part;
        n -= part;
        last = in.buffer[in.pos - 1];
    }
    // 0 when n is 0, since no byte was copied.
    return last;
}

uint16_t little_endian_word(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

// One image, after its ',' separator has been copied.
ImageFailure convert_image(Conversion& job) {
    // The eight bytes after ',' are left, top, width and height, each little-endian, so width sits
    // at offset 4.
    uint8_t descriptor[8];
    for (uint8_t& byte : descriptor) {
        int b = input_byte(*job.in);
        if (b < 0) return kImageCut;
        byte = static_cast<uint8_t>(b);
        output_byte(*job.out, byte);
    }
    ImageShape shape;
    shape.width = little_endian_word(descriptor + 4);
    shape.height = little_endian_word(descriptor + 6);

    int packed = input_byte(*job.in);
    if (packed < 0) return kImageCut;
    bool interlaced = (packed & 0x40) != 0;
    // With conversion on, bit 0x40 is cleared in the copy whether or not it was set, and the data
    // below then come out in row order.
    output_byte(*job.out, static_cast<uint8_t>(job.convert_interlaced ? packed & ~0x40 : packed));

    shape.bits = job.screen_bits;
    if (packed & 0x80) {
        shape.bits = (packed & 7) + 1;
        // A local table holds 3 << bits bytes: packed & 7 of 7 gives 8 bits and 768 bytes.
        if (copy_span(job, 3u << shape.bits) < 0) return kImageCutColours;
    }
    int code_size = input_byte(*job.in);
    if (code_size < 0) return kImageCut;
    shape.min_code_size = static_cast<unsigned>(code_size);

    if (!interlaced || !job.convert_interlaced) {
        // The code size byte is copied only here; on the encoding path lzw_encode_start writes its
        // own.
        output_byte(*job.out, static_cast<uint8_t>(code_size));
        return copy_sub_blocks(job) < 0 ? kImageCut : kImageDone;
    }

    std::printf("\nInterlaced Image: Width= %d Height= %d\n", shape.width, shape.height);
    TempFile temp;
    if (!temp_create(temp, job.output_folder)) {
        std::fputs("Error: Unable to open temp file\n", stderr);
        return kImageTemp;
    }
    DecodeResult decoded = decode_to_temp(*job.in, temp, shape);
    if (decoded != kDecodeDone) {
        temp_close(temp);
        if (decoded == kDecodeFailed) return kImageCut;
        std::fputs("Error: Unable to write temp file\n", stderr);
        return kImageTemp;
    }
    encode_from_temp(*job.out, temp, shape.width, shape.height, shape.bits);
    temp_close(temp);
    return kImageDone;
}

}  // namespace

int copy_input_bytes(Conversion& job, size_t n) { return copy_span(job, n); }

int copy_sub_blocks(Conversion& job) {
    for (;;) {
        int count = input_byte(*job.in);
        if (count < 0) return -1;
        output_byte(*job.out, static_cast<uint8_t>(count));
        if (count == 0) return 0;
        if (copy_span(job, static_cast<size_t>(count)) < 0) return -1;
    }
}

ConvertResult convert_gif(Conversion& job) {
    uint8_t signature[6];
    size_t got = 0;
    for (; got < sizeof signature; ++got) {
        int b = input_byte(*job.in);
        if (b < 0) break;
        signature[got] = static_cast<uint8_t>(b);
    }
    // The bytes read are copied even when they are fewer than six or not a GIF signature.
    output_bytes(*job.out, signature, got);
    if (got < sizeof signature ||
        (std::memcmp(signature, "GIF89a", 6) != 0 && std::memcmp(signature, "GIF87a", 6) != 0)) {
        // "in not" is the program's own wording.
        std::fputs("Input file in not a valid GIF file\n", stderr);
        return kConvertNotGif;
    }

    uint8_t screen[7];
    for (uint8_t& byte : screen) {
        int b = input_byte(*job.in);
        if (b < 0) return kConvertCutShort;
        byte = static_cast<uint8_t>(b);
        output_byte(*job.out, byte);
    }
    // Taken from the low three bits whether or not a global colour table follows.
    job.screen_bits = (screen[4] & 7) + 1;
    if ((screen[4] & 0x80) && copy_span(job, 3u << job.screen_bits) < 0) return kConvertCutShort;

    for (;;) {
        int block = input_byte(*job.in);
        if (block < 0) return kConvertCutShort;
        output_byte(*job.out, static_cast<uint8_t>(block));
        // 0x3B is the trailer and the only successful end; 0x21 starts an extension, whose label
        // byte is copied before its sub-blocks; 0x2C starts an image.
        if (block == 0x3B) return kConvertDone;
        if (block == 0x21) {
            if (copy_span(job, 1) < 0 || copy_sub_blocks(job) < 0) return kConvertBadImage;
        } else if (block == 0x2C) {
            ImageFailure failure = convert_image(job);
            // kImageCut 1 becomes 11, kImageCutColours 2 becomes 12 and kImageTemp 3 becomes 13.
            if (failure != kImageDone) return static_cast<ConvertResult>(10 + failure);
        }
        // Any other byte is copied and the walk goes on.
    }
}

}  // namespace deweave
