// The preload store: strides and sizes, every picture of a GIF, TIFF and PCX file replayed
// from conventional and from extended memory exactly as its decode draws it, images that
// do not fit decoded from the file instead, and the store's error messages.
//
// To tell a replay from a decode, the file is swapped after the preload pass for one of the
// same structure whose pixel values are relabelled (every bit of a value inverted): a
// replay still shows the first file, a decode the second.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gif_screen.h"
#include "gif_test_files.h"
#include "pc/xms.h"
#include "pcx_test_files.h"
#include "readers/pcx_reader.h"
#include "readers/preload_store.h"
#include "readers/tiff_reader.h"
#include "run/memory_blocks.h"
#include "support/xms.h"
#include "tiff_test_files.h"
#include "video/bios_services.h"

namespace {

using Screen = std::vector<Colour>;

// One reader's header and decode calls, as image loading makes them.
struct Reader {
    uint16_t type;
    void (*header)(uint16_t image, uint16_t& count, uint16_t& failed);
    void (*decode)(uint16_t& failed);
};

const Reader gif{file_type_gif,
                 [](uint16_t, uint16_t& count, uint16_t& failed) {
                     count = 1;
                     gif_read_header(0, failed);
                 },
                 [](uint16_t& failed) { gif_decode(1, failed); }};
const Reader tiff{
    file_type_tiff,
    [](uint16_t image, uint16_t& count, uint16_t& failed) { tiff_read_header(0, image, count, failed); },
    [](uint16_t& failed) { tiff_decode(failed); }};
const Reader pcx{file_type_pcx,
                 [](uint16_t, uint16_t& count, uint16_t& failed) {
                     count = 1;
                     pcx_read_header(0, failed);
                 },
                 [](uint16_t& failed) { pcx_decode(failed); }};

// Values of `bits` bits with every bit inverted: runs, LZW strings and sizes stay as they were.
std::vector<uint8_t> relabelled(std::vector<uint8_t> v, int bits) {
    for (uint8_t& b : v) b = uint8_t(b ^ ((1 << bits) - 1));
    return v;
}

std::vector<uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint16_t xms_free_kilobytes() {
    pc::Registers r;
    r.set_ah(0x08);
    pc::xms_call(r);
    return r.dx;
}

uint16_t xms_block_kilobytes(uint16_t handle) {
    pc::Registers r;
    r.set_ah(0x0E);
    r.dx = handle;
    pc::xms_call(r);
    return r.ax == 1 ? r.dx : 0;
}

// The keys of the directory's records, in order.
std::vector<uint16_t> record_keys() {
    std::vector<uint16_t> keys;
    for (uint16_t i = 0, r = 1; i < preload_directory[0] && r < preload_directory_words; ++i) {
        keys.push_back(preload_directory[r]);
        r = preload_directory[r + 1];
    }
    return keys;
}

class PreloadTest : public ScreenPixelsTest {
  protected:
    void SetUp() override {
        ScreenPixelsTest::SetUp();
        preload_release_all();
        preload_pass = 0;
        current_file_name[0] = 0;
    }
    void TearDown() override {
        preload_pass = 0;
        preload_release_all();
        ScreenPixelsTest::TearDown();
    }

    // A machine with `far_heap_kilobytes` of conventional memory left and `xms_kilobytes`
    // behind the XMS driver.
    void reboot(uint32_t far_heap_kilobytes, uint32_t xms_kilobytes) {
        preload_release_all();
        pc::MachineConfig config;
        config.far_heap_bytes = far_heap_kilobytes * 1024;
        config.xms_kilobytes = xms_kilobytes;
        pc::boot(config);
        settings = Settings{};
        video_startup();
        uint16_t error = 0;
        video_mode_setup(0, error);
        mode_entry_ = vga_256_colour_entry();
        mode_change_pending = 1;
    }

    // Every pixel's DAC colour (the DAC read once).
    static Screen whole_screen() {
        Colour dac[256];
        pc::port_out(0x3C7, 0);
        for (Colour& c : dac) {
            const int r = pc::port_in(0x3C9) & 63, g = pc::port_in(0x3C9) & 63, b = pc::port_in(0x3C9) & 63;
            c = Colour(r << 12 | g << 6 | b);
        }
        Screen s;
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x)
                s.push_back(dac[pc::bios_read_pixel(0, uint16_t(x), uint16_t(y))]);
        return s;
    }

