// Text files measured by the header call, their lines read back, and long files drawn
// through the row pipeline on the text screen from the line the view starts at.
#include "readers/text_reader.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <random>

#include "buffered_test_files.h"
#include "readers/image_info.h"
#include "video/mode_selection.h"
#include "video/video_mode.h"
#include "viewer/file_type.h"
#include "viewer/image_mode.h"
#include "viewer/row_interface.h"
#include "viewer/view_geometry.h"

namespace {

class TextReaderTest : public ReaderFilesTest {
  protected:
    std::string make_text(const std::string& text) {
        return make_file("T.TXT", std::vector<uint8_t>(text.begin(), text.end()));
    }

    // The lines as the decoder fills row_buffer for them: blanks to the picture's width.
    std::vector<std::string> lines_read() {
        std::vector<std::string> lines;
        uint16_t status = 0;
        seek_input(text_start_pos, status);
        for (;;) {
            std::memset(row_buffer, ' ', image_info.image_width);
            read_text_line(1);
            if (!text_line_ended) break;
            lines.emplace_back(reinterpret_cast<const char*>(row_buffer), image_info.image_width);
        }
        return lines;
    }

    // Draws the text file on the text screen as the viewer does, with `first_line` of the
    // file on the screen's top row; `after_header` runs between the header and the decode.
    uint16_t draw_text(const std::string& dos, uint16_t first_line,
                       const std::function<void()>& after_header = {}) {
        open(dos);
        uint16_t failed = 0;
        text_read_header(0, failed);
        if (failed) return failed;
        if (after_header) after_header();
        uint16_t error = 0;
        video_mode_setup(0, error);
        file_type = file_type_text;
        settings.video_mode = text_mode_entry;
        settings.prescale_mode = 2;
        settings.scale_x_percent = settings.scale_y_percent = 100;
        compute_view_size();
        view.pan_x = 0;
        view.pan_y = first_line;
        view.view_last_x = uint16_t(view.view_width - 1);
        view.view_last_y = uint16_t(first_line + view.view_height - 1);
        enter_image_mode();
        compute_scale(view.view_width, view.view_height);
        view.clip_min_x = view.pan_x;
        view.clip_min_y = view.pan_y;
        view.clip_max_x = view.view_last_x;
        view.clip_max_y = view.view_last_y;
        key_queue[0] = 0;
        text_decode(failed);
        close_input();
        return failed;
    }

    // Lines "Line nnnn" made up to `width` columns with dots, LF-ended.
    static std::string numbered_lines(int count, int width) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            char line[16];
            std::snprintf(line, sizeof line, "Line %04d", i);
            std::string l = line;
            l.resize(size_t(width), '.');
            text += l + "\n";
        }
        return text;
    }

    // Turns every line end before `position` of the host file into '#': a reader that
    // started there would see one long line instead of the lines that were measured.
    void join_lines_before(uint32_t position) {
        std::fstream file(directory_ / "T.TXT", std::ios::in | std::ios::out | std::ios::binary);
        std::vector<char> head(position);
        file.read(head.data(), std::streamsize(position));
        for (char& c : head)
            if (c == '\n' || c == '\r') c = '#';
        file.seekp(0);
        file.write(head.data(), std::streamsize(position));
    }
};

TEST_F(TextReaderTest, LineEndsTabsAndUnendedLastLines) {
    struct Case {
        const char* what;
        std::string bytes;
        uint16_t width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR LF and LF", "ab\r\ncd\n", 2, {"ab", "cd"}},
        {"LF CR is one line end", "ab\n\rcd\r\n", 2, {"ab", "cd"}},
        {"CR, then CR LF: an empty line between", "ab\r\r\ncd\r\n", 2, {"ab", "  ", "cd"}},
        {"CR alone and LF alone", "a\rb\nc\n\n", 1, {"a", "b", "c", " "}},
        {"LF CR, then LF", "ab\n\r\n", 2, {"ab", "  "}},
        {"a tab to column 8", "a\tb\n", 9, {"a       b"}},
        {"a tab at column 8 to 16", "12345678\tx\r\n", 17, {"12345678        x"}},
        {"a tab at column 7 moves one column", "1234567\tx\n", 9, {"1234567 x"}},
        {"a lone tab", "\t\n", 8, {"        "}},
        {"a last line with no line end", "ab\ncdefg", 2, {"ab"}},
        {"a last line ended by the file's last byte", "ab\rcd\r", 2, {"ab", "cd"}},
        {"an empty file", "", 0, {}},
        {"a single line end", "\n", 0, {""}},
        {"other bytes are characters", std::string("a\0b\x1A\n", 5), 4, {std::string("a\0b\x1A", 4)}},
    };
    for (const Case& c : cases) {
        SetUp();
        open(make_text(c.bytes));
        uint16_t failed = 0;
        text_read_header(0, failed);
        EXPECT_EQ(failed, 0) << c.what;
        EXPECT_EQ(image_info.image_width, c.width) << c.what;
        EXPECT_EQ(image_info.screen_width, c.width) << c.what;
        EXPECT_EQ(image_info.image_height, c.lines.size()) << c.what;
        EXPECT_EQ(image_info.screen_height, c.lines.size()) << c.what;
        EXPECT_EQ(image_info.colour_count, 1) << c.what;
        EXPECT_EQ(text_file_size, c.bytes.size()) << c.what;
        EXPECT_EQ(lines_read(), c.lines) << c.what;
        close_input();
    }
}

