// The TIFF header call on directories written byte by byte: tag rules and defaults, values
// in place and at offsets in both byte orders, the strip table, colour tables, the
// information screen and the error messages; and the decode call's strip rules.
#include <filesystem>
#include <utility>

#include "readers/ccitt_codes.h"
#include "run/memory_blocks.h"
#include "tiff_screen.h"

namespace {

// A tag of a hand-made directory: values in place, or a block of bytes placed before the
// directory (the entry then points at it).
struct Tag {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    uint32_t value = 0;
    std::vector<uint8_t> data{};  // in file byte order; non-empty: value is its offset
};

class TiffReaderTest : public TiffScreenTest {
  protected:
    // Header, data blocks, then one directory per list (chained), then `tail` bytes.
    static std::vector<uint8_t> make_tiff(bool big, const std::vector<std::vector<Tag>>& directories,
                                          const std::vector<uint8_t>& strip = {},
                                          uint32_t* strip_at = nullptr) {
        TiffBytes f(big, 0);
        if (strip_at) *strip_at = uint32_t(f.size());
        for (uint8_t b : strip) f.byte(b);
        std::vector<std::vector<uint32_t>> offsets;
        for (const auto& tags : directories) {
            offsets.emplace_back();
            for (const Tag& t : tags) {
                offsets.back().push_back(uint32_t(f.size()));
                for (uint8_t b : t.data) f.byte(b);
            }
        }
        std::vector<size_t> next_fields;
        for (size_t d = 0; d < directories.size(); ++d) {
            const uint32_t here = uint32_t(f.size());
            if (d == 0) {
                TiffBytes h(big, here);
                std::copy(h.bytes.begin(), h.bytes.end(), f.bytes.begin());
            } else {
                TiffBytes link(big, here);  // the previous directory's next offset
                std::copy(link.bytes.begin() + 4, link.bytes.end(),
                          f.bytes.begin() + ptrdiff_t(next_fields.back()));
            }
            f.word(uint16_t(directories[d].size()));
            for (size_t i = 0; i < directories[d].size(); ++i) {
                const Tag& t = directories[d][i];
                f.entry(t.tag, t.type, t.count, t.data.empty() ? t.value : offsets[d][i]);
            }
            next_fields.push_back(f.size());
            f.dword(0);
        }
        return f.bytes;
    }
    static std::vector<uint8_t> words(bool big, const std::vector<uint32_t>& values, int size) {
        TiffBytes b(big);
        b.bytes.clear();
        for (uint32_t v : values) size == 2 ? b.word(uint16_t(v)) : b.dword(v);
        return b.bytes;
    }
    // A bilevel picture width x height, uncompressed, one strip of the given bytes.
    static std::vector<Tag> basic_tags(uint32_t width, uint32_t height, uint32_t strip_offset) {
        return {{256, 3, 1, width}, {257, 3, 1, height}, {273, 4, 1, strip_offset}};
    }