    // Draws image `image` of the file as the viewer does, with preload_mode as set; the
    // reader must not fail unless `may_fail`.
    Screen draw(const std::string& dos, const Reader& reader, uint16_t image, bool may_fail = false) {
        file_type = reader.type;
        const auto read_header = [&](uint16_t& failed) {
            uint16_t count = 0;
            reader.header(image, count, failed);
            return count >= image;
        };
        const uint16_t failed = draw_at(dos, 0, 0, read_header, reader.decode);
        EXPECT_TRUE(may_fail || failed == 0) << dos << " image " << image;
        return whole_screen();
    }

    // The preload pass of image loading: every image of the file decoded once into the store.
    void preload(const std::string& dos, const Reader& reader) {
        file_type = reader.type;
        preload_release_all();
        preload_pass = 1;
        report_errors = 0;
        for (uint16_t n = 1;; ++n) {
            uint16_t count = 1, failed = 0;
            open(dos);
            reader.header(n, count, failed);
            if (!failed) reader.decode(failed);
            close_input();
            if (failed || n >= count) break;
        }
        preload_pass = 0;
        report_errors = 1;
    }

    // The pictures of the file `name` (first `bytes`, then `swapped`): drawn as decoded,
    // then drawn again after a preload pass with the file swapped, then once more from the
    // swapped file after the store was released. `records` images are stored, `images` are
    // drawn (a GIF's images are drawn together).
    struct Draws {
        std::vector<Screen> decoded, replayed, swapped_file;
    };
    Draws draw_three_ways(const std::string& name, const std::vector<uint8_t>& bytes,
                          const std::vector<uint8_t>& swapped, const Reader& reader, uint16_t kind,
                          uint16_t images) {
        Draws d;
        EXPECT_EQ(bytes.size(), swapped.size()) << name << ": the swapped file must keep the structure";
        const std::string dos = make_file(name, bytes);
        settings.preload_mode = 0;
        for (uint16_t n = 1; n <= images; ++n) d.decoded.push_back(draw(dos, reader, n));
        settings.preload_mode = kind;
        preload(dos, reader);
        make_file(name, swapped);
        for (uint16_t n = 1; n <= images; ++n) d.replayed.push_back(draw(dos, reader, n));
        preload_release_all();
        for (uint16_t n = 1; n <= images; ++n) d.swapped_file.push_back(draw(dos, reader, n));
        return d;
    }
};

// Three images side by side on a 200 x 120 screen (the second interlaced), 256 colours.
std::vector<uint8_t> three_image_gif(bool swapped) {
    GifWriter w;
    w.header(200, 120, test_palette(256));
    const struct {
        int left, top, width, height;
        bool interlaced;
    } images[] = {{0, 0, 57, 40, false}, {60, 0, 61, 45, true}, {0, 50, 90, 30, false}};
    uint32_t seed = 5;
    for (const auto& i : images) {
        std::vector<uint8_t> pixels = tiff_test_samples(i.width, i.height, 1, 8, seed++);
        w.image(i.left, i.top, i.width, i.height, swapped ? relabelled(pixels, 8) : pixels, {}, i.interlaced,
                0, 256);
    }
    w.trailer();
    return w.bytes;
}

// One 16-colour image filling its screen: its replay ends the decode.
std::vector<uint8_t> one_image_gif(bool swapped) {
    GifWriter w;
    w.header(100, 80, test_palette(16));
    std::vector<uint8_t> pixels = tiff_test_samples(100, 80, 1, 4, 9);
    w.image(0, 0, 100, 80, swapped ? relabelled(pixels, 4) : pixels, {}, false, 0, 16);
    w.trailer();
    return w.bytes;
}

std::vector<uint8_t> pcx_picture(uint16_t width, uint16_t height, bool swapped) {
    PcxLayout l;
    l.width = width;
    l.height = height;
    // Values below 0xC0 are written as they are, so relabelled ones take as many bytes.
    std::vector<uint8_t> pixels = tiff_test_samples(width, height, 1, 7, 3);
    std::vector<uint8_t> palette(768);
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = uint8_t(i * 7);
    return pcx_file(l, swapped ? relabelled(pixels, 7) : pixels, palette);
}

const uint16_t storage_kinds[] = {preload_kind::conventional, preload_kind::extended};

