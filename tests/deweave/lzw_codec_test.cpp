#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "deweave/byte_streams.h"
#include "deweave/lzw_decoder.h"
#include "deweave/lzw_encoder.h"
#include "deweave/temp_file.h"
#include "common/lzw_cases.h"
#include "common/lzw_streams.h"
#include "deweave_test_support.h"

namespace {

using deweave_test::Bytes;

Bytes read_all(int fd) {
    Bytes bytes;
    lseek(fd, 0, SEEK_SET);
    uint8_t chunk[4096];
    ssize_t n;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    return bytes;
}

int memory_file(const Bytes& bytes) {
    int fd = memfd_create("deweave-test", 0);
    if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) < 0) return -1;
    lseek(fd, 0, SEEK_SET);
    return fd;
}

Bytes encode(const std::vector<uint8_t>& pixels, unsigned bits) {
    auto out = std::make_unique<deweave::OutputStream>();
    int fd = memory_file({});
    deweave::output_attach(*out, fd);
    deweave::lzw_encode_start(*out, bits);
    deweave::lzw_encode_pixels(pixels.data(), pixels.size());
    deweave::lzw_encode_finish();
    deweave::output_flush(*out);
    Bytes bytes = read_all(fd);
    close(fd);
    return bytes;
}

// The tests' plain encoder, with the utility's choice of minimum code size.
Bytes reference_encode(const std::vector<uint8_t>& pixels, unsigned bits) {
    return lzw_image_data(bits < 2 ? 2 : int(bits), pixels);
}

TEST(LzwEncoder, MatchesThePlainAlgorithmByteForByte) {
    struct Case {
        unsigned bits;
        size_t count;
        int runs;
    };
    // Random 8-bit pixels fill the table (and clear it) many times; runs give long strings.
    const Case cases[] = {{1, 5000, 1}, {1, 20000, 7},  {2, 3000, 1},   {4, 40000, 3}, {8, 1, 1},
                          {8, 2, 1},    {8, 200000, 1}, {8, 100000, 5}, {3, 0, 1}};
    for (const Case& c : cases) {
        std::vector<uint8_t> pixels = deweave_test::test_pixels(c.count, static_cast<int>(c.bits), 7, c.runs);
        EXPECT_EQ(encode(pixels, c.bits), reference_encode(pixels, c.bits))
            << "bits " << c.bits << " count " << c.count << " runs " << c.runs;
    }
}

TEST(LzwEncoder, TwoColourImageStartsWithThreeBitCodes) {
    Bytes bytes = encode({1, 0, 1, 1}, 1);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 2);             // minimum code size 2
    EXPECT_EQ(bytes[2] & 7, 4);         // clear code 4 in the first three bits
    EXPECT_EQ((bytes[2] >> 3) & 7, 1);  // then pixel 1
}

// Data sub-blocks for codes at the decoder's widths.
Bytes blocks(int min_code_size, const std::vector<int>& codes, bool terminate = true) {
    return data_sub_blocks(pack_codes(min_code_size, codes), terminate);
}

Bytes with_marker(Bytes data) {
    data.push_back(0x3B);
    return data;
}

// Decodes one image's data (followed by anything) into the temporary file.
deweave::DecodeResult decode(const Bytes& data, unsigned min_code_size, unsigned bits, uint16_t width,
                             uint16_t height, Bytes& rows, int& after) {
    auto in = std::make_unique<deweave::InputStream>();
    int fd = memory_file(data);
    deweave::input_attach(*in, fd);
    deweave::TempFile temp;
    EXPECT_TRUE(deweave::temp_create(temp, ""));
    deweave::ImageShape shape;
    shape.width = width;
    shape.height = height;
    shape.bits = bits;
    shape.min_code_size = min_code_size;
    deweave::DecodeResult result = deweave::decode_to_temp(*in, temp, shape);
    rows = read_all(temp.fd);
    after = deweave::input_byte(*in);
    deweave::temp_close(temp);
    close(fd);
    return result;
}