    // Reads the header of file bytes; returns `failed`, with the image count in count_.
    uint16_t header(const std::vector<uint8_t>& bytes, uint16_t image = 1, uint8_t show_info = 0) {
        if (input_file.is_open) close_input();
        open(make_file("H.TIF", bytes));
        uint16_t failed = 9;
        count_ = 0;
        tiff_read_header(show_info, image, count_, failed);
        close_input();
        return failed;
    }
    uint16_t draw_bytes(const std::vector<uint8_t>& bytes, uint16_t pan_y = 0) {
        return draw_tiff(make_file("D.TIF", bytes), 1, 0, pan_y);
    }
    uint16_t count_ = 0;
};

TEST_F(TiffReaderTest, ValuesInPlaceAndAtOffsetsInBothByteOrders) {
    for (int big = 0; big <= 1; ++big) {
        struct Case {
            const char* what;
            Tag width;
            uint16_t expected;
        };
        const Case cases[] = {
            {"SHORT width", {256, 3, 1, 300}, 300},
            {"LONG width", {256, 4, 1, 300}, 300},
            {"BYTE width", {256, 1, 1, 200}, 200},
            {"two SHORTs, the first used", {256, 3, 2, 300 | 7u << 16}, 300},
            {"three SHORTs at an offset", {256, 3, 3, 0, words(big, {301, 5, 6}, 2)}, 301},
            {"two LONGs at an offset", {256, 4, 2, 0, words(big, {302, 9}, 4)}, 302},
            {"RATIONAL: its numerator", {256, 5, 1, 0, words(big, {303, 1}, 4)}, 303},
            {"LONG beyond 65535 saturates", {256, 4, 1, 70000}, 65535},
        };
        for (const Case& c : cases) {
            SetUp();
            std::vector<Tag> tags = {c.width, {257, 3, 1, 7}, {273, 4, 1, 8}};
            header(make_tiff(big, {tags}));
            EXPECT_EQ(image_info.image_width, c.expected) << c.what << " big " << big;
            EXPECT_EQ(image_info.screen_width, c.expected) << c.what;
            EXPECT_EQ(image_info.image_height, 7) << c.what;
            EXPECT_EQ(image_info.big_endian, big) << c.what;
        }
    }
}

TEST_F(TiffReaderTest, DefaultsAndTagValues) {
    std::vector<Tag> tags = basic_tags(20, 10, 8);
    ASSERT_EQ(header(make_tiff(false, {tags})), 0);
    EXPECT_EQ(tiff_bits_per_sample, 1);
    EXPECT_EQ(tiff_compression, 1);
    EXPECT_EQ(tiff_photometric, 1);
    EXPECT_EQ(tiff_fill_order, 1);
    EXPECT_EQ(tiff_rows_per_strip, 10u);  // absent: the image height, one strip
    EXPECT_EQ(tiff_strip_count, 1u);
    EXPECT_EQ(tiff_samples_per_pixel, 1);
    EXPECT_EQ(tiff_max_value, 1);
    EXPECT_EQ(image_info.colour_count, 2);
    EXPECT_EQ(image_info.bits_per_output_pixel, 8);
    EXPECT_EQ(image_info.interlaced, 0);

    SetUp();
    tags = {{256, 3, 1, 20}, {257, 3, 1, 10},  {258, 3, 3, 0, words(false, {8, 8, 8}, 2)},
            {262, 3, 1, 2},  {263, 3, 1, 2},   {266, 3, 1, 2},
            {273, 4, 1, 8},  {277, 3, 1, 3},   {278, 4, 1, 4},
            {280, 3, 1, 3},  {281, 3, 1, 200}, {292, 4, 1, 4}};
    ASSERT_EQ(header(make_tiff(false, {tags})), 0);
    EXPECT_EQ(tiff_bits_per_sample, 8);
    EXPECT_EQ(tiff_photometric, 2);
    EXPECT_EQ(tiff_thresholding, 2);
    EXPECT_EQ(tiff_fill_order, 2);
    EXPECT_EQ(tiff_samples_per_pixel, 3);
    EXPECT_EQ(tiff_rows_per_strip, 4u);
    EXPECT_EQ(tiff_min_value, 3);
    EXPECT_EQ(tiff_max_value, 200);
    EXPECT_EQ(tiff_t4_options, 4u);
    EXPECT_EQ(image_info.colour_count, 198);
    EXPECT_EQ(image_info.bits_per_output_pixel, 24);
}

TEST_F(TiffReaderTest, GreyTables) {
    struct Case {
        const char* what;
        uint32_t bits, photometric, compression;
        std::vector<uint8_t> first_greys;  // entries 0, 1, 2, ...
        uint16_t colours;
    };
    const Case cases[] = {
        {"8-bit white is zero", 8, 0, 1, {255, 254, 253}, 256},
        {"8-bit black is zero", 8, 1, 1, {0, 1, 2}, 256},
        {"4-bit black is zero: steps of 17", 4, 1, 1, {0, 17, 34, 51}, 16},
        {"4-bit white is zero", 4, 0, 1, {255, 238, 221}, 16},
        {"2-bit white is zero", 2, 0, 1, {255, 170, 85, 0}, 4},
        {"1-bit white is zero", 1, 0, 1, {255, 0}, 2},
        {"CCITT white is zero: 0 black, 1 white", 1, 0, 4, {0, 255}, 2},
        {"CCITT black is zero", 1, 1, 3, {0, 255}, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<Tag> tags = {{256, 3, 1, 4},
                                 {257, 3, 1, 4},
                                 {258, 3, 1, c.bits},
                                 {259, 3, 1, c.compression},
                                 {262, 3, 1, c.photometric},
                                 {273, 4, 1, 8}};
        ASSERT_EQ(header(make_tiff(false, {tags})), 0) << c.what;
        EXPECT_EQ(image_info.colour_count, c.colours) << c.what;
        for (size_t i = 0; i < c.first_greys.size(); ++i) {
            EXPECT_EQ(image_info.palette[i].red, c.first_greys[i]) << c.what << " entry " << i;
            EXPECT_EQ(image_info.palette[i].blue, c.first_greys[i]) << c.what << " entry " << i;
        }
    }
}

TEST_F(TiffReaderTest, ColorMapKeepsTheHighBytes) {
    for (int big = 0; big <= 1; ++big) {
        SetUp();
        // 2 bits: four values per component.
        std::vector<uint32_t> map = {65535, 32768, 255, 0x1234, 0, 1, 2, 3, 0x8000, 0x8100, 0xFF00, 0x00FF};
        std::vector<Tag> tags = {{256, 3, 1, 4}, {257, 3, 1, 4}, {258, 3, 1, 2},
                                 {262, 3, 1, 3}, {273, 4, 1, 8}, {320, 3, 12, 0, words(big, map, 2)}};
        ASSERT_EQ(header(make_tiff(big, {tags})), 0);
        const Palette& p = image_info.palette;
        EXPECT_EQ(p[0].red, 255);
        EXPECT_EQ(p[1].red, 128);
        EXPECT_EQ(p[2].red, 0);
        EXPECT_EQ(p[3].red, 0x12);
        EXPECT_EQ(p[3].green, 0);
        EXPECT_EQ(p[0].blue, 0x80);
        EXPECT_EQ(p[1].blue, 0x81);
        EXPECT_EQ(p[2].blue, 0xFF);
        EXPECT_EQ(p[3].blue, 0);
        EXPECT_EQ(image_info.colour_count, 4);
    }
    // A ColorMap read while the photometric interpretation is not (yet) 3 is not read.
    SetUp();
    image_info.palette[0] = {1, 2, 3};
    std::vector<Tag> tags = {{256, 3, 1, 4},
                             {257, 3, 1, 4},
                             {258, 3, 1, 1},
                             {273, 4, 1, 8},
                             {320, 3, 6, 0, words(false, {65535, 0, 65535, 0, 65535, 0}, 2)},
                             {262, 3, 1, 3}};
    ASSERT_EQ(header(make_tiff(false, {tags})), 0) << screen_text();
    EXPECT_EQ(image_info.palette[0].red, 1);
}

TEST_F(TiffReaderTest, WideSamplesAndSingleValuedRangesStayInTheTable) {
    struct Case {
        const char* what;
        std::vector<Tag> extra;
        uint16_t failed;
        uint16_t colours;
    };
    const Case cases[] = {
        {"16 bits per sample are refused", {{258, 3, 1, 16}}, 1, 256},
        {"MaxSampleValue 65535 with 8 bits", {{258, 3, 1, 8}, {281, 3, 1, 65535}}, 0, 256},
        {"min = max: one grey", {{258, 3, 1, 8}, {280, 3, 1, 7}, {281, 3, 1, 7}}, 0, 1},
        {"min above max", {{258, 3, 1, 8}, {280, 3, 1, 9}, {281, 3, 1, 7}}, 0, 1},
        {"palette of 16 bits: 256 entries kept", {{258, 3, 1, 16}, {262, 3, 1, 3}}, 1, 256},
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<Tag> tags = {{256, 3, 1, 4}, {257, 3, 1, 4}};
        tags.insert(tags.end(), c.extra.begin(), c.extra.end());
        tags.push_back({273, 4, 1, 8});
        EXPECT_EQ(header(make_tiff(false, {tags})), c.failed) << c.what;
        EXPECT_EQ(image_info.colour_count, c.colours) << c.what;
    }
    // A 16-bit ColorMap of 65536 values per component is read through; 256 are kept.
    SetUp();
    std::vector<uint32_t> map(3 * 65536, 0x4000);
    std::vector<Tag> tags = {{256, 3, 1, 4},  {257, 3, 1, 4},
                             {258, 3, 1, 16}, {262, 3, 1, 3},
                             {273, 4, 1, 8},  {320, 3, uint32_t(map.size()), 0, words(false, map, 2)}};
    header(make_tiff(false, {tags}));
    EXPECT_EQ(image_info.palette[255].green, 0x40);
}

TEST_F(TiffReaderTest, TagsOfLaterVersionsAreReportedAndIgnored) {
    std::vector<Tag> tags = basic_tags(16, 4, 8);
    for (uint16_t tag = 512; tag <= 532; ++tag) tags.push_back({tag, 3, 1, 5});
    tags.push_back({40000, 3, 1, 1});  // private: ignored silently
    ASSERT_EQ(header(make_tiff(false, {tags})), 0);
    std::string text = screen_text();
    EXPECT_NE(text.find("Unknown tag\nTag=512"), std::string::npos) << text;
    EXPECT_NE(text.find("Unknown tag\nTag=532"), std::string::npos) << text;
    EXPECT_EQ(text.find("Tag=40000"), std::string::npos) << text;
    EXPECT_EQ(image_info.image_width, 16);
    EXPECT_EQ(tiff_bits_per_sample, 1);
    EXPECT_EQ(tiff_compression, 1);
}

TEST_F(TiffReaderTest, HeaderErrors) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint16_t failed;
        const char* message;
    };
    std::vector<Tag> ok = basic_tags(16, 4, 8);
    auto with = [&](std::vector<Tag> extra) {
        std::vector<Tag> t = ok;
        t.insert(t.end(), extra.begin(), extra.end());
        return make_tiff(false, {t});
    };
    std::vector<uint8_t> v43 = make_tiff(false, {ok});
    v43[2] = 43;
    std::vector<uint8_t> bad_order = make_tiff(false, {ok});
    bad_order[0] = 'X';
    std::vector<uint8_t> bad_first = make_tiff(false, {ok});
    bad_first[4] = 0xF0;
    bad_first[6] = 0x10;
    std::vector<uint8_t> cut = make_tiff(false, {ok});
    cut.resize(cut.size() - 20);
    const Case cases[] = {
        {"byte order", bad_order, 1, "Not valid TIFF file"},
        {"version 43 goes on", v43, 0, "TIFF V > 42"},
        {"first directory beyond the file", bad_first, 1, "File Seek Error"},
        {"field type 7 of a tag the reader uses", with({{262, 7, 1, 0}}), 1, "Unknown data type\nTag=262"},
        {"field type 0", with({{300, 0, 1, 0}}), 1, "Unknown data type\nTag=300"},
        {"field type 19", with({{34675, 19, 1, 0}}), 1, "Unknown data type\nTag=34675"},
        // Tags the reader does not use are passed over whatever their type: an ICC profile
        // (private, UNDEFINED), a DOUBLE resolution, and XMP (UNDEFINED, reported unknown).
        {"private tag of type 7", with({{34675, 7, 3000, 0}}), 0, nullptr},
        {"ignored tag of type 12", with({{282, 12, 1, 0}}), 0, nullptr},
        {"unknown tag of type 7", with({{700, 7, 5000, 0}}), 0, "Unknown tag\nTag=700"},
        {"directory cut short", cut, 1, "Unknown data type\nTag=0"},
        {"width 0", make_tiff(false, {{{257, 3, 1, 4}, {273, 4, 1, 8}}}), 1, "Not valid TIFF file"},
        {"no strip offsets", make_tiff(false, {{{256, 3, 1, 4}, {257, 3, 1, 4}}}), 1, "Not valid TIFF file"},
        {"byte counts differ", with({{279, 4, 2, 0, words(false, {1, 2}, 4)}}), 0,
         "# stripoffsets<>#bytes/strip"},
        {"photometric 5", with({{262, 3, 1, 5}}), 0, "Cannot handle this type of TIFF file"},
        {"grey with 3 samples", with({{277, 3, 1, 3}, {258, 3, 1, 8}}), 0,
         "Cannot handle this type of TIFF file"},
        // Read as interleaved samples it would be noise: refused.
        {"RGB in planes", with({{262, 3, 1, 2}, {277, 3, 1, 3}, {258, 3, 1, 8}, {284, 3, 1, 2}}), 1,
         "Cannot handle planar config"},
        {"one sample in planes is the same layout", with({{284, 3, 1, 2}}), 0, "Cannot handle planar config"},
        {"orientation 6", with({{274, 3, 1, 6}}), 0, "Cannot handle orientation"},
        {"7211 wide", make_tiff(false, {basic_tags(7211, 2, 8)}), 0, nullptr},
        {"7212 wide", make_tiff(false, {basic_tags(7212, 2, 8)}), 1, "Image too wide"},
        {"2404 x 3 samples", with({{256, 3, 1, 2404}, {277, 3, 1, 3}, {258, 3, 1, 8}, {262, 3, 1, 2}}), 1,
         "Image too wide"},
    };
    for (const Case& c : cases) {
        SetUp();
        EXPECT_EQ(header(c.bytes), c.failed) << c.what;
        if (c.message) {
            EXPECT_NE(screen_text().find(c.message), std::string::npos) << c.what << "\n" << screen_text();
        }
        if (!c.failed) {
            EXPECT_EQ(screen_text().find("Unknown data type"), std::string::npos) << c.what;
        }
    }
}