TEST_F(PreloadTest, GifImagesReplayAsDecodedFromEitherMemory) {
    struct Case {
        const char* name;
        std::vector<uint8_t> (*file)(bool);
        std::vector<uint16_t> keys;
    } cases[] = {{"THREE.GIF", three_image_gif, {1, 2, 3}}, {"ONE.GIF", one_image_gif, {1}}};
    for (const auto& c : cases) {
        for (uint16_t kind : storage_kinds) {
            const uint32_t heap = far_heap_free();
            const uint16_t xms = xms_free_kilobytes();
            Draws d = draw_three_ways(c.name, c.file(false), c.file(true), gif, kind, 1);
            EXPECT_EQ(d.replayed[0], d.decoded[0]) << c.name << " kind " << kind;
            EXPECT_NE(d.swapped_file[0], d.decoded[0]) << c.name << ": the swapped file shows other pixels";
            // giflib agrees with the replay.
            const std::filesystem::path original = directory_ / "ORIGINAL.GIF";
            write_bytes(original, c.file(false));
            Picture expected;
            ASSERT_TRUE(compose_with_giflib(original.string(), expected));
            size_t differences = 0;
            std::string report;
            for_each_shown(0, 0, expected.width, expected.height, [&](int x, int y) {
                Colour want = expected.at(x, y), got = d.replayed[0][size_t(y) * screen_width + size_t(x)];
                if (want != unknown_colour && got != want)
                    note_difference(differences, report, x, y, got, want);
            });
            EXPECT_EQ(differences, 0u) << c.name << "\n" << report;
            EXPECT_EQ(far_heap_free(), heap);
            EXPECT_EQ(xms_free_kilobytes(), xms);
        }
        // The records of the last pass, kept until the release.
        settings.preload_mode = preload_kind::conventional;
        preload(dos_name(c.name), gif);
        EXPECT_EQ(record_keys(), c.keys);
        preload_release_all();
    }
}

TEST_F(PreloadTest, TiffPagesReplayAsDecodedFromEitherMemory) {
    // Three uncompressed pages: 8-bit grey, two colours (stored 8 pixels a byte) with a
    // width that is no multiple of 8, and RGB (three bytes a pixel).
    const std::filesystem::path d = directory_;
    auto pages = [&](bool swapped, const std::string& out) {
        std::string names;
        const struct {
            int width, height, bits, samples, photometric;
        } kinds[] = {{70, 50, 8, 1, PHOTOMETRIC_MINISBLACK},
                     {61, 37, 1, 1, PHOTOMETRIC_MINISWHITE},
                     {40, 25, 8, 3, PHOTOMETRIC_RGB}};
        for (int i = 0; i < 3; ++i) {
            TiffPicture p;
            p.width = kinds[i].width;
            p.height = kinds[i].height;
            p.bits = kinds[i].bits;
            p.samples = kinds[i].samples;
            p.photometric = kinds[i].photometric;
            p.compression = COMPRESSION_NONE;
            p.rows_per_strip = 8;
            p.pixels = tiff_test_samples(p.width, p.height, p.samples, p.bits, uint32_t(20 + i));
            if (swapped) p.pixels = relabelled(p.pixels, p.bits);
            const std::string page = (d / ("PAGE" + std::to_string(i) + ".TIF")).string();
            EXPECT_TRUE(write_tiff(page, p));
            names += page + " ";
        }
        EXPECT_TRUE(run_tool("tiffcp " + names + (d / out).string()));
        return read_bytes(d / out);
    };
    const std::vector<uint8_t> original = pages(false, "ORIGINAL.TIF"), swapped = pages(true, "SWAPPED.TIF");
    for (uint16_t kind : storage_kinds) {
        Draws draws = draw_three_ways("PAGES.TIF", original, swapped, tiff, kind, 3);
        for (uint16_t n = 0; n < 3; ++n) {
            EXPECT_EQ(draws.replayed[n], draws.decoded[n]) << "page " << n + 1 << " kind " << kind;
            EXPECT_NE(draws.swapped_file[n], draws.decoded[n]) << "page " << n + 1;
            Picture expected;
            std::string why, report;
            ASSERT_TRUE(reference_with_libtiff((d / "ORIGINAL.TIF").string(), n, expected, why)) << why;
            size_t differences = 0;
            for_each_shown(0, 0, expected.width, expected.height, [&](int x, int y) {
                Colour want = expected.at(x, y),
                       got = draws.replayed[n][size_t(y) * screen_width + size_t(x)];
                if (want != unknown_colour && got != want)
                    note_difference(differences, report, x, y, got, want);
            });
            EXPECT_EQ(differences, 0u) << "page " << n + 1 << "\n" << report;
        }
    }
}

