// From file names to the viewer: opening by type (GIF, PCX, text), the messages for files
// that cannot be shown, the size query of the browser, every match of a list pattern in
// both directions, and the browser's tagged files once and round after round.
#include <cstdlib>
#include <cstring>

#include "console/browser_state.h"
#include "console/directory_scan.h"
#include "viewer_loop_fixture.h"

namespace {

// A 256-colour PCX picture of one colour (entry 5).
std::vector<uint8_t> flat_pcx(int width, int height, Rgb colour) {
    // Builds an uncompressed-header PCX: a 128-byte header, then each row as run-length runs of
    // palette entry 5, then byte 12 and a 768-byte palette in which only entry 5 carries the
    // colour.
    std::vector<uint8_t> b(128, 0);
    // Writes a 16-bit value low byte first at the given header offset.
    auto word = [&](size_t at, int v) {
        b[at] = uint8_t(v & 0xFF);
        b[at + 1] = uint8_t(v >> 8);
    };
    b[0] = 10;  // manufacturer
    b[1] = 5;   // version 3.0 with a 256-colour table
    b[2] = 1;   // run-length encoding
    b[3] = 8;   // bits per pixel
    // The header holds the last column and row, not the size: a 320 x 200 picture stores 319 and
    // 199.
    word(8, width - 1);
    word(10, height - 1);
    b[65] = 1;  // planes
    // With one 8-bit plane a scan line is exactly `width` bytes, so no padding follows the runs of
    // a row.
    word(66, width);
    word(68, 1);
    // A run byte keeps its count in the low six bits with the top two set, so runs hold at most 63
    // pixels: a 320-pixel row becomes five runs of 63 and one of 5, twelve bytes in all.
    for (int y = 0; y < height; ++y)
        for (int left = width; left > 0;) {
            int n = left < 63 ? left : 63;
            b.push_back(uint8_t(0xC0 | n));
            b.push_back(5);
            left -= n;
        }
    // Byte 12 marks the start of the 256-entry palette at the end of the file; every entry but 5
    // stays black.
    b.push_back(12);
    for (int i = 0; i < 256; ++i) {
        const Rgb c = i == 5 ? colour : Rgb{0, 0, 0};
        b.push_back(c.r);
        b.push_back(c.g);
        b.push_back(c.b);
    }
    return b;
}

// Three clearly different colours, so the centre pixel alone tells which file or page was on the
// screen.
const Rgb red{200, 40, 40}, green{40, 200, 40}, blue{40, 40, 200};

class ImageLoadingTest : public ViewerLoopTest {
  protected:
    void SetUp() override {
        ViewerLoopTest::SetUp();
        // Every test here shows pictures through the mode 13h entry, 320 x 200 in 256 colours.
        settings.video_mode = entry_of(0x13);
    }
    // The pictures are one colour throughout, so the centre pixel stands for the whole frame while
    // staying clear of any border.
    static uint32_t centre_colour(const Snap& s) {
        return pixel_at(s.frame, s.frame.width / 2, s.frame.height / 2);
    }
};

TEST_F(ImageLoadingTest, EachTypeGoesToItsReader) {
    make_current(write_file("RED.GIF", flat_gif(320, 200, red)));
    script("{snap gif}{Esc}");
    run_view_file();
    EXPECT_EQ(centre_colour(snap("gif")), rgb_of(red));

    make_current(write_file("GREEN.PCX", flat_pcx(320, 200, green)));
    script("{snap pcx}{Esc}");
    run_view_file();
    EXPECT_EQ(centre_colour(snap("pcx")), rgb_of(green));

    // CRLF line ends in the file; the snapped text shows each line break as a single '\n'.
    const std::string text = "first line\r\nsecond line\r\n";
    make_current(write_file("NOTE.TXT", std::vector<uint8_t>(text.begin(), text.end())));
    script("{snap text}{Esc}");
    run_view_file();
    ASSERT_TRUE(snap("text").text_mode);
    EXPECT_EQ(snap("text").text.substr(0, 23), "first line\nsecond line");
}

TEST_F(ImageLoadingTest, TypeSettingOverridesTheName) {
    make_current(write_file("PICTURE.DAT", flat_gif(320, 200, blue)));
    // With the type forced to GIF the .DAT name is read as a GIF instead of giving the
    // unknown-extension message below.
    settings.image_type = image_type_code::gif;
    script("{snap shown}{Esc}");
    run_view_file();
    EXPECT_EQ(centre_colour(snap("shown")), rgb_of(blue));
}

TEST_F(ImageLoadingTest, MissingFileIsReported) {
    make_current(dos_name("MISSING.GIF"));
    // A file that cannot be opened still lets a list go on to its next name.
    EXPECT_EQ(run_view_file().key_result, key_result_next);
    EXPECT_EQ(screen_text(), "Cannot open " + dos_name("MISSING.GIF"));
    EXPECT_FALSE(input_file.is_open);
}

TEST_F(ImageLoadingTest, UnknownExtensionIsReported) {
    make_current(write_file("PICTURE.DAT", flat_gif(320, 200, blue)));
    settings.preload_mode = 0;  // no "   Loading..." in front of the line
    run_view_file();
    std::string shown = screen_text();
    // The message wraps at the screen edge and screen_text marks the wrap with '\n', so removing
    // those rejoins the single line.
    std::erase(shown, '\n');  // the line is longer than the screen
    EXPECT_EQ(shown, dos_name("PICTURE.DAT") + " - name must end in  .GIF, .TIF, .PCX or .TXT if Type=Auto");
    EXPECT_FALSE(input_file.is_open);
}

TEST_F(ImageLoadingTest, ReaderErrorEndsTheFile) {
    make_current(write_file("BROKEN.GIF", {'N', 'O', 'T', ' ', 'G', 'I', 'F'}));
    EXPECT_EQ(run_view_file().key_result, key_result_next);
    EXPECT_NE(screen_text().find("Not valid GIF file"), std::string::npos) << screen_text();
    EXPECT_FALSE(input_file.is_open);
}

TEST_F(ImageLoadingTest, SizeQuery) {
    // Each output starts at 1 so the test proves the query writes all three.
    uint16_t height = 1, width = 1, colours = 1;
    make_current(write_file("BIG.GIF", TestPicture::ramp(640, 400).gif()));
    image_size_query(height, width, colours);
    EXPECT_EQ(height, 400);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(colours, 256);
    EXPECT_FALSE(input_file.is_open);
}

// The browser's screen stays as it is: the failures are silent.
TEST_F(ImageLoadingTest, SizeQueryOfWhatCannotBeRead) {
    write_file("BROKEN.GIF", {'N', 'O', 'T'});
    write_file("PICTURE.DAT", flat_gif(32, 20, blue));
    // Four failures in turn: no name, a missing file, a file that is not a GIF, and an unknown
    // extension; each must give zeros, leave the screen and the open file as they were, and leave
    // report_errors at 1.
    for (std::string name :
         {std::string(), dos_name("MISSING.GIF"), dos_name("BROKEN.GIF"), dos_name("PICTURE.DAT")}) {
        make_current(name);
        const std::string before = screen_text();
        uint16_t height = 1, width = 1, colours = 1;
        image_size_query(height, width, colours);
        EXPECT_EQ(height, 0) << name;
        EXPECT_EQ(width, 0) << name;
        EXPECT_EQ(colours, 0) << name;
        EXPECT_EQ(screen_text(), before) << name;
        EXPECT_FALSE(input_file.is_open);
        EXPECT_EQ(report_errors, 1);
    }
}

// Three files matching A*.GIF, and one that does not match.
class MatchingFilesTest : public ImageLoadingTest {
  protected:
    // Three files match A*.GIF; B1.GIF checks that the pattern really filters.
    void SetUp() override {
        ImageLoadingTest::SetUp();
        write_file("A1.GIF", flat_gif(320, 200, red));
        write_file("A2.GIF", flat_gif(320, 200, green));
        write_file("A3.GIF", flat_gif(320, 200, blue));
        write_file("B1.GIF", flat_gif(320, 200, red));
        set_pattern("A*.GIF");
    }
    void set_pattern(const std::string& name) {
        // snprintf truncates to the buffer and always ends it with a zero byte.
        std::snprintf(list_pattern, sizeof list_pattern, "%s", dos_name(name).c_str());
    }
    struct Run {
        // Status starts at 99 so the tests see that show_matching_files sets it.
        uint16_t status = 99, key_result = 0;
    };
    // start_at_last 0 begins at the first match and 1 at the last; key_result is passed in as the
    // caller's current value and comes back changed.
    static Run show(uint16_t start_at_last, uint16_t key_result = key_result_next) {
        Run run;
        run.key_result = key_result;
        const char* key_text = "";
        show_matching_files(start_at_last, run.status, run.key_result, key_text);
        return run;
    }
    // The three matches in search order.
    std::vector<std::string> matches() {
        std::vector<std::string> names;
        // find_list_match(0) starts the search and (1) continues it until list_search_error is
        // set; the tests compare against this order rather than assuming A1, A2, A3.
        for (find_list_match(0); !list_search_error; find_list_match(1)) names.push_back(current_file_name);
        return names;
    }
};

TEST_F(MatchingFilesTest, ForwardsThroughEveryMatch) {
    const std::vector<std::string> names = matches();
    ASSERT_EQ(names.size(), 3u);
    // The third PgDn moves past the last match, which ends the list with key_result_next.
    script("{snap 1}{PgDn}{snap 2}{PgDn}{snap 3}{PgDn}");
    Run run = show(0);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.key_result, key_result_next);
    EXPECT_TRUE(script_used_up());
    EXPECT_EQ(snap("1").file, names[0]);
    EXPECT_EQ(snap("2").file, names[1]);
    EXPECT_EQ(snap("3").file, names[2]);
}

