// The browser's option dialogs in the built program: D lists another directory in another
// order and form, T another image type, S sets preloading and the scaling a picture is
// viewed with.
#include <string>
#include <vector>

#include "browser_run_fixture.h"

namespace {

class BrowserDialogs : public BrowserRun {
  protected:
    // Two GIFs and a PCX here, three GIFs of other sizes and dates in sub/.
    void SetUp() override {
        BrowserRun::SetUp();
        make_gif("A.GIF", 20, 10, rgb(255, 0, 0), 2021, 3, 14);
        make_gif("B.GIF", 20, 10, rgb(0, 255, 0), 2020, 1, 2);
        make_text("C.PCX", "not really a picture");
        std::filesystem::create_directories(dir_ / "sub");
        make_gif("sub/SMALL.GIF", 8, 8, rgb(255, 0, 0), 2019, 12, 31);
        make_gif("sub/LARGE.GIF", 200, 150, rgb(255, 0, 0), 2022, 7, 4);
        make_gif("sub/MIDDLE.GIF", 60, 40, rgb(255, 0, 0), 2018, 5, 6);
    }
    // A file's size as the list shows it, right-aligned in 9 characters.
    std::string size_column(const char* name) {
        char text[16];
        std::snprintf(text, sizeof text, "%9ju", std::uintmax_t(std::filesystem::file_size(dir_ / name)));
        return text;
    }
    static std::vector<std::string> lines_from(const std::vector<std::string>& snap, size_t first,
                                               size_t count) {
        if (snap.size() < first + count) return {};
        return std::vector<std::string>(snap.begin() + long(first), snap.begin() + long(first + count));
    }
};

TEST_F(BrowserDialogs, DirectoryDialogListsAnotherDirectoryInAnotherForm) {
    // Path "sub", sort by size, names with dates and sizes, dates day first.
    ASSERT_EQ(run(by_hand("D{snap d0}sub{Enter}3{Enter}1{Enter}{snap d1}1{Enter}{snap b}q"), {}), 0) << err_;
    std::vector<std::string> d1 = snap_lines("d1");
    EXPECT_EQ(lines_from(d1, 3, 5), (std::vector<std::string>{
                                        "",
                                        "Pathname of files to list: sub",
                                        "Sort order (0=None 1=Alpha 2=Date 3=Size) : 3",
                                        "List form (0=Filename 1=+date/size 2=+Imagesize) : 1",
                                        "Date Form (0=MM-DD-YY 1=DD-MM-YY) : 0",
                                    }));
    // The field opened on the current path, completed at start-up.
    EXPECT_EQ(snap_lines("d0").at(4), "Pathname of files to list: *.*");
    std::vector<std::string> b = snap_lines("b");
    ASSERT_EQ(b.size(), 25u);
    EXPECT_EQ(b[3], "Dir sub\\*.*");
    // Largest first, one column here (three entries), dates day first, sizes in 9 characters.
    EXPECT_EQ(b[4].substr(0, 28), "    1 LARGE    GIF  04-07-22");
    EXPECT_EQ(b[5].substr(0, 28), "    2 MIDDLE   GIF  06-05-18");
    EXPECT_EQ(b[6], "    3 SMALL    GIF  31-12-19" + size_column("sub/SMALL.GIF"));
    EXPECT_EQ(b[7], "");
}

TEST_F(BrowserDialogs, DirectoryDialogAsksNoDateFormForNamesOnly) {
    // Enter keeps the path and the sort order; with list form 0 the 'q' after it leaves the
    // browser instead of answering a date form question.
    ASSERT_EQ(run(by_hand("D{Enter}{Enter}0{Enter}{snap b}q"), {"-dl1"}), 0) << err_;
    std::vector<std::string> b = snap_lines("b");
    ASSERT_EQ(b.size(), 25u);
    EXPECT_EQ(b[3], "Dir *.*");
    EXPECT_EQ(b[4], "    1 A        GIF");
    EXPECT_EQ(b[6], "    3 C        PCX");
}

TEST_F(BrowserDialogs, DirectoryDialogWithAnEmptyPathListsTheTypesWildcard) {
    ASSERT_EQ(run(by_hand("D{Del}{Del}{Del}{Del}{Del}{Enter}{Enter}{Enter}{snap b}q"), {"-tpcx"}), 0) << err_;
    std::vector<std::string> b = snap_lines("b");
    ASSERT_EQ(b.size(), 25u);
    EXPECT_EQ(b[3], "Dir *.pcx");
    EXPECT_EQ(b[4], "    1 C        PCX");
}

TEST_F(BrowserDialogs, TypeDialogRefusesFiveAndRetypesTheList) {
    ASSERT_EQ(run(by_hand("T{snap t0}5{Enter}{snap t1}3{Enter}{snap b}T1{Enter}{snap g}q"), {}), 0) << err_;
    const std::vector<std::string> dialog = {"",          "Image Type :", "",          "  1. GIF",
                                             "  2. TIFF", "  3. PCX",     "  4. Text", "  0. Auto-select",
                                             "",          "Selection: 0"};
    EXPECT_EQ(lines_from(snap_lines("t0"), 3, 10), dialog);
    EXPECT_EQ(lines_from(snap_lines("t1"), 3, 10), dialog);  // 5 is refused, the field shows 0 again
    std::vector<std::string> b = snap_lines("b");
    ASSERT_EQ(b.size(), 25u);
    EXPECT_EQ(b[3], "Dir *.pcx");
    EXPECT_EQ(b[4], "    1 C        PCX");
    EXPECT_EQ(b[5], "");
    std::vector<std::string> g = snap_lines("g");
    ASSERT_EQ(g.size(), 25u);
    EXPECT_EQ(g[3], "Dir *.gif");
    EXPECT_EQ(g[4], "    1 A        GIF");
    EXPECT_EQ(g[5], "    2 B        GIF");
    EXPECT_EQ(g[6], "");
}

TEST_F(BrowserDialogs, TypeDialogClearsTheTagsAndGoesToTheFirstEntry) {
    ASSERT_EQ(run(by_hand("{Down} {snap a}T{Enter}{snap b}q"), {"-tgif"}), 0) << err_;
    std::vector<std::string> a = snap_lines("a"), b = snap_lines("b");
    ASSERT_EQ(a.size(), 25u);
    ASSERT_EQ(b.size(), 25u);
    EXPECT_EQ(a[5], "*   2 B        GIF");
    EXPECT_EQ(b[5], "    2 B        GIF");
}

TEST_F(BrowserDialogs, ScaleDialogSetsPreloadAndManualScales) {
    // Extended memory, manual scaling 200% x 200%; a second S shows every answer kept.
    ASSERT_EQ(run(by_hand("S{snap s0}3{Enter}2{Enter}{snap s1}200{Enter}200{Enter}{snap b}"
                          "S{snap k0}{Enter}{snap k1}{Enter}{snap k2}{Enter}{snap k3}{Enter}q"),
                  {}),
              0)
        << err_;
    EXPECT_EQ(
        lines_from(snap_lines("s0"), 3, 8),
        (std::vector<std::string>{"", "Image Preload into Memory :", "", "  1. Do not preload",
                                  "  2. Conventional Memory", "  3. Extended Memory", "", "Selection: 2"}));
    std::vector<std::string> s1 = snap_lines("s1");
    EXPECT_EQ(
        lines_from(s1, 9, 14),
        (std::vector<std::string>{
            "Selection: 3",  // an XMS driver answers: no warning
            "", "", "Image Prescaling (Horizontal and Vertical) :", "", "  1. Do not scale",
            "  2. Manually scale", "  3. Auto-scale full screen", "  4. Auto-scale (equal scales)",
            "  5. Auto-scale full screen only if image is larger than screen",
            "  6. Auto-scale (equal scales) only if image is larger than screen",
            "  7. Auto-scale horizontal (equal scales)", "  8. Auto-scale vertical   (equal scales)", ""}));
    // The prompt for the horizontal scale scrolled the screen by one line.
    EXPECT_EQ(s1.at(23), "Selection: 2");
    EXPECT_EQ(s1.at(24), "     Horizontal scale in % : 100");
    EXPECT_EQ(snap_lines("b").at(3), "Dir *.*");
    EXPECT_EQ(snap_lines("k0").at(10), "Selection: 3");
    EXPECT_EQ(snap_lines("k1").at(24), "Selection: 2");
    EXPECT_EQ(snap_lines("k2").at(24), "     Horizontal scale in % : 200");
    EXPECT_EQ(snap_lines("k3").at(23), "     Horizontal scale in % : 200");
    EXPECT_EQ(snap_lines("k3").at(24), "     Vertical scale in % : 200");
}

TEST_F(BrowserDialogs, ScaleDialogAsksNoPercentagesForOtherModes) {
    // Prescale mode 4: the 'q' after it leaves the browser.
    ASSERT_EQ(run(by_hand("S{Enter}4{Enter}{snap b}q"), {}), 0) << err_;
    EXPECT_EQ(snap_lines("b").at(3), "Dir *.*");
}

TEST_F(BrowserDialogs, ManualScalesFromTheScaleDialogEnlargeTheNextPicture) {
    // The 20 x 10 picture is centred in the 320 x 200 mode: at 100% it covers x 150-169,
    // y 95-104; at 200% x 140-179, y 90-109.
    ASSERT_EQ(run(by_hand("{Enter}{wait 5}{snap p1}{Esc}S{Enter}2{Enter}200{Enter}200{Enter}{Enter}{wait 5}"
                          "{snap p2}{Esc}q"),
                  {}),
              0)
        << err_;
    EXPECT_EQ(pixel("p1", 160, 100), "srgb(255,0,0)");
    EXPECT_EQ(pixel("p1", 142, 92), "srgb(0,0,0)");
    EXPECT_EQ(pixel("p2", 142, 92), "srgb(255,0,0)");
}

TEST_F(BrowserDialogs, ExtendedMemoryWithoutADriverIsWarnedAboutAndKept) {
    // Host options may follow --keys: a machine without an XMS driver.
    ASSERT_EQ(run(by_hand("S3{Enter}{snap w}1{Enter}S{snap k}{Enter}{Enter}q"), {"--xms=0"}), 0) << err_;
    std::vector<std::string> w = snap_lines("w");
    EXPECT_EQ(w.at(10), "Selection: 3");
    EXPECT_EQ(w.at(11), "No Extended Memory driver found.");
    EXPECT_EQ(w.at(13), "Image Prescaling (Horizontal and Vertical) :");
    EXPECT_EQ(snap_lines("k").at(10), "Selection: 3");
}

}  // namespace
