// PCX files made by the tests byte by byte, drawn by the reader through the row pipeline
// into the 256-colour screen and checked pixel by pixel against the pictures they were
// made from, and against netpbm's decode of the same files.
#include <cstring>

#include "pcx_screen.h"
#include "readers/error_codes.h"

namespace {

// Adds header reading to the shared PCX screen fixture. name_ keeps the name of the last file
// written, so later calls can open or draw it again.
class PcxReaderTest : public PcxScreenTest {
  protected:
    // Writes the file and reads its header; the file stays open.
    uint16_t read_header(const std::vector<uint8_t>& bytes, uint8_t show_info = 0) {
        // The file stays open for later seek_input and pcx_decode_row calls, so each caller must
        // call close_input(). A nonzero failed means the header was refused.
        name_ = make_file("T.PCX", bytes);
        open_input(name_.c_str(), at_eof, io_error, last_byte);
        uint16_t failed = 0;
        pcx_read_header(show_info, failed);
        return failed;
    }

    // Header entries that are all different, so that a tool's colours name the index.
    static void distinct_header_entries(PcxLayout& l) {
        // Red is 16i+7, green 10+13i and blue 250-9i, so entry 2 is (39, 36, 232). The reds all
        // differ, so an RGB value read back from a tool names exactly one index.
        for (int i = 0; i < 16; ++i) {
            l.header_palette[3 * i] = uint8_t(16 * i + 7);
            l.header_palette[3 * i + 1] = uint8_t(10 + 13 * i);
            l.header_palette[3 * i + 2] = uint8_t(250 - 9 * i);
        }
    }