TEST_F(MatchingFilesTest, FromTheLastMatchBackwards) {
    const std::vector<std::string> names = matches();
    ASSERT_EQ(names.size(), 3u);
    // Both PgUp and Bksp step back one match.
    script("{snap 3}{PgUp}{snap 2}{Bksp}{snap 1}{PgUp}");
    Run run = show(1);
    EXPECT_EQ(run.status, 0);
    // Back from the first match: the caller goes on to its previous name.
    EXPECT_EQ(run.key_result, key_result_previous);
    EXPECT_EQ(snap("3").file, names[2]);
    EXPECT_EQ(snap("2").file, names[1]);
    EXPECT_EQ(snap("1").file, names[0]);
}

TEST_F(MatchingFilesTest, EscapeStopsTheList) {
    script("{PgDn}{Esc}");
    EXPECT_EQ(show(0).key_result, key_result_stop);
    EXPECT_TRUE(script_used_up());
}

TEST_F(MatchingFilesTest, EmptyPattern) {
    list_pattern[0] = 0;
    Run run = show(0);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(screen_text(), "No file specified");
}

TEST_F(MatchingFilesTest, NoMatchWaitsForAKey) {
    set_pattern("Z*.GIF");
    Run run = show(0);
    EXPECT_EQ(run.status, 3);
    // With no key scripted the wait ends as "next"; the second call shows that Esc during that
    // wait stops the list.
    EXPECT_EQ(run.key_result, key_result_next);  // no key: the list goes on
    EXPECT_EQ(screen_text(), "Cannot find file " + dos_name("Z*.GIF"));

    script("{Esc}");
    EXPECT_EQ(show(0).key_result, key_result_stop);
}

