// Rows of the two-level picture become each printer's bands: the bytes read back by a printer
// command decoder give the picture again, and the byte-exact rules hold.
#include <string>

#include "print_job_fixture.h"
#include "printer_decoder.h"

namespace {

using BandOutputTest = PrintJobTest;

std::string hex(const Bytes& bytes, size_t from, size_t count) {
    std::string out;
    char two[4];
    for (size_t i = from; i < from + count && i < bytes.size(); ++i) {
        std::snprintf(two, sizeof two, i == from ? "%02X" : " %02X", bytes[i]);
        out += two;
    }
    return out;
}

size_t find(const Bytes& haystack, const Bytes& needle, size_t from = 0) {
    for (size_t i = from; i + needle.size() <= haystack.size(); ++i)
        if (std::equal(needle.begin(), needle.end(), haystack.begin() + long(i))) return i;
    return std::string::npos;
}

TEST_F(BandOutputTest, EveryPrinterLanguageDecodesToThePicture) {
    struct Case {
        uint16_t printer;
        uint32_t bands;      // graphics commands (dot-matrix) or raster rows (PCL) for 50 rows
        uint16_t band_rows;  // rows the last band is completed to
    } cases[] = {
        {1, 7, 56},  {2, 7, 56},  {3, 7, 56},  {4, 9, 72},  {8, 7, 56},   {9, 3, 72},   {10, 3, 72},
        {11, 8, 56}, {5, 50, 50}, {6, 50, 50}, {7, 50, 50}, {12, 50, 50}, {13, 50, 50},
    };
    const uint16_t width = 61, height = 50;  // neither a multiple of 8, 7 nor 24
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        sent.clear();
        const Picture picture = random_picture(width, height, c.printer);
        begin(c.printer, width, 100, 300);
        print_picture(picture);
        const DotPage page = decode_printer_stream(c.printer, sent);
        EXPECT_EQ(page.problems, "");
        EXPECT_TRUE(page.page_ejected);
        EXPECT_EQ(page.bands, c.bands);
        ASSERT_LE(page.dots.size(), c.band_rows);
        for (uint16_t y = 0; y < c.band_rows; ++y) {
            Bytes dots = y < page.dots.size() ? page.dots[y] : Bytes();
            dots.resize(width + 16, 0);
            for (uint16_t x = 0; x < width + 16; ++x) {
                const uint8_t expected = y < height && x < width && picture[y][x] == 0 ? 1 : 0;
                ASSERT_EQ(dots[x], expected) << "row " << y << " column " << x;
            }
        }
        if (c.printer == 5 || c.printer == 12) {  // PCL cursor in 300-dpi units
            EXPECT_EQ(page.cursor_y, 100);
            EXPECT_EQ(page.cursor_x, 300);
        }
    }
}

TEST_F(BandOutputTest, RasterRowsDropTheirTrailingBlankBytes) {
    begin(5, 80);
    Bytes row(80, 1);
    row[3] = row[10] = 0;  // last black pixel 10: two bytes
    sent.clear();
    print_row(row.data());
    EXPECT_EQ(hex(sent, 0, sent.size()), "1B 2A 62 30 30 32 57 10 20");
    sent.clear();
    print_row(Bytes(80, 1).data());  // a white row still sends one byte
    EXPECT_EQ(hex(sent, 0, sent.size()), "1B 2A 62 30 30 31 57 00");
    // Only the low bit of a pixel counts on the raster path; the full count is back afterwards.
    sent.clear();
    print_row(Bytes(80, 0xFE).data());
    EXPECT_EQ(sent.size(), 7u + 10u);
    EXPECT_EQ(
        hex(Bytes(printer_table[4].band_head_seq.bytes, printer_table[4].band_head_seq.bytes + 7), 0, 7),
        "1B 2A 62 30 31 30 57");
}

TEST_F(BandOutputTest, BandHeadsCarryTheColumnCounts) {
    struct Case {
        uint16_t printer;
        Bytes head;
        uint32_t band_bytes;  // bytes between head and band end
    } cases[] = {
        {1, {0x1B, 0x5A, 0xE0, 0x01}, 480},
        {10, {0x1B, 0x5B, 0x67, 0xA1, 0x05, 0x0C}, 3 * 480},
        {9, {0x1B, 0x2A, 0x28, 0xE0, 0x01}, 3 * 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        begin(c.printer, 480);
        sent.clear();
        for (int y = 0; y < 24; ++y) print_row(Bytes(480, 0).data());
        const Bytes band_end = {0x1B, 0x33, 0x18, 0x0A, 0x0D};
        const size_t head = find(sent, c.head);
        ASSERT_NE(head, std::string::npos);
        EXPECT_EQ(find(sent, band_end, head), head + c.head.size() + c.band_bytes);
    }
}

TEST_F(BandOutputTest, OkidataDoublesEtxAndMarksEveryByte) {
    begin(11, 4);
    // Column 0: rows 0 and 1 black (0000011); column 1 all black; columns 2, 3 white.
    for (int y = 0; y < 7; ++y) print_row(Bytes{uint8_t(y < 2 ? 0 : 1), 0, 1, 1}.data());
    EXPECT_EQ(hex(sent, 0, sent.size()), "03 83 83 FF 80 80 03 0E");
}

TEST_F(BandOutputTest, ThreePassBandFeedsATwentyFourthOfAnInchInAll) {
    begin(4, 3);
    sent.clear();
    for (int y = 0; y < 24; ++y)
        print_row(Bytes{uint8_t(y % 3 == 0 ? 0 : 1), uint8_t(y == 23 ? 0 : 1), 1}.data());
    std::string expected;
    const std::string feed = " 1B 33 01 0A 0D";
    expected += "1B 5A 03 00 FF 00 00" + feed;   // rows 0, 3 ... 21
    expected += " 1B 5A 03 00 00 00 00" + feed;  // rows 1, 4 ... 22
    expected += " 1B 5A 03 00 00 01 00" + feed;  // rows 2, 5 ... 23
    for (int i = 0; i < 21; ++i) expected += feed;
    EXPECT_EQ(hex(sent, 0, sent.size()), expected);
}

TEST_F(BandOutputTest, EscStopsTheOutputAtOnce) {
    begin(1, 200);
    for (int y = 0; y < 8; ++y) ASSERT_EQ(print_row(Bytes(200, 0).data()), 0);
    const size_t one_band = sent.size();
    ASSERT_TRUE(pc::keyboard_push(0x011B));  // Esc, seen within eight bytes of the next band
    uint16_t abort = 0;
    for (int y = 0; y < 16; ++y) abort = print_row(Bytes(200, 0).data());
    EXPECT_EQ(abort, 1);
    EXPECT_LE(sent.size() - one_band, 4u + 8u);
    const size_t at_abort = sent.size();
    finish_last_band();
    print_row(Bytes(200, 0).data());
    EXPECT_EQ(sent.size(), at_abort);
}

TEST_F(BandOutputTest, RowsWithoutAJobAreRefused) {
    reset_band_state();
    EXPECT_EQ(print_row(Bytes(8, 0).data()), 1);
    finish_last_band();
    EXPECT_TRUE(sent.empty());
}

}  // namespace