    std::string name_;
};

// The same formula as the GIF tests' test_palette, laid out as the 768 bytes that follow the 0x0C
// marker. Entry 0 is (11, 255, 3) and entry 1 is (48, 254, 104).
std::vector<uint8_t> test_tail_palette() {
    std::vector<uint8_t> p(768);
    for (int i = 0; i < 256; ++i) {
        p[size_t(3 * i)] = uint8_t(i * 37 + 11);
        p[size_t(3 * i + 1)] = uint8_t(255 - i);
        p[size_t(3 * i + 2)] = uint8_t(i * 101 + 3);
    }
    return p;
}

// Index pictures with runs and changes in every row.
std::vector<uint8_t> test_pixels(int width, int height, int colours) {
    // The value is (x / 3 + 5y + (x * y) % 7) % colours, which gives runs of three and changes
    // between rows. For x = 4, y = 1 and 16 colours: (1 + 5 + 4) % 16 = 10.
    std::vector<uint8_t> p(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p[size_t(y * width + x)] = uint8_t((x / 3 + y * 5 + (x * y) % 7) % colours);
    return p;
}

TEST_F(PcxReaderTest, GeneratedLayoutsLookAsMadeAndAsNetpbmReadsThem) {
    struct Case {
        const char* what;
        uint8_t version, bits, planes;
        uint16_t width, height, xmin, ymin;
        bool tail_palette;
    };
    const Case cases[] = {
        {"1-bit, odd width", 5, 1, 1, 13, 7, 0, 0, false},
        {"1-bit, version 3", 3, 1, 1, 21, 5, 0, 0, false},
        {"2 planes of 1 bit", 5, 1, 2, 17, 6, 0, 0, false},
        {"16 colours, 4 planes", 5, 1, 4, 37, 9, 3, 2, false},
        {"16 colours, wide", 5, 1, 4, 333, 4, 0, 0, false},
        {"4-bit single plane", 5, 4, 1, 9, 5, 0, 0, false},
        {"2-bit CGA", 5, 2, 1, 11, 4, 0, 0, false},
        {"256 colours", 5, 8, 1, 33, 5, 0, 0, true},
        {"256 colours, odd width, origin", 5, 8, 1, 201, 3, 7, 5, true},
        {"true colour", 5, 8, 3, 19, 4, 0, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        PcxLayout l;
        l.version = c.version;
        l.bits = c.bits;
        l.planes = c.planes;
        l.width = c.width;
        l.height = c.height;
        l.xmin = c.xmin;
        l.ymin = c.ymin;
        distinct_header_entries(l);
        // Three planes are treated as true colour: each pixel takes three bytes of 0-255, so the
        // generated data is three times as wide.
        const bool rgb = c.planes == 3;
        // bits * planes sets the index range: 1 bit by 4 planes gives 16, and 8 bits by 1 plane
        // gives 256.
        const int colours = rgb ? 256 : 1 << (c.bits * c.planes);
        std::vector<uint8_t> pixels = test_pixels(c.width * (rgb ? 3 : 1), c.height, colours);
        std::vector<uint8_t> tail = c.tail_palette ? test_tail_palette() : std::vector<uint8_t>{};
        name_ = make_file("T.PCX", pcx_file(l, pixels, tail));

        Picture ours = shown(name_);
        // The screen picture includes the origin offset: the image is drawn from (xmin, ymin), so
        // the shown size is the origin plus the image size.
        ASSERT_EQ(ours.width, c.xmin + c.width) << c.what << "\n" << screen_text();
        ASSERT_EQ(ours.height, c.ymin + c.height) << c.what;
        ToolPicture tool;
        ASSERT_TRUE(decode_with_netpbm((directory_ / "T.PCX").string(), tool)) << c.what;
        // netpbm returns only the image itself, without the origin, so its coordinates are shifted
        // by xmin and ymin below.
        ASSERT_EQ(tool.width, c.width) << c.what;
        size_t drawn_wrong = 0, tool_differs = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                Colour got = ours.at(c.xmin + x, c.ymin + y);
                uint32_t from_tool = tool.at(x, y);
                if (rgb) {
                    const uint8_t* p = &pixels[size_t(y * c.width + x) * 3];
                    // The 256-colour screen keeps only the top 3, 3 and 2 bits of red, green and
                    // blue: (200, 100, 70) is drawn as (192, 96, 64).
                    drawn_wrong += got != colour_of(p[0] & 0xE0, p[1] & 0xE0, p[2] & 0xC0);
                    // netpbm keeps all 24 bits, so its colour must equal the generated bytes
                    // exactly.
                    tool_differs += from_tool != (uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
                    continue;
                }
                const uint8_t index = pixels[size_t(y * c.width + x)];
                // The drawn colour is checked against the reader's own palette, which may differ
                // from the file bytes (CGA rules, grey ramps). The tool is checked against the
                // file bytes instead.
                const PaletteEntry& e = image_info.palette[index];
                drawn_wrong += got != colour_of(e.red, e.green, e.blue);
                // The tool takes colours from the 256-colour table when the file has one, and from
                // the 16 header entries otherwise.
                const uint8_t* t = c.tail_palette ? &tail[size_t(index) * 3] : &l.header_palette[index * 3];
                tool_differs += from_tool != (uint32_t(t[0]) << 16 | uint32_t(t[1]) << 8 | t[2]);
            }
        EXPECT_EQ(drawn_wrong, 0u) << c.what;
        EXPECT_EQ(tool_differs, 0u) << c.what;
    }
}

// Rows captured straight from the row decoder.
TEST_F(PcxReaderTest, RunsAndRowsFromTheDecoder) {
    struct Case {
        const char* what;
        uint8_t bits, planes;
        uint16_t width, bytes_per_line;
        std::vector<uint8_t> data;
        std::vector<std::vector<uint8_t>> rows;
    };
    // A byte with both top bits set is a run: its low six bits count copies of the next byte, and
    // a count of 0 stores nothing. In planar layouts plane n gives bit n of each index, and three
    // 8-bit planes interleave into R, G, B per pixel. The last case shows padding bytes being
    // decoded and dropped, with a run carrying into the next row.
    const Case cases[] = {
        {"a run of three", 8, 1, 4, 4, {0xC3, 0x55, 0x3F}, {{0x55, 0x55, 0x55, 0x3F}}},
        {"an empty run stores nothing", 8, 1, 2, 2, {0xC0, 0x99, 0x01, 0xC1, 0xC7}, {{0x01, 0xC7}}},
        {"a run crossing a row end", 8, 1, 4, 4, {0xC6, 0x07, 0x01, 0x02}, {{7, 7, 7, 7}, {7, 7, 1, 2}}},
        {"a run crossing two row ends", 8, 1, 2, 2, {0xC5, 0x09, 0x04}, {{9, 9}, {9, 9}, {9, 4}}},
        {"4 planes: plane 0 is bit 0",
         1,
         4,
         8,
         1,
         {0xC1, 0xF0, 0xC1, 0xCC, 0xAA, 0x81},
         {{15, 3, 5, 1, 6, 2, 4, 8}}},
        {"a run across planes", 1, 2, 8, 1, {0xC2, 0xFF}, {{3, 3, 3, 3, 3, 3, 3, 3}}},
        {"4-bit nibbles", 4, 1, 4, 2, {0x12, 0xC1, 0xAB}, {{0x1, 0x2, 0xA, 0xB}}},
        {"2-bit pixels", 2, 1, 4, 1, {0xC1, 0xE4}, {{3, 2, 1, 0}}},
        {"true colour planes", 8, 3, 2, 2, {1, 2, 3, 4, 5, 6}, {{1, 3, 5, 2, 4, 6}}},
        {"padding is decoded but not shown", 8, 1, 3, 4, {1, 2, 3, 0xC2, 4, 5, 6, 7}, {{1, 2, 3}, {4, 5, 6}}},
    };
    for (const Case& c : cases) {
        SetUp();
        PcxLayout l;
        l.bits = c.bits;
        l.planes = c.planes;
        l.width = c.width;
        l.height = uint16_t(c.rows.size());
        l.bytes_per_line = c.bytes_per_line;
        std::vector<uint8_t> file = pcx_header(l);
        file.insert(file.end(), c.data.begin(), c.data.end());
        // A single 8-bit plane is refused without the 0x0C marker and the 768-byte table after the
        // data; an all-zero table is enough here.
        if (c.bits == 8 && c.planes == 1) {
            file.push_back(12);
            file.resize(file.size() + 768);
        }
        ASSERT_EQ(read_header(file), 0) << c.what;
        uint16_t status = 0;
        // pcx_read_header records where the pixel data starts; decoding begins there, just as
        // drawing does.
        seek_input(pcx_data_pos, status);
        for (size_t r = 0; r < c.rows.size(); ++r) {
            // Filling with 0xEE makes any pixel the decoder fails to write show up in the
            // comparison.
            std::memset(row_buffer, 0xEE, row_buffer_size);
            uint16_t failed = 0;
            pcx_decode_row(failed);
            ASSERT_EQ(failed, 0) << c.what << " row " << r;
            // Only the visible width is compared; the buffer may hold more.
            EXPECT_EQ(std::vector<uint8_t>(row_buffer, row_buffer + c.rows[r].size()), c.rows[r])
                << c.what << " row " << r;
        }
        close_input();
    }
}

TEST_F(PcxReaderTest, ARunCrossingARowEndIsDrawnAsNetpbmReadsIt) {
    PcxLayout l;
    l.width = 5;
    l.height = 3;
    l.bytes_per_line = 5;
    std::vector<uint8_t> pixels = {1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 3, 3, 3, 3, 3};
    std::vector<uint8_t> file = pcx_header(l);
    // With 0 as its second argument the run encoder lets runs cross row ends, as the expected
    // bytes show. 0xC8 is eight 1s (row 0 and three pixels of row 1), followed by a literal 2 and
    // then six 3s that reach into row 2.
    std::vector<uint8_t> runs = pcx_runs(pixels, 0);
    ASSERT_EQ(runs, (std::vector<uint8_t>{0xC8, 1, 2, 0xC6, 3}));  // both runs cross a row end
    file.insert(file.end(), runs.begin(), runs.end());
    std::vector<uint8_t> tail = test_tail_palette();
    file.push_back(12);
    file.insert(file.end(), tail.begin(), tail.end());
    name_ = make_file("T.PCX", file);
    Picture ours = shown(name_);
    ToolPicture tool;
    ASSERT_TRUE(decode_with_netpbm((directory_ / "T.PCX").string(), tool));
    std::string report;
    EXPECT_EQ(disagreements(ours, tool, PcxMatch::colours, report), 0u) << report;
    // Row 1 holds pixels 5-9, which are 1, 1, 1, 2, 3, so both crossing runs are checked where
    // they land.
    for (int x = 0; x < 5; ++x) {
        const uint8_t* t = &tail[size_t(pixels[size_t(5 + x)]) * 3];
        EXPECT_EQ(ours.at(x, 1), colour_of(t[0], t[1], t[2])) << x;
    }
}

// CGA pictures take their colours from header bytes 0 (p0) and 3 (p1), not from the header
// entries. As the cases show, entry 0 follows the top four bits of p0 as a 16-colour index (3 is
// cyan, 4 dark red, 12 bright red, 15 white). Bit 5 of p1 brightens the other entries and bit 6
// turns them grey.
TEST_F(PcxReaderTest, CgaColoursFromTheBackgroundAndPaletteBytes) {
    struct Case {
        uint8_t bits, p0, p1;
        PaletteEntry entries[4];
    };
    const Case cases[] = {
        {1, 0x00, 0x00, {{0, 0, 0}, {0, 128, 0}, {128, 0, 0}, {128, 128, 0}}},
        {1, 0x00, 0x20, {{0, 0, 0}, {0, 255, 0}, {255, 0, 0}, {255, 255, 0}}},
        {1, 0x00, 0x40, {{0, 0, 0}, {85, 85, 85}, {85, 85, 85}, {128, 128, 128}}},
        {2, 0x00, 0x60, {{0, 0, 0}, {170, 170, 170}, {170, 170, 170}, {255, 255, 255}}},
        {2, 0xC0, 0x00, {{255, 0, 0}, {0, 128, 0}, {128, 0, 0}, {128, 128, 0}}},
        {2, 0x40, 0x00, {{128, 0, 0}, {0, 128, 0}, {128, 0, 0}, {128, 128, 0}}},
        {2, 0xF0, 0x9F, {{255, 255, 255}, {0, 128, 0}, {128, 0, 0}, {128, 128, 0}}},
        {1, 0x30, 0x00, {{0, 128, 128}, {0, 128, 0}, {128, 0, 0}, {128, 128, 0}}},
        {1, 0xB0, 0x00, {{0, 255, 255}, {0, 128, 0}, {128, 0, 0}, {128, 128, 0}}},
    };
    for (const Case& c : cases) {
        SetUp();
        PcxLayout l;
        l.bits = c.bits;
        l.width = 8;
        l.height = 1;
        distinct_header_entries(l);
        l.header_palette[0] = c.p0;
        l.header_palette[3] = c.p1;
        std::vector<uint8_t> pixels = {0, 1, 0, 1, 0, 1, 0, 1};
        // 1-bit pictures alternate indices 0 and 1, while 2-bit ones use all four indices in both
        // orders.
        if (c.bits == 2) pixels = {0, 1, 2, 3, 3, 2, 1, 0};
        name_ = make_file("T.PCX", pcx_file(l, pixels));
        Picture ours = shown(name_);
        ASSERT_EQ(ours.width, 8);
        std::string where =
            "bits " + std::to_string(c.bits) + " p0 " + std::to_string(c.p0) + " p1 " + std::to_string(c.p1);
        // Only the entries the depth can index are checked: 2 for 1 bit, 4 for 2 bits.
        for (int i = 0; i < (c.bits == 2 ? 4 : 2); ++i) {
            const PaletteEntry& e = c.entries[i];
            const PaletteEntry& got = image_info.palette[size_t(i)];
            EXPECT_TRUE(got.red == e.red && got.green == e.green && got.blue == e.blue)
                << where << " entry " << i << ": " << int(got.red) << "," << int(got.green) << ","
                << int(got.blue);
        }
        for (int x = 0; x < 8; ++x) {
            const PaletteEntry& e = c.entries[pixels[size_t(x)]];
            EXPECT_EQ(ours.at(x, 0), colour_of(e.red, e.green, e.blue)) << where << " x " << x;
        }
    }
}

TEST_F(PcxReaderTest, ColourTablesOfOlderVersions) {
    // Below version 5 a single plane is black and white; an 8-bit one is grey unless the
    // file carries the 256-colour table anyway.
    struct Case {
        const char* what;
        uint8_t version, bits;
        bool tail;
        PaletteEntry first, second, last;
    };
    const std::vector<uint8_t> tail = test_tail_palette();
    const Case cases[] = {
        {"1-bit, version 0", 0, 1, false, {0, 0, 0}, {255, 255, 255}, {0, 0, 0}},
        {"4-bit, version 3", 3, 4, false, {0, 0, 0}, {255, 255, 255}, {0, 0, 0}},
        {"8-bit, version 3", 3, 8, false, {0, 0, 0}, {1, 1, 1}, {255, 255, 255}},
        {"8-bit, version 2 with a table",
         2,
         8,
         true,
         {11, 255, 3},
         {48, 254, 104},
         {tail[765], tail[766], tail[767]}},
    };
    for (const Case& c : cases) {
        SetUp();
        PcxLayout l;
        l.version = c.version;
        l.bits = c.bits;
        l.width = 4;
        l.height = 2;
        distinct_header_entries(l);
        ASSERT_EQ(
            read_header(pcx_file(l, std::vector<uint8_t>(8, 1), c.tail ? tail : std::vector<uint8_t>{})), 0)
            << c.what;
        const Palette& p = image_info.palette;
        auto same = [](const PaletteEntry& a, const PaletteEntry& b) {
            return a.red == b.red && a.green == b.green && a.blue == b.blue;
        };
        EXPECT_TRUE(same(p[0], c.first)) << c.what;
        EXPECT_TRUE(same(p[1], c.second)) << c.what;
        // In the grey case entry i is (i, i, i), so entry 255 is white. Otherwise entry 2's green
        // must be header byte 7, which is 10 + 13 * 2 = 36.
        if (c.bits == 8) {
            EXPECT_TRUE(same(p[255], c.last)) << c.what;
        } else {
            EXPECT_EQ(p[2].green, l.header_palette[7]) << c.what;  // the rest from the header
        }
        EXPECT_EQ(image_info.colour_count, 1u << c.bits) << c.what;
        close_input();
    }
}

TEST_F(PcxReaderTest, MorePlanesThanTheHeaderHasColoursForGetAGreyRamp) {
    // Five 1-bit planes make 32 colours, the header holds 16: all 32 become greys.
    PcxLayout l;
    l.bits = 1;
    l.planes = 5;
    l.width = 32;
    l.height = 1;
    distinct_header_entries(l);
    std::vector<uint8_t> pixels(32);
    for (int i = 0; i < 32; ++i) pixels[size_t(i)] = uint8_t(i);
    name_ = make_file("T.PCX", pcx_file(l, pixels));
    Picture ours = shown(name_);
    ASSERT_EQ(ours.width, 32) << screen_text();
    EXPECT_EQ(image_info.colour_count, 32);
    for (int i = 0; i < 32; ++i) {
        // The ramp runs evenly from 0 to 255 over 32 steps: index 1 is 8 and index 16 is 131.
        const uint8_t grey = uint8_t(i * 255 / 31);
        EXPECT_EQ(ours.at(i, 0), colour_of(grey, grey, grey)) << i;
    }
}

TEST_F(PcxReaderTest, HeaderRefusals) {
    struct Case {
        const char* what;
        PcxLayout layout;
        bool tail;
        uint16_t failed;
        const char* message;
    };
    // Starts from a valid 4-by-2 layout and applies one change. With the default layout the file
    // needs the 256-colour table, as the unchanged case without a table shows.
    auto layout = [](auto change) {
        PcxLayout l;
        l.width = 4;
        l.height = 2;
        change(l);
        return l;
    };
    // The boundary pairs pin the widest widths accepted: 7210 for one 8-bit plane, and 2404 for
    // true colour, which is 7212 bytes across three planes.
    const Case cases[] = {
        {"manufacturer 11", layout([](PcxLayout& l) { l.manufacturer = 11; }), true, 1, "Not valid PCX file"},
        {"encoding 0", layout([](PcxLayout& l) { l.encoding = 0; }), true, 1, "Not valid PCX file"},
        {"no 256-colour marker", layout([](PcxLayout&) {}), false, 1, "256 color palette not found"},
        {"width 7210", layout([](PcxLayout& l) { l.width = 7210; }), true, 0, nullptr},
        {"width 7211", layout([](PcxLayout& l) { l.width = 7211; }), true, 1, "Image too wide"},
        {"true colour 2404 wide", layout([](PcxLayout& l) { l.planes = 3, l.width = 2404; }), false, 0,
         nullptr},
        {"true colour 2405 wide", layout([](PcxLayout& l) { l.planes = 3, l.width = 2405; }), false, 1,
         "Image too wide"},
        {"24 bits in one plane", layout([](PcxLayout& l) { l.bits = 24; }), false, 1, "Not valid PCX file"},
        {"no planes", layout([](PcxLayout& l) { l.planes = 0; }), false, 1, "Not valid PCX file"},
        {"8 planes of 2 bits", layout([](PcxLayout& l) { l.bits = 2, l.planes = 8; }), false, 1,
         "Not valid PCX file"},
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<uint8_t> file = pcx_header(c.layout);
        // Data follows the header so that only the header checks can refuse the file. Each 0xC1
        // byte is a run of one holding the next 0xC1 byte.
        file.resize(file.size() + 64, 0xC1);
        if (c.tail) {
            file.push_back(12);
            file.resize(file.size() + 768);
        }
        EXPECT_EQ(read_header(file), c.failed) << c.what;
        if (c.message) {
            EXPECT_NE(screen_text().find(c.message), std::string::npos) << c.what << "\n" << screen_text();
        }
        close_input();
    }
}

// The header bytes are overwritten in place: Xmin, Ymin, Xmax and Ymax are words at offset 4, and
// bytes per line is a word at offset 66. A zero at 66, or a maximum one below its minimum, must be
// refused.
TEST_F(PcxReaderTest, EmptyGeometryAndPlaneLinesOfNoBytesAreRefused) {
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"no bytes per line: a row would never end", 66, {0, 0}},
        {"Ymax = Ymin - 1: no rows", 6, {5, 0, 3, 0, 4, 0}},
        {"Xmax = Xmin - 1: no columns", 4, {9, 0, 0, 0, 8, 0}},
    };
    for (const Case& c : cases) {
        SetUp();
        PcxLayout l;
        l.bits = 1;
        l.width = 4;
        l.height = 2;
        std::vector<uint8_t> file = pcx_file(l, std::vector<uint8_t>(8, 1));
        std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + long(c.at));
        EXPECT_EQ(read_header(file), 1) << c.what;
        EXPECT_NE(screen_text().find("Not valid PCX file"), std::string::npos) << c.what;
        close_input();
    }
}

