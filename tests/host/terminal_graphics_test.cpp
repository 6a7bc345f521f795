/*
 * Exercises picture output to terminals. It checks the base64, sixel, kitty and iTerm encoders
 * against exact bytes, and sixel also through libsixel when it is installed. It also covers the
 * parsing of terminal answers to the graphics query, the choice of protocol from those answers and
 * the environment, the query itself over pipes, scale_to_fit, and GraphicsPainter. The painter
 * tests show the order of calls: resize with the terminal geometry, then paint for each frame,
 * returning the bytes to write, then leave to clear the screen. A paint after leave starts again
 * with a full redraw.
 */
#include "host/terminal_graphics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "host/graphics_encoders.h"
#include "host/snapshot.h"

namespace host {
namespace {

// Colours are 0xRRGGBB.
constexpr uint32_t W = 0xFFFFFF, K = 0x000000, R = 0xFF0000, B = 0x0000FF;

pc::Frame frame_of(int width, int height, std::vector<uint32_t> pixels, double aspect = 0) {
    pc::Frame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels = std::move(pixels);
    // With no aspect given, the display aspect equals the pixel ratio, so the pixels are square.
    frame.display_aspect = aspect > 0 ? aspect : double(width) / height;
    return frame;
}

TEST(GraphicsEncoders, Base64) {
    struct Case {
        std::string bytes, text;
    } cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                 {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xff\xfe\x00", 3), "//4A"}};
    // Uses the standard alphabet with '=' padding; the last case keeps its NUL because it gives
    // the length.
    for (const Case& c : cases) EXPECT_EQ(base64(c.bytes), c.text) << c.bytes;
}

TEST(GraphicsEncoders, SixelPaletteBandsAndRuns) {
    // Every sixel opens with DCS 0;1;0 q and raster attributes of aspect 1:1, followed by the
    // width and height of the rows sent.
    const std::string start = "\x1bP0;1;0q\"1;1;";
    // Registers are set as #n;2;r;g;b in percent, so 0x336699 gives 20;40;60. Each character is 63
    // plus a band's six rows as bits, bit 0 on top. In the 4x3 case, white's first column covers
    // rows 0 to 2, giving 63 + 7 = 'F', and black's middle columns cover only row 1, giving 63 + 2
    // = 'A'. '$' goes back for the next colour, '-' starts the next band, and '!5~' repeats a full
    // column five times. Leading empty columns are '?', trailing ones are left off, and an empty
    // row range gives no sequence at all.
    struct Case {
        const char* what;
        pc::Frame frame;
        int top, bottom;
        std::string sixel;
    } cases[] = {
        {"2x2 checker: one character per column, bit 0 the top row", frame_of(2, 2, {R, B, B, R}), 0, 2,
         start + "2;2#0;2;100;0;0#1;2;0;0;100#0@A$#1A@\x1b\\"},
        {"4x3 with a hole: a colour starts at its first column",
         frame_of(4, 3, {W, W, W, W, W, K, K, W, W, W, W, W}), 0, 3,
         start + "4;3#0;2;100;100;100#1;2;0;0;0#0FDDF$#1?AA\x1b\\"},
        {"the same from row 1: the rows' own size and colours",
         frame_of(4, 3, {W, W, W, W, W, K, K, W, W, W, W, W}), 1, 3,
         start + "4;2#0;2;100;100;100#1;2;0;0;0#0BAAB$#1?@@\x1b\\"},
        {"5x7 of one colour: repeats and a second band", frame_of(5, 7, std::vector<uint32_t>(35, 0x336699)),
         0, 7, start + "5;7#0;2;20;40;60#0!5~-#0!5@\x1b\\"},
        {"no rows: nothing", frame_of(2, 2, {R, B, B, R}), 1, 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(encode_sixel(c.frame, c.top, c.bottom), c.sixel) << c.what;
}

TEST(GraphicsEncoders, KittyChunksOf4096Base64Bytes) {
    // The first chunk carries the keys: transmit and show a PNG under the given id with placement
    // 1, with no replies and no cursor move. Later chunks carry only m, which is 1 while more
    // follow and 0 on the last.
    const std::string first = "\x1b_Ga=T,f=100,i=7,p=1,q=2,C=1,";
    // A chunk holds 4096 base64 characters, which is 3072 bytes of PNG. So 3073 bytes make 4100
    // characters, split 4096 + 4, and 6200 bytes make 8268, split 4096 + 4096 + 76.
    struct Case {
        size_t png_size;
        std::vector<std::pair<std::string, size_t>> chunks;  // the keys and the size of each payload
    } cases[] = {
        {3, {{first + "m=0;", 4}}},
        {3072, {{first + "m=0;", 4096}}},  // exactly one full chunk
        {3073, {{first + "m=1;", 4096}, {"\x1b_Gm=0;", 4}}},
        {6200, {{first + "m=1;", 4096}, {"\x1b_Gm=1;", 4096}, {"\x1b_Gm=0;", 76}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.png_size);
        std::string png(c.png_size, 'x');
        std::string data = base64(png), expected;
        size_t at = 0;
        for (auto& [keys, size] : c.chunks) {
            expected += keys + data.substr(at, size) + "\x1b\\";
            at += size;
        }
        // Checks the table itself: its payload sizes must add up to the whole base64 text.
        EXPECT_EQ(at, data.size());
        EXPECT_EQ(encode_kitty(png, 7), expected);
    }
    // Uses the kitty delete-all command, with replies suppressed.
    EXPECT_EQ(kitty_delete_all(), "\x1b_Ga=d,d=A,q=2\x1b\\");
}

TEST(GraphicsEncoders, ItermInlineFile) {
    // An OSC 1337 File carries the raw byte count in size, the box in pixels and the base64
    // payload, ended by BEL.
    EXPECT_EQ(encode_iterm("abc", 640, 400),
              "\x1b]1337;File=inline=1;size=3;width=640px;height=400px;preserveAspectRatio=0;"
              "doNotMoveCursor=1:YWJj\a");
}

// libsixel's sixel2png reads sixel (ImageMagick 6's reader decodes even its own sixel
// as black): what it decodes is the picture, for a palette picture exactly
// and for one of more colours than sixel registers nearly.
TEST(GraphicsEncoders, SixelDecodedByLibsixel) {
    // Both tools must run; otherwise the test is skipped rather than failed.
    if (std::system("sixel2png -V >/dev/null 2>&1 && convert -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sixel2png (libsixel-bin) or ImageMagick is not installed";
    // The process id keeps concurrent runs out of each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("lumora_sixel_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* what;
        int colours;
        int tolerance;  // per component
    } cases[] = {{"16 colours", 16, 0}, {"4096 colours", 4096, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pc::Frame frame = frame_of(67, 45, std::vector<uint32_t>(67 * 45));
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                // The index mixes x, y and x*y so that neighbouring pixels differ. Sixteen colours
                // are greys in steps of 0x0F. For 4096, each nibble times 0x11 makes one channel,
                // so i = 0x123 gives 0x332211.
                int i = (x * 7 + y * 13 + x * y) % c.colours;
                frame.pixels[size_t(y) * frame.width + x] =
                    c.colours == 16
                        ? uint32_t(i * 0x0F0F0F)
                        : uint32_t((i & 15) * 0x110000 + (i >> 4 & 15) * 0x1100 + (i >> 8) * 0x11);
            }
        std::string sixel = encode_sixel(frame, 0, frame.height);
        { std::ofstream((dir / "p.six").string(), std::ios::binary) << sixel; }
        std::string command = "sixel2png < " + (dir / "p.six").string() +
                              " | convert png:- -depth 8 rgb:" + (dir / "p.rgb").string();
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream in((dir / "p.rgb").string(), std::ios::binary);
        std::string rgb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(rgb.size(), size_t(frame.width) * frame.height * 3);
        int worst = 0;
        for (size_t i = 0; i < frame.pixels.size(); ++i)
            for (int k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(int(uint8_t(rgb[i * 3 + k])) -
                                                 int(frame.pixels[i] >> (16 - 8 * k) & 0xFF)));
        // Registers hold percent: 1% is up to 2.55 apart.
        EXPECT_LE(worst, c.tolerance + 3);
    }
    std::filesystem::remove_all(dir);
}

// take_terminal_answers removes the answers it recognises from input and appends every other byte
// to keys. Kitty support comes from an OK reply to image 31, and sixel from attribute 4 after the
// class in the device attributes. iTerm comes from its cell-size report, and the cell size from
// CSI 6;height;width t, so 6;13;6t gives 6 wide and 13 high. complete is set once the device
// attributes arrive.
TEST(TerminalGraphics, AnswersOfTerminals) {
    struct Case {
        const char* terminal;
        std::string answer;
        bool complete, kitty, sixel, iterm;
        int cell_width, cell_height;
        std::string keys, left;
    } cases[] = {
        {"xterm -ti vt340", "\x1b[6;13;6t\x1b[?63;1;2;4;6;9;15;16;22;28c", true, false, true, false, 6, 13,
         "", ""},
        {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c", true, true, false, false, 10, 20, "", ""},
        {"kitty refusing", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c", true, false, false, false, 0, 0, "",
         ""},
        {"VTE without sixel", "\x1b[?65;1;9c", true, false, false, false, 0, 0, "", ""},
        {"class 4 is not sixel", "\x1b[?4;6c", true, false, false, false, 0, 0, "", ""},
        {"iTerm2 on a Retina screen, OSC ended by BEL",
         "\x1b]1337;ReportCellSize=17.0;8.0;2.0\a\x1b[6;34;16t\x1b[?62;4c", true, false, true, true, 16, 34,
         "", ""},
        {"keys typed meanwhile stay keys, in order", "j\x1b[A\x1b[?62;4cq", true, false, true, false, 0, 0,
         "j\x1b[A", "q"},
        {"an answer cut off waits for the rest", "x\x1b[?62;", false, false, false, false, 0, 0, "x",
         "\x1b[?62;"},
        {"a lone Esc may begin an answer", "\x1b", false, false, false, false, 0, 0, "", "\x1b"},
        {"nothing", "", false, false, false, false, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terminal);
        std::string input = c.answer, keys;
        TerminalAnswers answers;
        take_terminal_answers(input, answers, keys);
        // Whatever follows the device attributes is left for the keyboard too.
        if (answers.complete) {
            keys += input;
            input.clear();
        }
        EXPECT_EQ(answers.complete, c.complete);
        EXPECT_EQ(answers.kitty, c.kitty);
        EXPECT_EQ(answers.sixel, c.sixel);
        EXPECT_EQ(answers.iterm, c.iterm);
        EXPECT_EQ(answers.cell_width, c.cell_width);
        EXPECT_EQ(answers.cell_height, c.cell_height);
        // Keys typed before and between the answers come first, then whatever followed the device
        // attributes.
        EXPECT_EQ(keys, c.keys + (c.complete ? c.left : ""));
        // Bytes that may begin an answer stay in input to wait for more; only the bytes before
        // them go to keys.
        if (!c.complete) {
            EXPECT_EQ(input, c.left);
        }
    }
}

// With automatic, kitty wins over iTerm and iTerm over sixel, since the kitty and iTerm answers
// here also report sixel; with nothing reported, blocks are used. TERM_PROGRAM iTerm.app selects
// iTerm without any answer unless a multiplexer is in between. An explicit choice stands whatever
// the terminal answered.
TEST(TerminalGraphics, ChoiceOfProtocol) {
    TerminalAnswers none, sixel, kitty, iterm;
    none.complete = sixel.complete = kitty.complete = iterm.complete = true;
    sixel.sixel = kitty.sixel = iterm.sixel = true;
    kitty.kitty = true;
    iterm.iterm = true;
    using G = TerminalGraphics;
    struct Case {
        G wanted;
        TerminalAnswers answers;
        const char* term_program;
        bool multiplexer;
        G chosen;
    } cases[] = {
        {G::automatic, kitty, nullptr, false, G::kitty},
        {G::automatic, iterm, nullptr, false, G::iterm},
        {G::automatic, sixel, nullptr, false, G::sixel},
        {G::automatic, none, nullptr, false, G::blocks},
        {G::automatic, TerminalAnswers{}, nullptr, false, G::blocks},  // no answer in time
        {G::automatic, none, "iTerm.app", false, G::iterm},
        {G::automatic, none, "iTerm.app", true, G::blocks},
        {G::sixel, none, nullptr, false, G::sixel},
        {G::blocks, kitty, nullptr, false, G::blocks},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.chosen, choose_terminal_graphics(c.wanted, c.answers, c.term_program, c.multiplexer))
            << terminal_graphics_name(c.wanted) << " " << (c.term_program ? c.term_program : "");
}

// The query through a pipe standing for the terminal: what is waiting is read, and with
// no answer the query gives up after its time-out.
TEST(TerminalGraphics, QueryReadsTheAnswerOrGivesUp) {
    struct Case {
        std::string waiting;
        bool kitty, complete;
        std::string keys;
    } cases[] = {{"\x1b_Gi=31;OK\x1b\\\x1b[?62;c", true, true, ""},
                 {"", false, false, ""},
                 {"ab", false, false, "ab"}};
    for (const Case& c : cases) {
        // terminal holds what the terminal has already sent, and sink receives the query written
        // to it.
        int terminal[2], sink[2];
        ASSERT_EQ(pipe(terminal), 0);
        ASSERT_EQ(pipe(sink), 0);
        ASSERT_EQ(write(terminal[1], c.waiting.data(), c.waiting.size()), ssize_t(c.waiting.size()));
        std::string keys;
        // 50 is the time-out. The empty and 'ab' cases wait it out and come back incomplete, with
        // 'ab' handed back as keys.
        TerminalAnswers answers = query_terminal(terminal[0], sink[1], 50, keys);
        char sent[256] = {};
        ssize_t n = read(sink[0], sent, sizeof sent);
        // The bytes written out are exactly terminal_graphics_query.
        EXPECT_EQ(std::string(sent, size_t(std::max<ssize_t>(n, 0))), terminal_graphics_query);
        EXPECT_EQ(answers.kitty, c.kitty);
        EXPECT_EQ(answers.complete, c.complete);
        EXPECT_EQ(keys, c.keys);
        for (int fd : {terminal[0], terminal[1], sink[0], sink[1]}) close(fd);
    }
}

// scale_to_fit fits the box by display_aspect, not by the pixel counts. 320x200 shown at 4:3 in
// 640x384 is bound by the height, giving 384 * 4/3 = 512 wide. 640x480 in 100x100 is bound by the
// width, giving 100 / (4/3) = 75 high.
TEST(TerminalGraphics, ScaleToFitKeepsTheShownAspect) {
    struct Case {
        int width, height;
        double aspect;
        int max_width, max_height, scaled_width, scaled_height;
    } cases[] = {
        {320, 200, 4.0 / 3, 640, 384, 512, 384},     // 4:3 monitor pixels, height-bound
        {640, 480, 4.0 / 3, 100, 100, 100, 75},      // width-bound
        {720, 348, 4.0 / 3, 1000, 1000, 1000, 750},  // Hercules
    };
    for (const Case& c : cases) {
        pc::Frame scaled = scale_to_fit(
            frame_of(c.width, c.height, std::vector<uint32_t>(size_t(c.width) * c.height), c.aspect),
            c.max_width, c.max_height);
        EXPECT_EQ(scaled.width, c.scaled_width);
        EXPECT_EQ(scaled.height, c.scaled_height);
        EXPECT_EQ(scaled.pixels.size(), size_t(c.scaled_width) * c.scaled_height);
    }
    // Nearest pixels: each of two pixels becomes a 2x2 square.
    pc::Frame two = scale_to_fit(frame_of(2, 1, {R, B}), 4, 2);
    EXPECT_EQ(two.pixels, (std::vector<uint32_t>{R, R, B, B, R, R, B, B}));
}

// A 16x12 picture on a terminal of 4x4 cells of 4x4 pixels: three rows hold it at 1:1.
class GraphicsPainterTest : public ::testing::Test {
  protected:
    // White with one red pixel at (3, 0), which lies in cell row 0.
    static pc::Frame picture() {
        pc::Frame frame = frame_of(16, 12, std::vector<uint32_t>(16 * 12, W));
        frame.pixels[3] = R;
        return frame;
    }
};

TEST_F(GraphicsPainterTest, SixelSendsTheWholePictureThenOnlyChangedCellRows) {
    GraphicsPainter painter(TerminalGraphics::sixel);
    painter.resize(4, 4, 4, 4);
    pc::Frame frame = picture();
    // A first paint resets attributes, hides the cursor, clears and homes the cursor before
    // sending the whole sixel.
    EXPECT_EQ(painter.paint(frame), "\x1b[0m\x1b[?25l\x1b[2J\x1b[1;1H" + encode_sixel(frame, 0, 12));
    EXPECT_EQ(painter.paint(frame), "") << "unchanged";
    frame.pixels[16 * 9 + 5] = B;  // cell row 2
    // Pixel row 9 lies in cell row 2 (pixel rows 8 to 11), so the cursor goes to terminal row 3
    // and only pixel rows 8 to 12 are sent.
    EXPECT_EQ(painter.paint(frame), "\x1b[3;1H" + encode_sixel(frame, 8, 12));
    frame.pixels[16 * 2] = B;  // rows 0 to 2
    frame.pixels[16 * 10] = R;
    // Changes in cell rows 0 and 2 go out as one sixel of rows 0 to 12, including the unchanged
    // cell row 1.
    EXPECT_EQ(painter.paint(frame), "\x1b[1;1H" + encode_sixel(frame, 0, 12));
    // leave resets attributes and clears the screen; a second leave has nothing left to clear.
    EXPECT_EQ(painter.leave(), "\x1b[0m\x1b[2J");
    EXPECT_EQ(painter.leave(), "") << "nothing left to take away";
    EXPECT_EQ(painter.paint(frame).substr(0, 14), "\x1b[0m\x1b[?25l\x1b[2J") << "whole again after text";
}

TEST_F(GraphicsPainterTest, KittyAndItermSendPngsCentredInTheColumns) {
    pc::Frame frame = picture();
    std::string png = encode_png(frame, 1);
    {
        GraphicsPainter painter(TerminalGraphics::kitty);
        // A 16-pixel picture in 24 pixels leaves 4 pixels on either side, hence the cursor at
        // column 2.
        painter.resize(6, 4, 4, 4);  // 24 pixels wide: one column left free on either side
        // The first image goes up under id 1, and then the image under id 2 is deleted.
        EXPECT_EQ(painter.paint(frame),
                  "\x1b[0m\x1b[?25l\x1b[2J\x1b[1;2H" + encode_kitty(png, 1) + "\x1b_Ga=d,d=I,i=2,q=2\x1b\\");
        frame.pixels[16 * 9] = B;
        // The whole next picture, from the top, under the other id; then the first taken down.
        EXPECT_EQ(painter.paint(frame),
                  "\x1b[1;2H" + encode_kitty(encode_png(frame, 1), 2) + "\x1b_Ga=d,d=I,i=1,q=2\x1b\\");
        // leave first deletes the kitty images, then clears as with sixel.
        EXPECT_EQ(painter.leave(), kitty_delete_all() + "\x1b[0m\x1b[2J");
    }
    {
        GraphicsPainter painter(TerminalGraphics::iterm);
        painter.resize(4, 4, 4, 4);
        frame = picture();
        // iTerm gets the same PNG, sized in pixels at 16x12, its 1:1 size.
        EXPECT_EQ(painter.paint(frame), "\x1b[0m\x1b[?25l\x1b[2J\x1b[1;1H" + encode_iterm(png, 16, 12));
    }
}

}  // namespace
}  // namespace host