// The browser's tags are directory positions of browse_path's matches.
class TaggedFilesTest : public MatchingFilesTest {
  protected:
    void SetUp() override {
        MatchingFilesTest::SetUp();
        // *.GIF matches all four files, so positions 1 to 4 exist; scan_entries returns nullptr
        // when the scan succeeds.
        std::snprintf(settings.browse_path, sizeof settings.browse_path, "%s", dos_name("*.GIF").c_str());
        ASSERT_EQ(scan_entries(), nullptr);
        ASSERT_EQ(total_count, 4);
    }
    static std::string name_at(uint16_t position) {
        // Makes the file at that directory position current and returns its name, for comparing
        // with the snapped file.
        select_match(position);
        return current_file_name;
    }
    static void tag(std::initializer_list<uint16_t> positions) {
        // selection[0] holds the number of tags and the positions follow from index 1, in the
        // order tagged.
        selection[0] = uint16_t(positions.size());
        uint16_t i = 1;
        for (uint16_t p : positions) selection[i++] = p;
    }
};

TEST_F(TaggedFilesTest, InTagOrder) {
    tag({3, 1});
    // Enter and PgDn both go on to the next tag; PgDn on the last one ends the view.
    script("{snap first}{Enter}{snap second}{PgDn}");
    view_tagged_files(0);
    EXPECT_TRUE(script_used_up());
    EXPECT_EQ(snap("first").file, name_at(3));
    EXPECT_EQ(snap("second").file, name_at(1));
}

