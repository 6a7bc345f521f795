// The browser of the built program on directories of generated pictures: the three list
// forms with paging, tags and Enter, typed lists, the Info command, the mode screen and
// viewing.
#include <cstdio>
#include <string>
#include <vector>

#include "browser_run_fixture.h"

namespace {

std::string double_rule() {
    std::string line;
    for (int i = 0; i < 79; ++i) line += "\xe2\x95\x90";  // U+2550
    return line;
}
const char status_line[] =
    "AUTO                           SPACE \xe2\x97\x84\xe2\x94\x98 / Type Dir Info Mode Scale Options Quit";

class BrowserPages : public BrowserRun {
  protected:
    // 80 pictures PIC01..PIC80 in pics/: more than a page in every list form. Picture i is
    // (10 + i) x (5 + i) with 16 colours, dated over three years.
    void SetUp() override {
        BrowserRun::SetUp();
        std::filesystem::create_directories(dir_ / "pics");
        for (int i = 1; i <= 80; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "pics/PIC%02d.GIF", i);
            make_gif(name, 10 + i, 5 + i, rgb(200, 0, 0), 2019 + i % 3, 1 + i % 12, 1 + i % 28);
        }
    }
};

TEST_F(BrowserPages, NamesInFourColumnsThenThePageAfter) {
    ASSERT_EQ(run(by_hand("{snap a}{PgDn}{snap b}{Ctrl-Home}{snap c}q"), {"-dmpics"}), 0) << err_;
    std::vector<std::string> a = snap_lines("a"), b = snap_lines("b");
    ASSERT_EQ(a.size(), 25u);
    EXPECT_EQ(a[0], "Lumora image viewer");
    EXPECT_EQ(a[2], double_rule());
    EXPECT_EQ(a[3], "Dir PICS\\*.*");
    EXPECT_EQ(a[4], "    1 PIC01    GIF     18 PIC18    GIF     35 PIC35    GIF     52 PIC52    GIF");
    EXPECT_EQ(a[20], "   17 PIC17    GIF     34 PIC34    GIF     51 PIC51    GIF     68 PIC68    GIF");
    EXPECT_EQ(a[21], "");
    EXPECT_EQ(a[22], "File(s):");
    EXPECT_EQ(a[23], double_rule());
    EXPECT_EQ(a[24], status_line);
    ASSERT_EQ(b.size(), 25u);
    EXPECT_EQ(b[4], "   69 PIC69    GIF");
    EXPECT_EQ(b[15], "   80 PIC80    GIF");
    EXPECT_EQ(b[16], "");
    EXPECT_EQ(snap_lines("c"), a);
}

TEST_F(BrowserPages, DatesAndSizesInTwoColumnsNewestFirst) {
    ASSERT_EQ(run(by_hand("{snap a}{Ctrl-End}{snap b}{PgDn}{snap c}q"), {"-dmpics", "-dl1", "-ds2"}), 0)
        << err_;
    std::vector<std::string> a = snap_lines("a"), b = snap_lines("b");
    ASSERT_EQ(a.size(), 25u);
    EXPECT_EQ(a[4], "    1 PIC23    GIF  12-24-21      107      18 PIC65    GIF  06-10-21      158");
    EXPECT_EQ(a[20], "   17 PIC41    GIF  06-14-21      129      34 PIC55    GIF  08-28-20      146");
    ASSERT_EQ(b.size(), 25u);
    EXPECT_EQ(b[4], "   69 PIC51    GIF  04-24-19      142");  // the last page: 69..80
    EXPECT_EQ(b[15], "   80 PIC60    GIF  01-05-19      152");
    EXPECT_EQ(snap_lines("c"), b);  // no page after the last
}

TEST_F(BrowserPages, ImageSizesInOneColumnLargestFirst) {
    ASSERT_EQ(run(by_hand("{snap a}{PgDn}{snap b}q"), {"-dmpics", "-dl2", "-ds3", "-dd1"}), 0) << err_;
    std::vector<std::string> a = snap_lines("a"), b = snap_lines("b");
    ASSERT_EQ(a.size(), 25u);
    EXPECT_EQ(a[4], "    1 PIC80    GIF  25-09-21      179       90 x  85 x  16");
    // Equal sizes keep directory order.
    EXPECT_EQ(a[19], "   16 PIC64    GIF  09-05-20      158       74 x  69 x  16");
    EXPECT_EQ(a[20], "   17 PIC65    GIF  10-06-21      158       75 x  70 x  16");
    ASSERT_EQ(b.size(), 25u);
    EXPECT_EQ(b[4], "   18 PIC63    GIF  08-04-19      157       73 x  68 x  16");
}