TEST_F(TiffReaderTest, StripTable) {
    struct Case {
        uint32_t strips;
        uint16_t failed;
    };
    for (const Case& c : {Case{16383, 0}, Case{16384, 1}}) {
        SetUp();
        std::vector<uint32_t> offsets(c.strips);
        for (uint32_t i = 0; i < c.strips; ++i) offsets[i] = 1000 + i;
        std::vector<Tag> tags = {{256, 3, 1, 8},
                                 {257, 4, 1, c.strips},
                                 {273, 4, c.strips, 0, words(true, offsets, 4)},
                                 {278, 3, 1, 1}};
        EXPECT_EQ(header(make_tiff(true, {tags})), c.failed) << c.strips;
        EXPECT_EQ(tiff_strip_count, c.strips);
        if (c.failed) {
            EXPECT_NE(screen_text().find("No. of strips > 16383"), std::string::npos) << screen_text();
        } else {
            ASSERT_NE(strip_offsets, nullptr);
            EXPECT_EQ(strip_offsets[0], 1000u);
            EXPECT_EQ(strip_offsets[16382], 1000u + 16382);
        }
    }
    // SHORT offsets, at an offset and two in place.
    SetUp();
    std::vector<Tag> tags = {{256, 3, 1, 8}, {257, 3, 1, 6}, {273, 3, 3, 0, words(false, {40, 50, 60}, 2)}};
    ASSERT_EQ(header(make_tiff(false, {tags})), 0);
    EXPECT_EQ(strip_offsets[2], 60u);
    SetUp();
    tags = {{256, 3, 1, 8}, {257, 3, 1, 6}, {273, 3, 2, 40 | 50u << 16}, {278, 3, 1, 3}};
    ASSERT_EQ(header(make_tiff(false, {tags})), 0);
    EXPECT_EQ(tiff_strip_count, 2u);
    EXPECT_EQ(strip_offsets[0], 40u);
    EXPECT_EQ(strip_offsets[1], 50u);
    // A far heap too small for the table.
    SetUp();
    tiff_release_strips();
    std::vector<void*> fillers;
    while (far_heap_free() > 200) {
        const uint32_t room = far_heap_free();
        fillers.push_back(alloc_far(uint16_t(room > 60000 ? 60000 : room - 100)));
        if (fillers.back() == nullptr) break;
    }
    tags = {{256, 3, 1, 8},
            {257, 3, 1, 100},
            {273, 4, 100, 0, words(false, std::vector<uint32_t>(100, 8), 4)},
            {278, 3, 1, 1}};
    EXPECT_EQ(header(make_tiff(false, {tags})), 1);
    EXPECT_NE(screen_text().find("Insuffienct memory (far heap)"), std::string::npos) << screen_text();
    for (void* block : fillers) free_far(block);
}