// The streams the viewer's GIF reader decodes too (tests/readers), with giflib's decode of
// the sound ones as a third opinion.
TEST(LzwDecoder, SharedStreams) {
    deweave_test::ScratchDir dir;
    for (const LzwCase& c : lzw_cases()) {
        SCOPED_TRACE(c.what);
        Bytes data = with_marker(blocks(c.min_code_size, c.codes));
        Bytes rows;
        int after = -1;
        ASSERT_EQ(decode(data, unsigned(c.min_code_size), unsigned(c.bits), uint16_t(c.width), uint16_t(c.height),
                         rows, after),
                  deweave::kDecodeDone);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(after, 0x3B) << "the image's data were not skipped exactly";
        if (!c.sound) continue;
        // The same data as a whole file, a global table of 2^bits colours.
        Bytes file = {'G', 'I', 'F', '8', '9', 'a', uint8_t(c.width), uint8_t(c.width >> 8), uint8_t(c.height),
                      uint8_t(c.height >> 8), uint8_t(0x80 | (c.bits - 1)), 0, 0};
        file.resize(file.size() + 3 * (size_t(1) << c.bits), 0x55);
        const uint8_t descriptor[] = {0x2C, 0, 0, 0, 0, uint8_t(c.width), uint8_t(c.width >> 8), uint8_t(c.height),
                                      uint8_t(c.height >> 8), 0, uint8_t(c.min_code_size)};
        file.insert(file.end(), std::begin(descriptor), std::end(descriptor));
        file.insert(file.end(), data.begin(), data.end());
        deweave_test::write_file(dir / "CASE.GIF", file);
        std::vector<deweave_test::DecodedImage> images;
        ASSERT_TRUE(deweave_test::giflib_decode(dir / "CASE.GIF", images));
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].pixels, c.rows) << "giflib decodes the stream otherwise";
    }
}

// How the utility ends an image whose data end early.
TEST(LzwDecoder, Endings) {
    struct Case {
        const char* what;
        unsigned min_code_size;
        uint16_t width, height;
        Bytes data;  // sub-blocks, then 0x3B as a marker of what follows the image
        deweave::DecodeResult result;
        Bytes rows;  // the temporary file's contents when decoding succeeds
    };
    // clang-format off
    const Case cases[] = {
        {"a terminator before the end code", 2, 4, 4, with_marker(blocks(2, {4, 1, 2})), deweave::kDecodeFailed, {}},
        {"the file ends inside the data", 2, 4, 4, blocks(2, {4, 1, 2, 3, 0, 1, 2}, false),
         deweave::kDecodeFailed, {}},
        {"the file ends after the end code, before the terminator", 2, 1, 1, blocks(2, {4, 1, 5}, false),
         deweave::kDecodeFailed, {}},
        {"a minimum code size wider than the table", 12, 2, 2, with_marker(blocks(11, {2048, 1})),
         deweave::kDecodeFailed, {}},
        {"an empty image needs no codes", 8, 0, 5, with_marker(blocks(8, {256, 257})), deweave::kDecodeDone, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes rows;
        int after = -1;
        deweave::DecodeResult result = decode(c.data, c.min_code_size, 8, c.width, c.height, rows, after);
        EXPECT_EQ(result, c.result);
        if (result == deweave::kDecodeDone) {
            EXPECT_EQ(rows, c.rows);
            EXPECT_EQ(after, 0x3B) << "the image's data were not skipped exactly";
        }
    }
}

TEST(LzwDecoder, DamagedCodesStayInBounds) {
    // Every code value in every position: undefined codes, codes far beyond next_code, clear and end
    // codes in odd places. Only the bounds are at stake here.
    for (unsigned first = 0; first < 64; ++first) {
        std::vector<int> codes = {int(first)};
        for (unsigned i = 0; i < 300; ++i) codes.push_back(int((first * 7 + i * 13) % 32));
        auto in = std::make_unique<deweave::InputStream>();
        int fd = memory_file(with_marker(blocks(4, codes)));
        deweave::input_attach(*in, fd);
        deweave::TempFile temp;
        ASSERT_TRUE(deweave::temp_create(temp, ""));
        deweave::ImageShape shape;
        shape.width = 7;
        shape.height = 9;
        shape.bits = 3;
        shape.min_code_size = 4;
        if (deweave::decode_to_temp(*in, temp, shape) == deweave::kDecodeDone) {
            for (uint8_t p : read_all(temp.fd)) ASSERT_LT(p, 8);
        }
        deweave::temp_close(temp);
        close(fd);
    }
}

}  // namespace