TEST_F(PcxReaderTest, DataEndingEarlyShowsTheRowsDecodedAndItsMessage) {
    PcxLayout l;
    l.bits = 1;
    l.planes = 4;
    l.width = 16;
    l.height = 6;
    distinct_header_entries(l);
    std::vector<uint8_t> pixels = test_pixels(16, 6, 16);
    std::vector<uint8_t> file = pcx_file(l, pixels);
    // Four plane lines of 2 bytes a row, every byte a literal or a run of one: cut inside
    // row 3.
    file.resize(128);
    std::vector<uint8_t> plain = pcx_plane_data(l, pixels);
    // 27 plain bytes are three whole rows of 8 bytes plus 3 bytes of row 3. Bytes of 0xC0 and
    // above would read as run markers, so each is written as a run of one.
    for (size_t i = 0; i < 8 * 3 + 3; ++i) {
        if (plain[i] >= 0xC0) file.push_back(0xC1);
        file.push_back(plain[i]);
    }
    name_ = make_file("T.PCX", file);
    EXPECT_EQ(draw_pcx(name_), 1);
    EXPECT_NE(screen_text().find("Unexpected end of file or error in file"), std::string::npos)
        << screen_text();

    // The rows before the cut are drawn, the text screen is there only after the error.
    SetUp();
    name_ = make_file("T.PCX", file);
    // With error reporting off, no text screen covers the picture, so the pixels of the three
    // complete rows can be read back.
    report_errors = 0;
    EXPECT_EQ(draw_pcx(name_), 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 16; ++x) {
            const PaletteEntry& e = image_info.palette[pixels[size_t(y * 16 + x)]];
            EXPECT_EQ(screen_colour(x, y), colour_of(e.red, e.green, e.blue)) << x << "," << y;
        }
}