TEST_F(BrowserPages, InfoShowsTheImageSize) {
    ASSERT_EQ(run(by_hand("{End}I{snap a}q"), {"-dmpics"}), 0) << err_;
    std::vector<std::string> a = snap_lines("a");
    ASSERT_EQ(a.size(), 25u);
    EXPECT_EQ(a[24].substr(0, 31), "AUTO             78x73x16      ");  // entry 68
    EXPECT_EQ(a[22], "File(s):");
}

TEST_F(BrowserPages, TheModeScreenChangesTheModeField) {
    ASSERT_EQ(run(by_hand("M0{Enter}5{Enter}{Enter}{snap a}q"), {"-dmpics"}), 0) << err_;
    std::vector<std::string> a = snap_lines("a");
    ASSERT_EQ(a.size(), 25u);
    EXPECT_EQ(a[3], "Dir PICS\\*.*");
    EXPECT_NE(a[24].substr(0, 4), "AUTO");
    EXPECT_NE(a[24].find("x"), std::string::npos);
}

// Four pictures of different colours, A red, B green, C blue, D white.
class BrowserViewing : public BrowserRun {
  protected:
    void SetUp() override {
        BrowserRun::SetUp();
        std::filesystem::create_directories(dir_ / "pics");
        make_gif("pics/A.GIF", 40, 30, rgb(255, 0, 0));
        make_gif("pics/B.GIF", 40, 30, rgb(0, 255, 0));
        make_gif("pics/C.GIF", 40, 30, rgb(0, 0, 255));
        make_gif("pics/D.GIF", 40, 30, rgb(255, 255, 255));
    }
    // The colour at the middle of a picture snapshot (the picture is centred).
    std::string middle(const std::string& snap) { return pixel(snap, 160, 100); }
};

const char red[] = "srgb(255,0,0)", green[] = "srgb(0,255,0)", blue[] = "srgb(0,0,255)",
           white[] = "srgb(255,255,255)";

TEST_F(BrowserViewing, APictureIsViewedAndLeftWithEsc) {
    ASSERT_EQ(run(by_hand("{Down}{Enter}{wait 5}{snap p}{Esc}{wait 5}{snap b}q"), {"-dmpics"}), 0) << err_;
    EXPECT_EQ(middle("p"), green);
    EXPECT_FALSE(has_text_snap("p"));  // a graphics mode
    std::vector<std::string> b = snap_lines("b");
    ASSERT_EQ(b.size(), 25u);
    EXPECT_EQ(b[4], "    1 A        GIF");
    EXPECT_EQ(b[7], "    4 D        GIF");
    EXPECT_EQ(b[24], status_line);  // the mode chosen for the picture is not kept
}

TEST_F(BrowserViewing, TaggedPicturesAreViewedInTaggingOrder) {
    // Tag C (row 3), then A (row 1): Enter views C, then A; the tags are then gone.
    ASSERT_EQ(run(by_hand("{Down}{Down} {Up}{Up}{Up} {snap t}{Enter}{wait 5}{snap p1}{PgDn}{wait 5}{snap p2}"
                          "{PgDn}{wait 5}{snap b}q"),
                  {"-dmpics", "-dl1"}),
              0)
        << err_;
    std::vector<std::string> t = snap_lines("t");
    ASSERT_EQ(t.size(), 25u);
    EXPECT_EQ(t[4].substr(0, 6), "*   1 ");
    EXPECT_EQ(t[5].substr(0, 6), "    2 ");
    EXPECT_EQ(t[6].substr(0, 6), "*   3 ");
    EXPECT_EQ(middle("p1"), blue);
    EXPECT_EQ(middle("p2"), red);
    std::vector<std::string> b = snap_lines("b");
    ASSERT_EQ(b.size(), 25u);
    EXPECT_EQ(b[4].substr(0, 6), "    1 ");
    EXPECT_EQ(b[6].substr(0, 6), "    3 ");
}

