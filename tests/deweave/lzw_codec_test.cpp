#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "deweave/byte_streams.h"
#include "deweave/lzw_decoder.h"
#include "deweave/lzw_encoder.h"
#include "deweave/temp_file.h"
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

// The encoder as a plain map from (string code, pixel) to code, packing and blocking done the simple way.
Bytes reference_encode(const std::vector<uint8_t>& pixels, unsigned bits) {
    unsigned min_code_size = bits < 2 ? 2 : bits;
    unsigned clear = 1u << min_code_size;
    std::vector<bool> stream;
    unsigned width = min_code_size + 1;
    unsigned next = clear + 2;
    std::map<std::pair<int, int>, int> table;
    auto put = [&](unsigned code) {
        for (unsigned i = 0; i < width; ++i) stream.push_back((code >> i) & 1);
    };
    put(clear);
    int current = -1;
    for (uint8_t p : pixels) {
        if (current < 0) {
            current = p;
            continue;
        }
        auto found = table.find({current, p});
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        put(static_cast<unsigned>(current));
        unsigned made = next;
        if (made < 4096) table[{current, p}] = static_cast<int>(next++);
        if (made == (1u << width)) {
            if (width < 12) {
                ++width;
            } else {
                put(clear);
                table.clear();
                width = min_code_size + 1;
                next = clear + 2;
            }
        }
        current = p;
    }
    if (current >= 0) put(static_cast<unsigned>(current));
    put(clear + 1);
    Bytes data((stream.size() + 7) / 8);
    for (size_t i = 0; i < stream.size(); ++i) data[i / 8] |= static_cast<uint8_t>(stream[i] << (i % 8));
    Bytes out{static_cast<uint8_t>(min_code_size)};
    for (size_t at = 0; at < data.size(); at += 255) {
        size_t n = std::min<size_t>(255, data.size() - at);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), data.begin() + long(at), data.begin() + long(at + n));
    }
    out.push_back(0);
    return out;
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

// Data sub-blocks for codes whose widths follow the decoder's growth rule.
Bytes pack_codes(unsigned min_code_size, const std::vector<unsigned>& codes, bool terminate = true) {
    unsigned clear = 1u << min_code_size;
    unsigned width = min_code_size + 1;
    unsigned next = clear + 2;
    bool first = true;
    std::vector<bool> bits;
    for (unsigned code : codes) {
        for (unsigned i = 0; i < width; ++i) bits.push_back((code >> i) & 1);
        if (code == clear) {
            width = min_code_size + 1;
            next = clear + 2;
            first = true;
        } else if (first) {
            first = false;
        } else {
            if (next < 4096) ++next;
            if (next >= (1u << width) && width < 12) ++width;
        }
    }
    Bytes data((bits.size() + 7) / 8);
    for (size_t i = 0; i < bits.size(); ++i) data[i / 8] |= static_cast<uint8_t>(bits[i] << (i % 8));
    Bytes out;
    for (size_t at = 0; at < data.size(); at += 255) {
        size_t n = std::min<size_t>(255, data.size() - at);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), data.begin() + long(at), data.begin() + long(at + n));
    }
    if (terminate) out.push_back(0);
    return out;
}

struct DecodeCase {
    const char* what;
    unsigned min_code_size;
    unsigned bits;
    uint16_t width, height;
    Bytes data;  // sub-blocks, then 0x3B as a marker of what follows the image
    deweave::DecodeResult result;
    Bytes rows;  // the temporary file's contents when decoding succeeds
};

Bytes with_marker(Bytes data) {
    data.push_back(0x3B);
    return data;
}

TEST(LzwDecoder, Cases) {
    // clang-format off
    const DecodeCase cases[] = {
        {"a code equal to next_code repeats the previous string and its first pixel", 8, 8, 3, 1,
         with_marker(pack_codes(8, {256, 0, 258, 257})), deweave::kDecodeDone, {0, 0, 0}},
        {"a string runs on from one row into the next", 2, 2, 2, 2,
         with_marker(pack_codes(2, {4, 1, 2, 6, 5})), deweave::kDecodeDone, {1, 2, 1, 2}},
        {"an end code in the middle of a row drops that row", 2, 2, 3, 2,
         with_marker(pack_codes(2, {4, 1, 2, 3, 0, 5})), deweave::kDecodeDone, {1, 2, 3}},
        {"pixels beyond the image are skipped with the rest of the data", 2, 2, 1, 1,
         with_marker(pack_codes(2, {4, 1, 1, 1, 1, 5})), deweave::kDecodeDone, {1}},
        {"no end code after the last row", 2, 2, 2, 1, with_marker(pack_codes(2, {4, 3, 2})),
         deweave::kDecodeDone, {3, 2}},
        {"a stream without a first clear code", 2, 2, 2, 1, with_marker(pack_codes(2, {1, 2, 5})),
         deweave::kDecodeDone, {1, 2}},
        {"table codes below the colour table's pixel values stay table codes", 2, 8, 2, 2,
         with_marker(pack_codes(2, {4, 1, 2, 6, 5})), deweave::kDecodeDone, {1, 2, 1, 2}},
        {"pixels are limited to the colour table's bits", 2, 1, 2, 1,
         with_marker(pack_codes(2, {4, 3, 2, 5})), deweave::kDecodeDone, {1, 0}},
        {"a terminator before the end code", 2, 2, 4, 4, with_marker(pack_codes(2, {4, 1, 2})),
         deweave::kDecodeFailed, {}},
        {"the file ends inside the data", 2, 2, 4, 4, pack_codes(2, {4, 1, 2, 3, 0, 1, 2}, false),
         deweave::kDecodeFailed, {}},
        {"the file ends after the end code, before the terminator", 2, 2, 1, 1,
         pack_codes(2, {4, 1, 5}, false), deweave::kDecodeFailed, {}},
        {"a minimum code size wider than the table", 12, 8, 2, 2, with_marker(pack_codes(11, {2048, 1})),
         deweave::kDecodeFailed, {}},
        {"an empty image needs no codes", 8, 8, 0, 5, with_marker(pack_codes(8, {256, 257})),
         deweave::kDecodeDone, {}},
    };
    // clang-format on
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto in = std::make_unique<deweave::InputStream>();
        int fd = memory_file(c.data);
        deweave::input_attach(*in, fd);
        deweave::TempFile temp;
        ASSERT_TRUE(deweave::temp_create(temp, ""));
        deweave::ImageShape shape;
        shape.width = c.width;
        shape.height = c.height;
        shape.bits = c.bits;
        shape.min_code_size = c.min_code_size;
        deweave::DecodeResult result = deweave::decode_to_temp(*in, temp, shape);
        EXPECT_EQ(result, c.result);
        if (result == deweave::kDecodeDone) {
            EXPECT_EQ(read_all(temp.fd), c.rows);
            EXPECT_EQ(deweave::input_byte(*in), 0x3B) << "the image's data were not skipped exactly";
        }
        deweave::temp_close(temp);
        close(fd);
    }
}

TEST(LzwDecoder, DamagedCodesStayInBounds) {
    // Every code value in every position: undefined codes, codes far beyond next_code, clear and end
    // codes in odd places. Only the bounds are at stake here.
    for (unsigned first = 0; first < 64; ++first) {
        std::vector<unsigned> codes = {first};
        for (unsigned i = 0; i < 300; ++i) codes.push_back((first * 7 + i * 13) % 32);
        auto in = std::make_unique<deweave::InputStream>();
        int fd = memory_file(with_marker(pack_codes(4, codes)));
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