TEST_F(PcxReaderTest, PlaneLinesLongerThanTheRowBufferAreClipped) {
    // 1-bit plane lines of 2000 bytes hold 16000 pixels, the row buffer 7212: the pixels
    // beyond it are dropped (an address-sanitized build sees any write past it).
    PcxLayout l;
    l.bits = 1;
    l.planes = 1;
    l.width = 20;
    l.height = 3;
    l.bytes_per_line = 2000;
    std::vector<uint8_t> pixels(60);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i / 3) & 1);
    std::vector<uint8_t> data = pcx_plane_data(l, pixels);
    // The first 3 bytes of each line hold 24 pixels, enough for the 20-pixel width. The remaining
    // 1997 bytes are set to 0xFF, so any overflow past the row buffer would write nonzero data.
    for (size_t row = 0; row < 3; ++row) std::memset(&data[row * 2000 + 3], 0xFF, 1997);
    std::vector<uint8_t> file = pcx_header(l);
    std::vector<uint8_t> runs = pcx_runs(data, 2000);
    file.insert(file.end(), runs.begin(), runs.end());
    name_ = make_file("T.PCX", file);
    Picture ours = shown(name_);
    ASSERT_EQ(ours.width, 20);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 20; ++x) {
            const PaletteEntry& e = image_info.palette[pixels[size_t(y * 20 + x)]];
            EXPECT_EQ(ours.at(x, y), colour_of(e.red, e.green, e.blue)) << x << "," << y;
        }
}