TEST_F(BrowserViewing, ATypedListWithASlashGoesRoundUntilEsc) {
    ASSERT_EQ(
        run(by_hand("2,4/{Enter}{wait 5}{snap p1}{PgDn}{wait 5}{snap p2}{PgDn}{wait 5}{snap p3}{Esc}{wait 5}"
                    "{snap b}q"),
            {"-dmpics"}),
        0)
        << err_;
    EXPECT_EQ(middle("p1"), green);
    EXPECT_EQ(middle("p2"), white);
    EXPECT_EQ(middle("p3"), green);  // the second round
    std::vector<std::string> b = snap_lines("b");
    ASSERT_EQ(b.size(), 25u);
    EXPECT_EQ(b[22], "File(s):");
}

// The user's BIOS mode typed on the mode screen reaches its table entry: the mode field names
// it and a picture is drawn in it (BIOS mode 18, 12h: 640 x 480, 16 colours), not in the entry's
// earlier 320 x 200 x 256.
TEST_F(BrowserViewing, TheUsersBiosModeFromTheModeScreenIsUsed) {
    ASSERT_EQ(run(by_hand("M0{Enter}13{Enter}18{Enter}640{Enter}480{Enter}16{Enter}{Enter}{snap b}"
                          "{Enter}{wait 30}{snap p}{Esc}{wait 5}q"),
                  {"-dmpics"}),
              0)
        << err_;
    std::vector<std::string> b = snap_lines("b");
    ASSERT_EQ(b.size(), 25u);
    EXPECT_EQ(b[24].substr(0, 17), "BIOS 640x480x16  ") << b[24];
    ASSERT_TRUE(has_snap("p"));
    std::string size;
    const std::string command = "identify -format '%wx%h' " + quoted((dir_ / "p.png").string()) + " 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[64] = {};
        if (fgets(buffer, sizeof buffer, pipe)) size = buffer;
        pclose(pipe);
    }
    EXPECT_EQ(size, "640x480");
    EXPECT_EQ(pixel("p", 320, 240), red);
}

// A typed list that gives no number (only 0: the 1 typed over, or a 5 typed and erased) leaves the tags as they
// were: still marked, and Enter views them, not the current entry.
TEST_F(BrowserViewing, ATypedListWithoutNumbersKeepsTheTags) {
    ASSERT_EQ(run(by_hand("{Down}{Down} {Up}{Up}{Up} 1{Left}0{Enter}{snap z}5{Bksp}{snap e}{Enter}{wait 5}{snap p1}"
                          "{PgDn}{wait 5}{snap p2}{PgDn}{wait 5}q"),
                  {"-dmpics", "-dl1"}),
              0)
        << err_;
    for (const char* snap : {"z", "e"}) {
        std::vector<std::string> t = snap_lines(snap);
        ASSERT_EQ(t.size(), 25u) << snap;
        EXPECT_EQ(t[4].substr(0, 6), "*   1 ") << snap;
        EXPECT_EQ(t[6].substr(0, 6), "*   3 ") << snap;
        EXPECT_EQ(t[22], "File(s):") << snap;
    }
    EXPECT_EQ(middle("p1"), blue);  // C, tagged first, although the cursor is on B
    EXPECT_EQ(middle("p2"), red);
}

TEST_F(BrowserViewing, ATypedNumberIsCorrectedWhereItWentWrong) {
    // "3a" puts the cursor on the 'a'; Del removes it, and 3 is viewed.
    ASSERT_EQ(run(by_hand("3a{Enter}{snap e}{Del}{Enter}{wait 5}{snap p}{Esc}q"), {"-dmpics"}), 0) << err_;
    std::vector<std::string> e = snap_lines("e");
    ASSERT_EQ(e.size(), 25u);
    EXPECT_EQ(e[22], "File(s): 3a");
    EXPECT_EQ(middle("p"), blue);
}

TEST_F(BrowserViewing, NoMatchingFilesAndAnInvalidDirectory) {
    ASSERT_EQ(run(by_hand("{snap a}{Enter}{Down}{PgDn}{snap b}{Esc}"), {"-dmpics\\*.PCX"}), 0) << err_;
    std::vector<std::string> a = snap_lines("a");
    ASSERT_EQ(a.size(), 25u);
    EXPECT_EQ(a[3], "Dir PICS\\*.PCX    No matching files");
    EXPECT_EQ(snap_lines("b"), a);
    ASSERT_EQ(run(by_hand("{snap a}q"), {"-dmnone\\*.GIF"}), 0) << err_;
    EXPECT_EQ(snap_lines("a")[3], "Dir NONE\\*.GIF    Invalid directory name");
}

}  // namespace