TEST_F(TiffReaderTest, ChainOfDirectories) {
    std::vector<Tag> a = basic_tags(10, 4, 8), b = basic_tags(20, 5, 8), c = basic_tags(30, 6, 8);
    b.push_back({600, 3, 1, 1});  // unknown: reported while walking and again when chosen
    const std::vector<uint8_t> file = make_tiff(false, {a, b, c});
    ASSERT_EQ(header(file, 2), 0);
    EXPECT_EQ(count_, 3);
    EXPECT_EQ(image_info.image_width, 20);
    EXPECT_EQ(tiff_image_index, 2);
    EXPECT_EQ(tiff_image_count, 3);
    EXPECT_EQ(count_of(screen_text(), "Tag=600"), 2u) << screen_text();
    SetUp();
    ASSERT_EQ(header(file, 3), 0);
    EXPECT_EQ(image_info.image_width, 30);
    SetUp();
    tiff_image_index = 0;
    EXPECT_EQ(header(file, 4), 0);
    EXPECT_EQ(count_, 3);
    EXPECT_EQ(tiff_image_index, 0);
    // The third directory's next offset points back at the first: three images.
    SetUp();
    std::vector<uint8_t> loop = file;
    const size_t last_next = loop.size() - 4;
    std::copy(loop.begin() + 4, loop.begin() + 8, loop.begin() + ptrdiff_t(last_next));
    ASSERT_EQ(header(loop, 1), 0);
    EXPECT_EQ(count_, 3);
    // A next offset beyond the file ends the chain with "File Seek Error".
    SetUp();
    std::vector<uint8_t> beyond = file;
    beyond[last_next + 2] = 0x7F;
    ASSERT_EQ(header(beyond, 1), 0);
    EXPECT_EQ(count_, 3);
    EXPECT_NE(screen_text().find("File Seek Error"), std::string::npos);
}

