// File lists and slideshow scripts run by the built program on generated pictures: A1 red,
// A2 green, A3 blue and B white, told apart on the snapshots by the colour at the middle.
#include <string>
#include <vector>

#include "browser_run_fixture.h"

namespace {

const char red[] = "srgb(255,0,0)", green[] = "srgb(0,255,0)", blue[] = "srgb(0,0,255)",
           white[] = "srgb(255,255,255)";

class SlideshowRun : public BrowserRun {
  protected:
    void SetUp() override {
        BrowserRun::SetUp();
        make_gif("A1.GIF", 40, 30, rgb(255, 0, 0));
        make_gif("A2.GIF", 40, 30, rgb(0, 255, 0));
        make_gif("A3.GIF", 40, 30, rgb(0, 0, 255));
        make_gif("B.GIF", 40, 30, rgb(255, 255, 255));
    }
    std::string middle(const std::string& snap) { return pixel(snap, 160, 100); }
    // The mean brightness (0..1) of a snapshot's rectangle.
    double mean(const std::string& snap, int x, int y, int width, int height) {
        PngPicture picture;
        if (!read_png((dir_ / (snap + ".png")).string(), picture)) return -1;
        return mean_brightness(picture, x, y, width, height);
    }
};

TEST_F(SlideshowRun, AFileListOfTwoWordsIsWalkedForwardsAndBack) {
    // PgDn walks A1, A2, A3, B; PgUp on B goes back to A3, the last match of A*.GIF.
    std::string keys = "{wait 5}{snap p1}";
    for (int i = 2; i <= 4; ++i) keys += "{PgDn}{wait 5}{snap p" + std::to_string(i) + "}";
    keys += "{PgUp}{wait 5}{snap p5}{PgUp}{wait 5}{snap p6}{PgDn}{PgDn}{PgDn}";
    EXPECT_EQ(run(keys, {"-rn", "A*.GIF", "B.GIF"}), 0) << err_;  // PgDn on the last picture ends the list
    const char* expected[] = {red, green, blue, white, blue, green};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(middle("p" + std::to_string(i)), expected[i - 1]) << i;
}

TEST_F(SlideshowRun, AScriptWithSettingsCommentsLabelsAndAMessage) {
    make_text("SHOW.TXT",
              "; a show of four pictures\r\n"
              "-t2\r\n"  // settings only: two seconds a picture
              ":g start\r\n"
              "NOSUCH.GIF\r\n"  // jumped over
              ":G START\r\n"    // a capital G is no jump
              "::START\r\n"
              "A1.GIF A2.GIF ; the first two\r\n"
              "-rm9 Hello\r\n"  // a message at the top right, over the picture
              "B.GIF\r\n");
    std::string keys =
        "{wait 5}{snap s1}{PgDn}{wait 5}{snap s2}{PgDn}{wait 5}{snap s3}{Enter}{wait 5}{snap s4}"
        "{PgUp}{wait 5}{snap s5}"  // back into the line before: its last picture
        "{PgDn}{wait 5}{snap s6}{Enter}{wait 5}{snap s7}"
        "{wait 50}{snap s8}{wait 50}{snap s9}{Esc}";  // at its end the show repeats its last picture
    EXPECT_EQ(run(keys, {"-rn", "-rs", "SHOW.TXT"}), 0) << err_;
    EXPECT_EQ(middle("s1"), red);
    EXPECT_EQ(middle("s2"), green);
    EXPECT_EQ(middle("s3"), green);  // the message is drawn over A2
    EXPECT_EQ(mean("s2", 272, 0, 48, 8), 0.0);
    EXPECT_GT(mean("s3", 272, 0, 48, 8), 0.0);
    EXPECT_EQ(mean("s3", 0, 192, 48, 8), 0.0);
    EXPECT_EQ(middle("s4"), white);
    EXPECT_EQ(middle("s5"), green);
    EXPECT_GT(mean("s6", 272, 0, 48, 8), 0.0);
    EXPECT_EQ(middle("s7"), white);
    EXPECT_EQ(middle("s8"), white);
    EXPECT_EQ(middle("s9"), white);
}

TEST_F(SlideshowRun, SettingsOfTheLinesBeforeApplyToTheirPictures) {
    // -b50 halves the brightness of every picture after it; stepping back from B applies it
    // again before A1 is shown once more.
    make_text("SHOW.TXT", "-b50\r\nA1.GIF\r\n-b100\r\nB.GIF\r\n");
    EXPECT_EQ(run("{wait 5}{snap s1}{PgDn}{wait 5}{snap s2}{PgUp}{wait 5}{snap s3}{Esc}",
                  {"-rn", "-rs", "SHOW.TXT"}),
              0)
        << err_;
    EXPECT_NE(middle("s1"), red);
    EXPECT_EQ(middle("s2"), white);
    EXPECT_EQ(middle("s3"), middle("s1"));
}

TEST_F(SlideshowRun, ProgrammedKeysJumpToALabelAndStandForOtherKeys) {
    // j jumps to the label SECOND; x stands for Enter (13), the next picture.
    make_text("SHOW.TXT",
              "-kp106,5,second -kp120,4,13\r\n"
              "A1.GIF A2.GIF\r\n"
              "::SECOND\r\n"
              "A3.GIF B.GIF\r\n");
    // The j is typed at once, so the row pipeline reads it while A1 is decoded and queues it
    // for the viewer.
    std::string keys = "j{wait 5}{snap k1}x{wait 5}{snap k2}{Esc}";
    EXPECT_EQ(run(keys, {"-rn", "-rs", "SHOW.TXT"}), 0) << err_;
    EXPECT_EQ(middle("k1"), blue) << "A2 passed over";
    EXPECT_EQ(middle("k2"), white);
}

TEST_F(SlideshowRun, AScriptThatNeverShowsAPictureEnds) {
    make_text("SHOW.TXT", "; nothing to see\r\n-t2\r\n::TOP\r\n");
    EXPECT_EQ(run("", {"-rn", "-rs", "SHOW.TXT"}), 0) << err_;
}

TEST_F(SlideshowRun, ExitCodes) {
    make_text("BAD.TXT", "-t2\r\n-zz\r\n");
    make_text("JUMP.TXT", "NOSUCH.GIF\r\n:g nowhere\r\n");  // 3 from the list, then 15
    struct Case {
        std::vector<std::string> arguments;
        int code;
    } cases[] = {
        {{"-rn", "-rl"}, 2},                   // a file list with no names
        {{"-rn", "NOSUCH.GIF"}, 3},            // nothing matches
        {{"-rn", "A1.GIF", "NOSUCH.GIF"}, 3},  // the last word matched nothing
        {{"-rn", "-rs"}, 12},                  // no script named
        {{"-rn", "-rs", "NOSUCH.TXT"}, 13},    // the script cannot be opened
        {{"-rn", "-rs", "BAD.TXT"}, 14},       // an option error on line 2
        {{"-rn", "-rs", "JUMP.TXT"}, 15},      // a missing label
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run("{wait 5}{PgDn}", c.arguments), c.code) << c.arguments.back() << ": " << err_;
    }
}

}  // namespace