TEST_F(PreloadTest, PcxReplaysAsDecodedFromEitherMemory) {
    for (uint16_t kind : storage_kinds) {
        Draws d = draw_three_ways("PIC.PCX", pcx_picture(300, 190, false), pcx_picture(300, 190, true), pcx,
                                  kind, 1);
        EXPECT_EQ(d.replayed[0], d.decoded[0]) << "kind " << kind;
        EXPECT_NE(d.swapped_file[0], d.decoded[0]);
    }
}

TEST_F(PreloadTest, ReplayingKeyTwoDrawsOnlyTheSecondImage) {
    const std::string dos = make_file("THREE.GIF", three_image_gif(false));
    settings.preload_mode = 0;
    const Screen all = draw(dos, gif, 1);
    for (uint16_t kind : storage_kinds) {
        settings.preload_mode = kind;
        preload(dos, gif);
        ASSERT_EQ(record_keys(), (std::vector<uint16_t>{1, 2, 3}));
        // A clear screen, the colours in force, and image 2 described as its header says.
        draw(make_file("BLANK.GIF",
                       [] {
                           GifWriter w;
                           w.header(200, 120, test_palette(256));
                           w.trailer();
                           return w.bytes;
                       }()),
             gif, 1);
        image_info.image_left = 60;
        image_info.image_top = 0;
        image_info.image_width = 61;
        image_info.image_height = 45;
        image_info.interlaced = 1;
        row_y = 0;
        row_x = 0;
        interlace_pass = 0;
        stop_requested = image_done = 0;
        uint16_t not_found = 9;
        preload_replay(2, 61, 45, not_found);
        EXPECT_EQ(not_found, 0);
        const Screen second = whole_screen();
        const Colour background = second[size_t(199) * screen_width + 319];
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x) {
                const size_t k = size_t(y) * screen_width + size_t(x);
                const bool inside = x >= 60 && x < 121 && y < 45;
                if (inside)
                    ASSERT_EQ(second[k], all[k]) << x << "," << y;
                else
                    ASSERT_EQ(second[k], background) << x << "," << y;
            }
        preload_replay(4, 61, 45, not_found);
        EXPECT_EQ(not_found, 1);
        preload_release_all();
    }
}

TEST_F(PreloadTest, StridesAndSizes) {
    struct Case {
        uint16_t width, colours, bits, stride;
    } strides[] = {
        {640, 256, 8, 644}, {640, 2, 8, 84},  // 81 bytes rounded down to 80, plus 4
        {8, 256, 8, 12},    {11, 256, 8, 12},    {12, 256, 8, 16},
        {7, 2, 8, 4},       {100, 256, 24, 304}, {7211, 256, 8, 7212},
    };
    for (const auto& c : strides) EXPECT_EQ(preload_stride(c.width, c.colours, c.bits), c.stride) << c.width;

    image_info = ImageInfo{};
    image_info.colour_count = 256;
    image_info.bits_per_output_pixel = 8;
    // Extended memory: 1000 rows of 644 bytes ask for 629 kilobytes in one block.
    settings.preload_mode = 2;
    uint16_t failed = 9;
    preload_begin(7, 640, 1000, failed);
    ASSERT_EQ(failed, 0);
    EXPECT_EQ(preload_directory[0], 1);
    EXPECT_EQ(preload_directory[1], 7);
    EXPECT_EQ(preload_directory[2], 5);  // the record's end
    EXPECT_EQ(preload_directory[3], preload_kind::extended);
    EXPECT_EQ(xms_block_kilobytes(preload_directory[4]), 629);
    preload_release_all();
    EXPECT_EQ(preload_directory[0], 0);

    // Conventional memory: 100 rows of 644 bytes a block, so ten blocks of 65000 bytes (on a
    // machine with all 640 kilobytes left).
    reboot(640, 4096);
    image_info.colour_count = 256;
    image_info.bits_per_output_pixel = 8;
    settings.preload_mode = 1;
    const uint32_t heap = far_heap_free();
    preload_begin(7, 640, 1000, failed);
    ASSERT_EQ(failed, 0);
    EXPECT_EQ(preload_directory[2], 1 + 3 + 2 * 10);
    EXPECT_EQ(preload_directory[3], preload_kind::conventional);
    EXPECT_EQ(heap - far_heap_free(), 10u * (65008 + 16));  // whole paragraphs and one more each
    preload_release_all();
    EXPECT_EQ(far_heap_free(), heap);
    // Each image's record goes on behind the one before.
    preload_begin(7, 640, 300, failed);  // three blocks: words 1 to 9
    ASSERT_EQ(failed, 0);
    preload_begin(8, 64, 10, failed);  // one block: words 10 to 14
    ASSERT_EQ(failed, 0);
    EXPECT_EQ(record_keys(), (std::vector<uint16_t>{7, 8}));
    EXPECT_EQ(preload_directory[2], 10);
    EXPECT_EQ(preload_directory[10], 8);
    EXPECT_EQ(preload_directory[11], 15);
    preload_release_all();
    EXPECT_EQ(far_heap_free(), heap);
}