TEST_F(TaggedFilesTest, BackAtTheFirstTagStaysThere) {
    tag({2, 4});
    // PgUp at the first tag shows that tag again instead of leaving.
    script("{PgUp}{snap again}{PgDn}{snap next}{Esc}");
    view_tagged_files(0);
    EXPECT_TRUE(script_used_up());
    EXPECT_EQ(snap("again").file, name_at(2));
    EXPECT_EQ(snap("next").file, name_at(4));
}

TEST_F(TaggedFilesTest, RepeatRunsRoundsUntilEscape) {
    tag({1, 2});
    // Cleared first so the check at the end proves the repeat showed the title screen.
    title_screen_shown = 0;
    script("{snap a}{Enter}{snap b}{Enter}{snap a_again}{Enter}{snap b_again}{Esc}");
    view_tagged_files(1);
    EXPECT_TRUE(script_used_up());
    EXPECT_EQ(snap("a").file, name_at(1));
    EXPECT_EQ(snap("b").file, name_at(2));
    EXPECT_EQ(snap("a_again").file, name_at(1));
    EXPECT_EQ(snap("b_again").file, name_at(2));
    // The title screen is shown between the rounds and after the last.
    EXPECT_TRUE(title_screen_shown);
}

TEST_F(TaggedFilesTest, EmptySelectionShowsNothing) {
    tag({});
    view_tagged_files(1);
    EXPECT_EQ(current_graphics_mode, 0);
}

// A round that reaches no file at all would repeat for ever: it ends instead.
TEST_F(TaggedFilesTest, RepeatOfNothingShowableEnds) {
    // Position 99 is past the four scanned entries, so a round finds nothing to show.
    tag({99});
    view_tagged_files(1);
    EXPECT_EQ(current_graphics_mode, 0);
}

}  // namespace

namespace {

// A TIFF file holding three pictures, made by ImageMagick.
class MultiImageTest : public ImageLoadingTest {
  protected:
    void SetUp() override {
        ImageLoadingTest::SetUp();
        // Asks ImageMagick for one uncompressed palette TIFF of three flat 320 x 200 pages in the
        // red, green and blue above; stderr is discarded and a failed command skips the test.
        const std::string command =
            "convert -size 320x200 xc:'rgb(200,40,40)' xc:'rgb(40,200,40)' "
            "xc:'rgb(40,40,200)' -type Palette -depth 8 -compress none '" +
            host_path("THREE.TIF").string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) GTEST_SKIP() << "ImageMagick convert is not available";
        make_current(dos_name("THREE.TIF"));
    }
};

TEST_F(MultiImageTest, PagesForwardsAndBack) {
    script("{snap 1}{PgDn}{snap 2}{PgDn}{snap 3}{PgDn}");
    EXPECT_EQ(run_view_file().key_result, key_result_next);  // PgDn on the last ends the file
    EXPECT_TRUE(script_used_up());
    EXPECT_EQ(centre_colour(snap("1")), rgb_of(red));
    EXPECT_EQ(centre_colour(snap("2")), rgb_of(green));
    EXPECT_EQ(centre_colour(snap("3")), rgb_of(blue));

    // PgUp on the first image ends the file with "previous", for the list to go back.
    script("{PgDn}{snap second}{PgUp}{snap first}{PgUp}");
    EXPECT_EQ(run_view_file().key_result, key_result_previous);
    EXPECT_TRUE(script_used_up());
    EXPECT_EQ(centre_colour(snap("second")), rgb_of(green));
    EXPECT_EQ(centre_colour(snap("first")), rgb_of(red));
}

TEST_F(MultiImageTest, EscapeEndsTheFileAtOnce) {
    script("{Esc}");
    EXPECT_EQ(run_view_file().key_result, key_result_stop);
    EXPECT_TRUE(script_used_up());
}

}  // namespace
