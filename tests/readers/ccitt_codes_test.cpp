// The T.4 code tables: every code word decodes to its own run through the decision trees,
// and rows coded with the tables are bit for bit what libtiff's modified-Huffman encoder
// writes for the same rows (an independent copy of the recommendation's tables).
#include "readers/ccitt_codes.h"

#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Walks the tree bit by bit over the code word.
uint16_t walk(const CcittTree& tree, const CcittCode& c) {
    uint16_t at = 0;
    for (int i = c.length - 1; i >= 0 && at < ccitt_leaf; --i) at = tree.nodes[at].child[(c.bits >> i) & 1];
    return at >= ccitt_leaf ? uint16_t(at - ccitt_leaf) : 0xFFFF;
}

TEST(CcittCodes, EveryCodeWordDecodesToItsRun) {
    for (int black = 0; black <= 1; ++black) {
        const CcittTree& tree = ccitt_tree(black);
        const CcittCode* terminating = black ? ccitt_black_terminating : ccitt_white_terminating;
        const CcittCode* makeup = black ? ccitt_black_makeup : ccitt_white_makeup;
        for (int i = 0; i < 64; ++i) {
            EXPECT_EQ(terminating[i].run, i);
            EXPECT_EQ(walk(tree, terminating[i]), i) << "black " << black << " run " << i;
        }
        for (int i = 0; i < 27; ++i) {
            EXPECT_EQ(makeup[i].run, 64 * (i + 1));
            EXPECT_EQ(walk(tree, makeup[i]), 64 * (i + 1)) << "black " << black;
        }
        for (int i = 0; i < 13; ++i) {
            EXPECT_EQ(ccitt_extended_makeup[i].run, 1792 + 64 * i);
            EXPECT_EQ(walk(tree, ccitt_extended_makeup[i]), 1792 + 64 * i) << "black " << black;
        }
        EXPECT_EQ(walk(tree, ccitt_eol), ccitt_value::eol);
        // The additions: 8 to 10 zeros and a one are runs of 0; twelve zeros are fill.
        EXPECT_EQ(walk(tree, {0b000000001, 9, 0}), 0);
        EXPECT_EQ(walk(tree, {0b0000000001, 10, 0}), 0);
        EXPECT_EQ(walk(tree, {0b00000000001, 11, 0}), 0);
        EXPECT_EQ(walk(tree, {0, 12, 0}), ccitt_value::fill);
        // The look-up of the first bits agrees with the tree.
        for (int bits = 0; bits < 1 << ccitt_lookup_bits; ++bits) {
            uint16_t at = 0;
            uint8_t used = 0;
            while (used < ccitt_lookup_bits && at < ccitt_leaf)
                at = tree.nodes[at].child[(bits >> (ccitt_lookup_bits - 1 - used++)) & 1];
            EXPECT_EQ(tree.first_bits[bits].target, at);
            EXPECT_EQ(tree.first_bits[bits].used, used);
        }
    }
}

// Appends code words to a bit string, most significant bit first.
struct BitWriter {
    std::vector<uint8_t> bytes;
    int used = 8;
    void put(const CcittCode& c) {
        for (int i = c.length - 1; i >= 0; --i) {
            if (used == 8) {
                bytes.push_back(0);
                used = 0;
            }
            if ((c.bits >> i) & 1) bytes.back() |= uint8_t(0x80 >> used);
            ++used;
        }
    }
    void align() { used = 8; }
    // A run the way T.4 codes it: 2560s while more than 2623 are left, one make-up code,
    // one terminating code.
    void run(int length, bool black) {
        const CcittCode* terminating = black ? ccitt_black_terminating : ccitt_white_terminating;
        const CcittCode* makeup = black ? ccitt_black_makeup : ccitt_white_makeup;
        while (length >= 2624) {
            put(ccitt_extended_makeup[12]);
            length -= 2560;
        }
        if (length >= 64) {
            int k = length / 64;
            put(k <= 27 ? makeup[k - 1] : ccitt_extended_makeup[k - 28]);
            length -= 64 * k;
        }
        put(terminating[length]);
    }
};

TEST(CcittCodes, RowsCodedWithTheTablesAreWhatLibtiffWrites) {
    // Rows of 5300 pixels: every white run and every black run from 0 to 2700 once, in the
    // middle of a row; modified Huffman as libtiff writes it (each row byte-aligned).
    const int width = 5300;
    std::vector<std::vector<int>> rows;  // runs, white first
    for (int r = 0; r <= 2700; ++r) {
        rows.push_back({r, 7, width - r - 7});
        if (r > 0) rows.push_back({5, r, width - r - 5});  // (a black 0 there would join the whites)
    }
    rows.push_back({0, width});
    rows.push_back({width});
    char name[64];
    std::snprintf(name, sizeof name, "/tmp/ccitt-codes-%d.tif", int(getpid()));
    TIFFSetWarningHandler(nullptr);
    TIFF* t = TIFFOpen(name, "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(rows.size()));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(1));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISWHITE));
    TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_CCITTRLE));
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(rows.size()));
    BitWriter ours;
    std::vector<uint8_t> line(size_t(width + 7) / 8);
    for (size_t y = 0; y < rows.size(); ++y) {
        std::fill(line.begin(), line.end(), 0);
        int x = 0;
        bool black = false;
        for (int run : rows[y]) {
            for (int k = 0; k < run; ++k, ++x)
                if (black) line[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
            ours.run(run, black);
            black = !black;
        }
        ours.align();
        ASSERT_GE(TIFFWriteScanline(t, line.data(), uint32_t(y), 0), 0);
    }
    TIFFClose(t);
    t = TIFFOpen(name, "r");
    ASSERT_NE(t, nullptr);
    std::vector<uint8_t> theirs(size_t(TIFFRawStripSize(t, 0)));
    ASSERT_GT(TIFFReadRawStrip(t, 0, theirs.data(), tsize_t(theirs.size())), 0);
    TIFFClose(t);
    std::remove(name);
    ASSERT_EQ(ours.bytes.size(), theirs.size());
    size_t first_difference = 0;
    while (first_difference < theirs.size() && ours.bytes[first_difference] == theirs[first_difference])
        ++first_difference;
    EXPECT_EQ(first_difference, theirs.size()) << "first different byte " << first_difference;
}

}  // namespace