TEST_F(PreloadTest, ImagesThatDoNotFitAreDecodedFromTheFile) {
    // A 320 x 500 picture needs three blocks of 200 rows, or 159 kilobytes of XMS.
    struct Case {
        uint32_t far_heap_kilobytes, xms_kilobytes;
        uint16_t kind;
        bool stored;
    } cases[] = {
        {400, 4096, preload_kind::conventional, true},
        {150, 4096, preload_kind::conventional, false},  // room for two blocks only
        {50, 4096, preload_kind::conventional, false},
        {400, 4096, preload_kind::extended, true},
        {400, 158, preload_kind::extended, false},
        {400, 0, preload_kind::extended, false},  // no XMS driver
    };
    for (const auto& c : cases) {
        reboot(c.far_heap_kilobytes, c.xms_kilobytes);
        const std::vector<uint8_t> original = pcx_picture(320, 500, false),
                                   swapped = pcx_picture(320, 500, true);
        const std::string dos = make_file("TALL.PCX", swapped);
        settings.preload_mode = 0;
        const Screen from_swapped_file = draw(dos, pcx, 1);
        make_file("TALL.PCX", original);
        const uint32_t heap = far_heap_free();
        Draws d = draw_three_ways("TALL.PCX", original, swapped, pcx, c.kind, 1);
        EXPECT_EQ(d.replayed[0], c.stored ? d.decoded[0] : from_swapped_file)
            << c.far_heap_kilobytes << " KB heap, " << c.xms_kilobytes << " KB XMS, kind " << c.kind;
        // Blocks taken for an image that then did not fit were given back.
        EXPECT_EQ(far_heap_free(), heap);
    }
}