TEST_F(PcxReaderTest, PlaneLinesShorterThanTheWidthLeaveTheRestBlack) {
    PcxLayout l;
    l.width = 6;
    l.height = 2;
    // Two bytes per line for a 6-pixel, 8-bit image: rows are 1, 2 and 3, 4, and pixels 2-5 have
    // no data.
    l.bytes_per_line = 2;
    std::vector<uint8_t> file = pcx_header(l);
    for (uint8_t b : {1, 2, 3, 4}) file.push_back(b);
    std::vector<uint8_t> tail = test_tail_palette();
    // Entry 0 is made black so that the zeros written beyond the line are drawn black.
    tail[0] = tail[1] = tail[2] = 0;
    file.push_back(12);
    file.insert(file.end(), tail.begin(), tail.end());
    ASSERT_EQ(read_header(file), 0);
    uint16_t status = 0;
    seek_input(pcx_data_pos, status);
    std::memset(row_buffer, 0xEE, row_buffer_size);
    uint16_t failed = 0;
    pcx_decode_row(failed);
    // Pixels beyond the line are set to 0, not left at the 0xEE fill.
    EXPECT_EQ(std::vector<uint8_t>(row_buffer, row_buffer + 6), (std::vector<uint8_t>{1, 2, 0, 0, 0, 0}));
    close_input();
}

TEST_F(PcxReaderTest, InformationScreen) {
    PcxLayout l;
    l.bits = 1;
    l.planes = 4;
    l.xmin = 3;
    l.ymin = 12;
    l.width = 37;
    l.height = 9;
    // Given a value other than the default so that the information screen shows the header byte
    // itself.
    l.palette_info = 2;
    current_file_name[0] = 0;
    std::strcat(current_file_name, "C:\\PICS\\ROSE.PCX");
    // A show_info of 1 makes pcx_read_header write the information text checked below.
    ASSERT_EQ(read_header(pcx_file(l, test_pixels(37, 9, 16)), 1), 0);
    close_input();
    const std::string text = screen_text();
    EXPECT_NE(text.find("PCX File: C:\\PICS\\ROSE.PCX"), std::string::npos) << text;
    EXPECT_NE(text.find("Version = 5   # Planes = 4    Bits/Pixel = 1  PaletteInfo = 2"), std::string::npos)
        << text;
    // The maxima are the origin plus the size minus one: 3 + 37 - 1 = 39 and 12 + 9 - 1 = 20.
    EXPECT_NE(text.find("Image:     Xmin = 3     XMax = 39       YMin = 12    YMax = 20"), std::string::npos)
        << text;
}

}  // namespace