TEST_F(TextReaderTest, LinesWiderThanTheRowBufferAreRefused) {
    struct Case {
        std::string line;
        uint16_t failed;
    };
    const Case cases[] = {
        {std::string(7210, 'x'), 0},           {std::string(7211, 'x'), 1},
        {std::string(7202, 'x') + "\txx", 0},   // the tab reaches 7208
        {std::string(7203, 'x') + "\txxx", 1},  // the tab reaches 7208
        {std::string(7208, 'x') + "\t", 1},     // a tab at a multiple of 8 moves 8 columns
        {std::string(70000, 'x'), 1},           // wider than 16 bits can count
    };
    for (const Case& c : cases) {
        SetUp();
        open(make_text("short\n" + c.line + "\r\n"));
        uint16_t failed = 0;
        text_read_header(0, failed);
        EXPECT_EQ(failed, c.failed) << c.line.size();
        EXPECT_EQ(screen_text().find("Text too wide") != std::string::npos, c.failed == 1) << screen_text();
        close_input();
    }
}

TEST_F(TextReaderTest, InformationScreen) {
    std::strcpy(current_file_name, "C:\\DOCS\\README.TXT");
    open(make_text(numbered_lines(130, 20) + "no end"));
    uint16_t failed = 0;
    text_read_header(1, failed);
    close_input();
    const std::string text = screen_text();
    EXPECT_NE(text.find("Text File: C:\\DOCS\\README.TXT"), std::string::npos) << text;
    EXPECT_NE(text.find("Max. width = 20    Number of lines = 130   Size = 2736"), std::string::npos) << text;
}

TEST_F(TextReaderTest, EveryHundredAndTwentyEighthLineIsIndexed) {
    std::string text = numbered_lines(300, 10);
    open(make_text(text));
    uint16_t failed = 0;
    text_read_header(0, failed);
    close_input();
    EXPECT_EQ(text_index_count, 3);
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(line_index[k], k * 128 * 11) << k;
}

TEST_F(TextReaderTest, AViewFromLine300StartsReadingAtLine256) {
    const std::string dos = make_text(numbered_lines(400, 100));
    // The lines before 256 are joined once measured: a reader that went back there would
    // read them again from the file (which is larger than the input buffer).
    ASSERT_EQ(draw_text(dos, 300,
                        [&] {
                            ASSERT_EQ(line_index[2], 256u * 101);
                            join_lines_before(line_index[2]);
                        }),
              0);
    const std::string screen = screen_text();
    EXPECT_EQ(screen.substr(0, 9), "Line 0300") << screen;
    const std::string last = "Line 0" + std::to_string(300 + view.view_height - 1);
    const std::string below = "Line 0" + std::to_string(300 + view.view_height);
    EXPECT_NE(screen.find(last), std::string::npos) << screen;
    EXPECT_EQ(screen.find(below), std::string::npos) << screen;
    EXPECT_EQ(screen.find('#'), std::string::npos) << screen;
}

TEST_F(TextReaderTest, LinesBeyond6400AreReachedFromLine6272) {
    const std::string dos = make_text(numbered_lines(6600, 12));
    ASSERT_EQ(draw_text(dos, 6500,
                        [&] {
                            EXPECT_EQ(text_index_count, text_index_entries);
                            ASSERT_EQ(line_index[49], 6272u * 13);
                            join_lines_before(line_index[49]);
                        }),
              0);
    EXPECT_EQ(screen_text().substr(0, 9), "Line 6500") << screen_text();
}

TEST_F(TextReaderTest, AViewBelowTheLastLineShowsNothing) {
    // A longer file first, so that index entries beyond this file's lines hold old positions.
    const std::string dos = make_text(numbered_lines(600, 10));
    open(dos);
    uint16_t failed = 0;
    text_read_header(0, failed);
    close_input();
    SetUp();
    const std::string short_file = make_text(numbered_lines(200, 10));
    ASSERT_EQ(draw_text(short_file, 400), 0);
    EXPECT_EQ(screen_text().find("Line"), std::string::npos) << screen_text();
}

TEST_F(TextReaderTest, RandomBytesAreMeasuredAsTheyAreRead) {
    // Line ends, tabs and other bytes in any order: the lines read back are as many and as
    // wide as the header counted.
    std::mt19937 random(99);
    const uint8_t alphabet[] = {'\r', '\n', '\t', 'a', 0, 0x1A, 0xFF};
    for (int variant = 0; variant < 40; ++variant) {
        SetUp();
        std::string bytes(std::uniform_int_distribution<size_t>(0, 3000)(random), ' ');
        for (char& c : bytes) c = char(alphabet[random() % std::size(alphabet)]);
        open(make_text(bytes));
        uint16_t failed = 0;
        text_read_header(0, failed);
        ASSERT_EQ(failed, 0);
        std::vector<std::string> lines = lines_read();
        EXPECT_EQ(lines.size(), image_info.image_height) << variant;
        close_input();
    }
}

}  // namespace