TEST_F(TiffReaderTest, InformationScreen) {
    std::vector<Tag> tags = {{256, 3, 1, 1728}, {257, 3, 1, 2200}, {259, 3, 1, 4},
                             {262, 3, 1, 0},    {273, 4, 1, 8},    {278, 4, 1, 64}};
    std::strcpy(current_file_name, "C:\\FAX.TIF");
    ASSERT_EQ(header(make_tiff(false, {tags, tags}), 2, 1), 0);
    const std::string text = screen_text();
    const char* lines[] = {
        "File: C:\\FAX.TIF",
        "Number of Images = 2     Image Number = 2",
        "Image Size = 1728 wide X 2200 high",
        "Color Components = 1    Bits/Component = 1    Min Value = 0    Max Value = 1",
        "Compression = 4    PhotometricI = 1     Thresholding = 1",
        " Fill Order = 1     Orientation = 1    Planar Config = 1",
        " Rows/strip = 64    Num of strips = 1",
    };
    for (const char* line : lines) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// Strip offsets of a picture, given as the file's bytes, with those of strips `first` to
// `last` (1-based) moved beyond the end of the file.
std::vector<uint8_t> spoil_strips(std::vector<uint8_t> bytes, uint32_t table_at, bool big, uint32_t first,
                                  uint32_t last) {
    for (uint32_t s = first; s <= last; ++s) {
        TiffBytes v(big);
        v.bytes.clear();
        v.dword(0x7FFFFF00);
        std::copy(v.bytes.begin(), v.bytes.end(), bytes.begin() + ptrdiff_t(table_at + 4 * (s - 1)));
    }
    return bytes;
}

TEST_F(TiffReaderTest, ViewStartingAtRow500ReadsFromTheStripThatHoldsIt) {
    // 64 rows per strip: row 500 lies in strip 8 (rows 448-511). Strips 1-7 point beyond the
    // end of the file, so reading any of them would fail with "File Seek Error".
    // The rows of strip 8 above row 500 are passed over, also in fill order 2.
    const std::pair<int, int> codings[] = {{COMPRESSION_NONE, 1},     {COMPRESSION_CCITTFAX4, 1},
                                           {COMPRESSION_CCITTRLE, 1}, {COMPRESSION_PACKBITS, 1},
                                           {COMPRESSION_PACKBITS, 2}, {COMPRESSION_CCITTFAX3, 2}};
    for (const auto& [compression, fill_order] : codings) {
        SetUp();
        TiffPicture p;
        p.width = 100;
        p.height = 800;
        p.compression = compression;
        p.fill_order = fill_order;
        p.photometric = PHOTOMETRIC_MINISWHITE;
        p.rows_per_strip = 64;
        p.pixels = tiff_test_samples(p.width, p.height, 1, 1, 5);
        const std::string host = (directory_ / "T.TIF").string();
        ASSERT_TRUE(write_tiff(host, p));
        Picture expected;
        std::string why;
        ASSERT_TRUE(reference_with_libtiff(host, 0, expected, why)) << why;
        // Where libtiff put the strip table.
        TIFF* t = TIFFOpen(host.c_str(), "r");
        uint64_t* offsets = nullptr;
        TIFFGetField(t, TIFFTAG_STRIPOFFSETS, &offsets);
        const uint64_t strip8 = offsets[7];
        TIFFClose(t);
        std::ifstream in(host, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        // The table is the run of 13 LONGs holding the offsets.
        size_t table_at = 0;
        for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
            uint32_t v = uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 |
                         uint32_t(bytes[i + 3]) << 24;
            if (v == strip8 && i >= 28) table_at = i - 28;
        }
        ASSERT_NE(table_at, 0u);
        make_file("D.TIF", spoil_strips(bytes, uint32_t(table_at), false, 1, 7));
        EXPECT_EQ(draw_tiff(dos_name("D.TIF"), 1, 0, 500), 0) << compression;
        EXPECT_EQ(screen_text().find("File Seek Error"), std::string::npos) << compression;
        size_t differences = 0;
        for (int y = 500; y < 700; ++y)
            for (int x = 0; x < 100; ++x) differences += screen_colour(x, y - 500) != expected.at(x, y);
        EXPECT_EQ(differences, 0u) << compression;
        // Uncompressed rows are read from row 500 on: strip 8's first rows may be anything.
        if (compression == COMPRESSION_NONE) {
            std::vector<uint8_t> damaged = spoil_strips(bytes, uint32_t(table_at), false, 1, 7);
            for (size_t k = 0; k < 52 * 13; ++k) damaged[size_t(strip8) + k] ^= 0xFF;
            make_file("D.TIF", damaged);
            EXPECT_EQ(draw_tiff(dos_name("D.TIF"), 1, 0, 500), 0);
            differences = 0;
            for (int y = 500; y < 700; ++y)
                for (int x = 0; x < 100; ++x) differences += screen_colour(x, y - 500) != expected.at(x, y);
            EXPECT_EQ(differences, 0u);
        }
    }
}

TEST_F(TiffReaderTest, StripBeyondTheFileEndsWithFileSeekError) {
    std::vector<Tag> tags = {{256, 3, 1, 16}, {257, 3, 1, 4}, {273, 4, 1, 0x7FFFFFFF}};
    EXPECT_EQ(draw_bytes(make_tiff(false, {tags})), 1);
    EXPECT_NE(screen_text().find("File Seek Error"), std::string::npos) << screen_text();
}

TEST_F(TiffReaderTest, CompressionsNotDecoded) {
    struct Case {
        const char* what;
        uint32_t compression, t4_options;
    };
    const Case cases[] = {
        {"LZW", 5, 0}, {"JPEG", 7, 0}, {"Deflate", 8, 0}, {"Group 3 two-dimensional", 3, 1}};
    for (const Case& c : cases) {
        SetUp();
        std::vector<Tag> tags = basic_tags(16, 4, 8);
        tags.push_back({259, 3, 1, c.compression});
        tags.push_back({292, 4, 1, c.t4_options});
        EXPECT_EQ(draw_bytes(make_tiff(false, {tags})), 1) << c.what;
        EXPECT_NE(screen_text().find("Cannot handle this type of compression"), std::string::npos) << c.what;
    }
}

// Hand-coded CCITT strips, drawn, and their first row read from the screen (1 white, 0 black).
TEST_F(TiffReaderTest, HandCodedCcittRows) {
    struct Case {
        const char* what;
        uint32_t compression, width, height, fill_order;
        std::vector<uint8_t> strip;
        std::vector<int> row0;
        std::vector<int> row1{};  // checked when given
    };
    const Case cases[] = {
        // W0 00110101, B3 10, W5 1100.
        {"modified Huffman: white 0, black 3, white 5", 2, 8, 1, 1, {0x35, 0xB0}, {0, 0, 0, 1, 1, 1, 1, 1}},
        {"the same in fill order 2", 2, 8, 1, 2, {0xAC, 0x0D}, {0, 0, 0, 1, 1, 1, 1, 1}},
        // EOL, W2 0111, B3 10, W3 1000, EOL.
        {"Group 3 with EOLs", 3, 8, 1, 1, {0x00, 0x17, 0xA0, 0x00, 0x40}, {1, 1, 0, 0, 0, 1, 1, 1}},
        // The same with fill bits before each EOL.
        {"Group 3 with fill", 3, 8, 1, 1, {0x00, 0x01, 0x7A, 0x00, 0x00, 0x01}, {1, 1, 0, 0, 0, 1, 1, 1}},
        // No EOL anywhere: rows end at the width, bits run on. W2 0111, B3 10, W3 1000 |
        // W5 1100, B3 10.
        {"Group 3 without EOLs", 3, 8, 2, 1, {0x7A, 0x32}, {1, 1, 0, 0, 0, 1, 1, 1}, {1, 1, 1, 1, 1, 0, 0, 0}},
        // The same rows, each followed by an EOL all the same.
        {"Group 3 without a first EOL", 3, 8, 2, 1, {0x7A, 0x00, 0x07, 0x20, 0x01}, {1, 1, 0, 0, 0, 1, 1, 1},
         {1, 1, 1, 1, 1, 0, 0, 0}},
        // A white run of 0 written with 8 zeros and a one (000000001), then B3 10, W5 1100.
        {"zero run of the extension", 2, 8, 1, 1, {0x00, 0xD8}, {0, 0, 0, 1, 1, 1, 1, 1}},
        // Horizontal 001, W1 000111, B7 00011.
        {"Group 4: horizontal", 4, 8, 1, 1, {0x23, 0x8C}, {1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SetUp();
        uint32_t strip_at = 0;
        std::vector<Tag> tags = {{256, 3, 1, c.width},
                                 {257, 3, 1, c.height},
                                 {259, 3, 1, c.compression},
                                 {266, 3, 1, c.fill_order},
                                 {273, 4, 1, 8}};
        std::vector<uint8_t> file = make_tiff(false, {tags}, c.strip, &strip_at);
        EXPECT_EQ(draw_bytes(file), 0) << c.what;
        std::vector<int> got;
        for (uint32_t x = 0; x < c.width; ++x) got.push_back(screen_colour(int(x), 0) != 0);
        EXPECT_EQ(got, c.row0) << c.what;
        if (c.row1.empty()) continue;
        got.clear();
        for (uint32_t x = 0; x < c.width; ++x) got.push_back(screen_colour(int(x), 1) != 0);
        EXPECT_EQ(got, c.row1) << c.what;
    }
}

TEST_F(TiffReaderTest, ShortGroup3RowKeepsWhatTheRowsAboveItLeftThoughTheyWereNotShown) {
    // Group 3 with EOLs, 8 wide; a row ended early by its EOL keeps the pixels beyond its
    // end from the rows above. The view starts at row `pan_y`: the rows above it are
    // decoded, not shown.
    const std::string eol = "000000000001", w0 = "00110101", w3 = "1000", b1 = "010", b2 = "11", b8 = "000101";
    struct Case {
        uint16_t height, pan_y;
        std::string bits;
        std::vector<int> shown;
    };
    const Case cases[] = {
        // W3 B2 W3 | W0 B1, short.
        {2, 1, eol + w3 + b2 + w3 + eol + w0 + b1 + eol, {0, 1, 1, 0, 0, 1, 1, 1}},
        // W0 B8 | W3, short | W0 B1, short.
        {3, 2, eol + w0 + b8 + eol + w3 + eol + w0 + b1 + eol, {0, 1, 1, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<uint8_t> strip((c.bits.size() + 7) / 8);
        for (size_t i = 0; i < c.bits.size(); ++i)
            if (c.bits[i] == '1') strip[i / 8] |= uint8_t(0x80 >> (i % 8));
        std::vector<Tag> tags = {{256, 3, 1, 8}, {257, 3, 1, c.height}, {259, 3, 1, 3}, {273, 4, 1, 8}};
        ASSERT_EQ(draw_bytes(make_tiff(false, {tags}, strip), c.pan_y), 0) << c.pan_y;
        std::vector<int> got;
        for (int x = 0; x < 8; ++x) got.push_back(screen_colour(x, 0) != 0);
        EXPECT_EQ(got, c.shown) << "view from row " << c.pan_y;
    }
}

TEST_F(TiffReaderTest, Group4RowsEqualToTheRowAboveAreV0Codes) {
    // Row 0: H W2 B3 (001 0111 10), then V0 to the row end (the white line above has its
    // only changing element there). Rows 1-3: V0 V0 V0, each repeating the changes at 2 and
    // 5 and the row end.  001 0111 10 1 | 111 | 111 | 111
    const std::vector<uint8_t> strip = {0x2F, 0x7F, 0xE0};
    std::vector<Tag> tags = {{256, 3, 1, 8}, {257, 3, 1, 4}, {259, 3, 1, 4}, {273, 4, 1, 8}};
    ASSERT_EQ(draw_bytes(make_tiff(false, {tags}, strip)), 0);
    for (int y = 0; y < 4; ++y) {
        std::vector<int> got;
        for (int x = 0; x < 8; ++x) got.push_back(screen_colour(x, y) != 0);
        EXPECT_EQ(got, (std::vector<int>{1, 1, 0, 0, 0, 1, 1, 1})) << "row " << y;
    }
}

TEST_F(TiffReaderTest, DamagedFilesEnd) {
    // Pictures in every coding, then the same files with bytes changed, cut short or both.
    // Every one must come back (the sanitizer build also checks every access).
    std::vector<std::vector<uint8_t>> files;
    for (int compression : {1, 2, 3, 4, 32773}) {
        TiffPicture p;
        p.width = 150;
        p.height = 60;
        p.compression = compression;
        p.rows_per_strip = 16;
        p.pixels = tiff_test_samples(p.width, p.height, 1, 1, 3);
        const std::string host = (directory_ / "S.TIF").string();
        ASSERT_TRUE(write_tiff(host, p));
        std::ifstream in(host, std::ios::binary);
        files.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    uint32_t s = 4242;
    auto random = [&s](uint32_t n) {
        s = s * 1103515245u + 12345u;
        return (s >> 8) % n;
    };
    for (int round = 0; round < 250; ++round) {
        SetUp();
        std::vector<uint8_t> damaged = files[size_t(round) % files.size()];
        int changes = 1 + int(random(6));
        for (int i = 0; i < changes; ++i) {
            size_t at = 8 + random(uint32_t(damaged.size() - 8));
            damaged[at] = uint8_t(random(4) == 0 ? 0xFF : random(4) == 0 ? 0 : random(256));
        }
        if (random(3) == 0) damaged.resize(8 + random(uint32_t(damaged.size() - 8)));
        report_errors = 0;
        draw_bytes(damaged);
    }
    // A strip cut short ends with its message.
    SetUp();
    std::vector<uint8_t> cut = files[3];
    TIFF* t = TIFFOpen((directory_ / "S.TIF").string().c_str(), "r");
    ASSERT_NE(t, nullptr);
    TIFFClose(t);
    std::vector<Tag> tags = {{256, 3, 1, 150}, {257, 3, 1, 60}, {259, 3, 1, 4}, {273, 4, 1, 8}};
    std::vector<uint8_t> strip(40, 0x55);
    std::vector<uint8_t> file = make_tiff(false, {tags});
    // The strip starts 10 bytes before the end of the file: G4 codes that run out.
    const uint32_t at = uint32_t(file.size());
    file.insert(file.end(), strip.begin(), strip.begin() + 10);
    TiffBytes offset(false);
    offset.bytes.clear();
    offset.dword(at);
    // The StripOffsets entry is the directory's fourth: its value field.
    const size_t entry = at - 4 - 4 * 12 + 3 * 12 + 8;
    std::copy(offset.bytes.begin(), offset.bytes.end(), file.begin() + ptrdiff_t(entry));
    EXPECT_EQ(draw_bytes(file), 0);
    EXPECT_NE(screen_text().find("Unexpected end of file or error in file"), std::string::npos)
        << screen_text();
}

}  // namespace