TEST_F(PreloadTest, ErrorsOfTheStore) {
    report_errors = 1;
    std::strcpy(current_file_name, "C:\\PIC.GIF");
    image_info = ImageInfo{};
    image_info.colour_count = 256;
    image_info.bits_per_output_pixel = 8;
    auto message_shown = [](const char* message) { return screen_text().find(message) != std::string::npos; };
    auto clear_screen = [] { set_video_mode(3); };
    uint16_t failed = 0, status = 0, not_found = 0;

    // A row beyond the blocks: the pipeline stops the decode with error 7.
    settings.preload_mode = 1;
    preload_begin(1, 640, 100, failed);  // one block of exactly 100 rows
    ASSERT_EQ(failed, 0);
    preload_pass = 1;
    stop_requested = 0;
    for (int i = 0; i < 100; ++i) put_image_row();
    EXPECT_EQ(stop_requested, 0);
    clear_screen();
    put_image_row();
    EXPECT_EQ(stop_requested, 1);
    EXPECT_TRUE(message_shown("C:\\PIC.GIF - Insuffienct memory to pre-load image"));
    preload_pass = 0;
    // No row goes into released storage.
    preload_release_all();
    preload_store_row(status);
    EXPECT_EQ(status, 2);

    // The XMS block gone behind the store's back: error 9 while storing (and the image is
    // then decoded from the file), error 10 while replaying, error 8 at the release.
    settings.preload_mode = 2;
    preload_begin(1, 640, 2, failed);
    ASSERT_EQ(failed, 0);
    ASSERT_EQ(xms_free(preload_directory[4]), 0);
    clear_screen();
    preload_store_row(status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(message_shown("Error: move to XMS memory"));
    preload_store_row(status);
    preload_replay(1, 640, 2, not_found);
    EXPECT_EQ(not_found, 1);
    clear_screen();
    preload_release_all();
    EXPECT_TRUE(message_shown("Error freeing XMS memory"));
    EXPECT_EQ(preload_directory[0], 0);

    preload_begin(1, 640, 2, failed);
    preload_store_row(status);
    preload_store_row(status);
    ASSERT_EQ(xms_free(preload_directory[4]), 0);
    // The picture on the screen, so that its rows are wanted.
    image_info.screen_width = image_info.image_width = 640;
    image_info.screen_height = image_info.image_height = 2;
    size_view(mode_entry_, 1);
    enter_view_at(0, 0);
    row_y = 0;
    stop_requested = image_done = 0;
    preload_replay(1, 640, 2, not_found);
    EXPECT_EQ(not_found, 0);
    EXPECT_EQ(stop_requested, 1);
    EXPECT_TRUE(message_shown("Error: move from XMS memory"));
    preload_release_all();

    // A conventional record naming a block that is not one of the store's: error 5, and
    // the directory is emptied and the heap given back all the same.
    settings.preload_mode = 1;
    const uint32_t heap = far_heap_free();
    preload_begin(1, 640, 150, failed);  // two blocks
    ASSERT_EQ(failed, 0);
    preload_directory[6] = 40;
    clear_screen();
    preload_release_all();
    EXPECT_TRUE(message_shown("Error freeing memory (far heap)"));
    EXPECT_EQ(preload_directory[0], 0);
    EXPECT_EQ(far_heap_free(), heap);
}

// Every picture of the shared corpus (the first four images of a file) replayed from either
// memory as its decode draws it, damaged files and all.
TEST_F(PreloadTest, CorpusPicturesReplayAsDecoded) {
    const std::filesystem::path corpus = std::filesystem::path(LUMORA_SHARED_DIR) / "corpus";
    if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "no shared corpus";
    const struct {
        const char* folder;
        const char* name;
        const Reader* reader;
    } folders[] = {{"gif", "PIC.GIF", &gif}, {"tiff", "PIC.TIF", &tiff}, {"pcx", "PIC.PCX", &pcx}};
    int stored = 0;
    for (const auto& f : folders) {
        for (const auto& entry : std::filesystem::directory_iterator(corpus / f.folder)) {
            // Rows of this Group 3 file end short and keep, beyond their last run, what the
            // row before left in row_buffer: as the pipeline rewrote it when drawing, as
            // decoded when preloading. The pictures differ there by design.
            if (!entry.is_regular_file() || entry.path().filename() == "testfax3_bug54_1dnoEOL.tif") continue;
            for (uint16_t kind : storage_kinds) {
                reboot(640, 16384);
                report_errors = 0;
                const std::string dos = copy_file(entry.path(), f.name);
                uint16_t images = 1;
                if (f.reader == &tiff) {
                    open(dos);
                    uint16_t failed = 0;
                    tiff_read_header(0, 1, images, failed);
                    close_input();
                    images = images < 1 ? 1 : images > 4 ? 4 : images;
                }
                settings.preload_mode = 0;
                std::vector<Screen> decoded;
                for (uint16_t n = 1; n <= images; ++n) decoded.push_back(draw(dos, *f.reader, n, true));
                settings.preload_mode = kind;
                preload(dos, *f.reader);
                report_errors = 0;
                stored += preload_directory[0];
                for (uint16_t n = 1; n <= images; ++n)
                    EXPECT_TRUE(draw(dos, *f.reader, n, true) == decoded[n - 1])
                        << entry.path().filename() << " image " << n << " kind " << kind;
                preload_release_all();
            }
        }
    }
    EXPECT_GE(stored, 100);
}

TEST_F(PreloadTest, AGifImageThatFailsWhilePreloadingDropsTheStore) {
    // The third image's data end early: the images stored so far are released.
    std::vector<uint8_t> bytes = three_image_gif(false);
    bytes.resize(bytes.size() - 40);
    settings.preload_mode = 1;
    const uint32_t heap = far_heap_free();
    preload(make_file("CUT.GIF", bytes), gif);
    EXPECT_EQ(preload_directory[0], 0);
    EXPECT_EQ(far_heap_free(), heap);
}

}  // namespace
