// The third-party PCX files drawn by the reader and compared pixel by pixel with the
// decoder the corpus notes trust for each; damaged files end with their message.
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "pcx_screen.h"

namespace {

const std::filesystem::path corpus = std::filesystem::path(LUMORA_SHARED_DIR) / "corpus";

using PcxCorpusTest = PcxScreenTest;

enum class Tool { imagemagick, netpbm };

struct CorpusCase {
    const char* file;
    Tool tool;
    PcxMatch match;
};

// Files with a header palette, a 256-colour table or true colour are compared colour for
// colour. CGA and monochrome pictures take their colours from fixed rules here while the
// tools read the header bytes as colours: those are compared through a copy whose header
// entries are all different (p0 and p1 kept), which tells the index of every pixel.
const CorpusCase corpus_cases[] = {
    {"16color.pcx", Tool::netpbm, PcxMatch::colours},
    {"2plane1bppCompressed.pcx", Tool::netpbm, PcxMatch::colours},
    {"3plane1bppCompressed.pcx", Tool::netpbm, PcxMatch::colours},
    {"animals.pcx", Tool::netpbm, PcxMatch::colours},
    {"ICONDOC.pcx", Tool::netpbm, PcxMatch::colours},
    {"indexed4.pcx", Tool::netpbm, PcxMatch::colours},
    {"indexed8.pcx", Tool::netpbm, PcxMatch::colours},
    {"odd_stride.pcx", Tool::netpbm, PcxMatch::colours},
    {"p_4_planes.pcx", Tool::netpbm, PcxMatch::colours},
    {"rose.pcx", Tool::netpbm, PcxMatch::colours},
    {"rgb.pcx", Tool::netpbm, PcxMatch::true_colour},
    {"1plane2bppCompressed.pcx", Tool::netpbm, PcxMatch::indices},
    {"CGA_FSD.PCX", Tool::netpbm, PcxMatch::indices},
    {"CGA_RGBI.PCX", Tool::netpbm, PcxMatch::indices},
    {"CGA_TST1.PCX", Tool::netpbm, PcxMatch::indices},
    {"CGA_BW.PCX", Tool::netpbm, PcxMatch::indices},
    {"mono.pcx", Tool::netpbm, PcxMatch::indices},
    {"no-palette-monochrome.pcx", Tool::netpbm, PcxMatch::indices},
    {"pil184.pcx", Tool::netpbm, PcxMatch::indices},
    // netpbm refuses it and ImageMagick takes its table from the wrong place: the
    // pixels still fall into the same regions.
    {"ccbug_463951.pcx", Tool::imagemagick, PcxMatch::coarser},
};

// Replaces the header entries of `host` by 16 different colours, keeping bytes 16 and 19
// (p0 and p1), and gives each colour's index.
std::map<uint32_t, int> mark_header_entries(const std::filesystem::path& host) {
    std::fstream file(host, std::ios::in | std::ios::out | std::ios::binary);
    uint8_t entries[48];
    file.seekg(16);
    file.read(reinterpret_cast<char*>(entries), 48);
    std::map<uint32_t, int> index_of;
    for (int i = 0; i < 16; ++i) {
        uint8_t* e = entries + 3 * i;
        if (i > 1) e[0] = uint8_t(16 * i + 7);
        e[1] = uint8_t(10 + 13 * i);
        e[2] = uint8_t(250 - 9 * i);
        index_of[uint32_t(e[0]) << 16 | uint32_t(e[1]) << 8 | e[2]] = i;
    }
    file.seekp(16);
    file.write(reinterpret_cast<const char*>(entries), 48);
    return index_of;
}

TEST_F(PcxCorpusTest, EveryPictureLooksAsTheTrustedDecoderShowsIt) {
    if (!std::filesystem::exists(corpus / "pcx")) GTEST_SKIP() << "no shared corpus";
    for (const CorpusCase& c : corpus_cases) {
        SetUp();
        std::string dos = copy_file(corpus / "pcx" / c.file, "PIC.PCX");
        const std::filesystem::path host = directory_ / "PIC.PCX";
        std::map<uint32_t, int> index_of;
        if (c.match == PcxMatch::indices) index_of = mark_header_entries(host);
        ToolPicture tool;
        ASSERT_TRUE(c.tool == Tool::netpbm ? decode_with_netpbm(host.string(), tool)
                                           : decode_with_imagemagick(host.string(), tool))
            << c.file;
        Picture ours = shown(dos);
        ASSERT_FALSE(ours.pixels.empty()) << c.file << "\n" << screen_text();
        std::string report;
        EXPECT_EQ(disagreements(ours, tool, c.match, report, &index_of), 0u) << c.file << "\n" << report;
    }
}

TEST_F(PcxCorpusTest, CgaPicturesShowTheColoursTheirTextNames) {
    if (!std::filesystem::exists(corpus / "pcx")) GTEST_SKIP() << "no shared corpus";
    struct Case {
        const char* file;
        PaletteEntry entries[4];
    };
    // Palette byte 0x00, background 0: black and the first colour set at low intensity.
    // 0xA4 (bit 5: bright; bit 6 clear), background 1 (dark blue).
    // 0xF0 (bit 6 set: greys; bit 5: bright), background byte 0x3E (cyan).
    const Case cases[] = {
        {"CGA_FSD.PCX", {{0, 0, 0}, {0, 128, 0}, {128, 0, 0}, {128, 128, 0}}},
        {"CGA_RGBI.PCX", {{0, 0, 128}, {0, 255, 0}, {255, 0, 0}, {255, 255, 0}}},
        {"CGA_TST1.PCX", {{0, 128, 128}, {170, 170, 170}, {170, 170, 170}, {255, 255, 255}}},
    };
    for (const Case& c : cases) {
        SetUp();
        open(copy_file(corpus / "pcx" / c.file, "PIC.PCX"));
        uint16_t failed = 0;
        pcx_read_header(0, failed);
        ASSERT_EQ(failed, 0) << c.file;
        for (int i = 0; i < 4; ++i) {
            const PaletteEntry& got = image_info.palette[size_t(i)];
            const PaletteEntry& want = c.entries[i];
            EXPECT_TRUE(got.red == want.red && got.green == want.green && got.blue == want.blue)
                << c.file << " entry " << i << ": " << int(got.red) << "," << int(got.green) << ","
                << int(got.blue);
        }
        close_input();
        // On a VGA the automatic choice gives a mode that shows these colours (13h), not
        // the CGA mode with its fixed black, cyan, magenta and white.
        settings.video_mode = 0;
        choose_mode_automatically(image_info.screen_width, image_info.screen_height, image_info.colour_count);
        const VideoMode& chosen = video_mode_table[settings.video_mode];
        EXPECT_TRUE(chosen.mode_number == 0x13 && chosen.colours == 256) << c.file << ": entry " << settings.video_mode;
    }
}

TEST_F(PcxCorpusTest, DamagedAndUncodedFilesEndWithTheirMessage) {
    if (!std::filesystem::exists(corpus / "broken")) GTEST_SKIP() << "no shared corpus";
    struct Case {
        std::filesystem::path file;
        const char* message;
        uint16_t pan_y = 0;  // the reader stops at the view's bottom: look at the last rows
    };
    const Case cases[] = {
        {corpus / "broken" / "01r_00.pcx", "256 color palette not found"},
        {corpus / "broken" / "1plane24bppCompressed.pcx", "Not valid PCX file"},
        {corpus / "broken" / "GMARBLES.PCX", "Unexpected end of file or error in file", 1001 - 200},
        {corpus / "broken" / "ossfuzz-4836216264589312.pcx", "Not valid PCX file"},
        // Stored without run-length coding, which this reader does not take.
        {corpus / "pcx" / "1plane1bppUncompressed.pcx", "Not valid PCX file"},
        {corpus / "pcx" / "1plane8bppUncompressed.pcx", "Not valid PCX file"},
    };
    for (const Case& c : cases) {
        SetUp();
        std::string dos = copy_file(c.file, "B.PCX");
        EXPECT_EQ(draw_pcx(dos, 0, c.pan_y), 1) << c.file;
        EXPECT_NE(screen_text().find(c.message), std::string::npos) << c.file << "\n" << screen_text();
    }
}

TEST_F(PcxCorpusTest, RandomlyDamagedFilesAllComeBack) {
    if (!std::filesystem::exists(corpus / "pcx")) GTEST_SKIP() << "no shared corpus";
    // Every small corpus file, cut short or with bytes changed (header bytes included),
    // drawn with the error lines silent: each decode must simply end.
    std::mt19937 random(1234);
    int drawn = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus / "pcx")) {
        if (std::filesystem::file_size(entry.path()) > 40000) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> original((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
        for (int variant = 0; variant < 12; ++variant) {
            SetUp();
            report_errors = 0;
            std::vector<uint8_t> bytes = original;
            if (variant % 3 == 0) {
                bytes.resize(std::uniform_int_distribution<size_t>(0, bytes.size())(random));
            } else {
                const int changes = variant % 3 == 1 ? 4 : 40;
                for (int i = 0; i < changes; ++i) {
                    size_t at = std::uniform_int_distribution<size_t>(0, bytes.size() - 1)(random);
                    if (variant % 2 == 0) at %= 128;
                    bytes[at] = uint8_t(random());
                }
            }
            draw_pcx(make_file("D.PCX", bytes));
            ++drawn;
        }
    }
    EXPECT_GT(drawn, 100);
}

}  // namespace
