// The setup menu run by the built program from the browser's O key: the form and its
// colours, fields edited within their ranges, the print options with a device asked again,
// the colours chosen and the menu drawn again in them, and a save that the next run starts
// with.
#include <algorithm>
#include <string>
#include <vector>

#include "browser_run_fixture.h"

namespace {

// VGA text colours as the snapshots show them.
const char black[] = "srgb(0,0,0)", blue[] = "srgb(0,0,170)", green[] = "srgb(0,170,0)",
           cyan[] = "srgb(0,170,170)", red[] = "srgb(170,0,0)";

class SetupMenuRun : public BrowserRun {
  protected:
    // The background of a text cell: its top right pixel, which no glyph of the form reaches.
    std::string background(const std::string& snap, int row, int column) {
        return pixel(snap, column * 9 + 8, row * 16);
    }
};

const std::vector<std::string> default_menu = {
    "Lumora image viewer",
    "GIF, TIFF, PCX and text pictures on any PC display",
    std::string(79, '\0'),  // the rule, compared apart
    "Z. Save setup",
    "I. Info         Brief : n          Detailed         : n",
    "D. Display Options",
    "     Beep at End      : y          Timeout (sec.)   : 20",
    "     Brightness (%)   : 100        Contrast (Gamma) : 100",
    "     Zoom Factor (%)  : 200        Display Dither   : 2",
    "     Center image     : y          Pan Percentage   : 12",
    "P. Print Options",
    "     Print Dither     : 3          Print Size       : 6.40  x 4.00  in.",
    "     Print Device/file: lpt1:",
    "     Printer          : EPSON FX-80/FX-100 (240x72 dpi)",
    "C. Menu Colors",
    "Q. Quit",
    "",
    "Selection: Q",
};

void expect_form(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    ASSERT_GE(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        if (i != 2) {
            EXPECT_EQ(lines[i], expected[i]) << "row " << i;
        }
}

TEST_F(SetupMenuRun, TheMenuIsDrawnWithItsValuesHotLettersAndColours) {
    EXPECT_EQ(run(by_hand("O") + "{wait 5}{snap menu}" + by_hand("XQQ"), {}), 0) << err_;
    expect_form(snap_lines("menu"), default_menu);
    // Values in the mode display colour (4Bh, red), hot letters in the file number colour
    // (17h, blue), the form in the general text colour (03h, black background).
    EXPECT_EQ(background("menu", 4, 24), red);
    EXPECT_EQ(background("menu", 4, 54), red);
    EXPECT_EQ(background("menu", 11, 54), red) << "print size";
    EXPECT_EQ(background("menu", 13, 24), red) << "printer name";
    for (int row : {3, 4, 5, 10, 14, 15}) EXPECT_EQ(background("menu", row, 0), blue) << row;
    EXPECT_EQ(background("menu", 4, 3), black);
    EXPECT_EQ(background("menu", 17, 11), red) << "the Q offered at Selection";
}

TEST_F(SetupMenuRun, FieldsKeepToTheirRangesAndTheSaveIsWhereTheNextRunStarts) {
    std::string keys = by_hand("OD") +
                       by_hand("{Enter}") +                 // beep at end kept
                       by_hand("{Enter}") +                 // time-out kept
                       by_hand("0{Enter}") +                // brightness 0 refused, as -b refuses it
                       "{wait 5}{snap bright0}" + by_hand("250{Enter}") +
                       by_hand("{Enter}") +                 // contrast kept
                       by_hand("100{Enter}") + "{wait 5}{snap zoom100}" +
                       by_hand("401{Enter}") + "{wait 5}{snap zoom401}" + by_hand("101{Enter}") +
                       by_hand("8{Enter}") +                // display dither
                       by_hand("n") +                       // centre off
                       by_hand("100{Enter}") +              // pan
                       "{wait 5}{snap edited}" +
                       // P: print dither, 12.5 x auto cm, an invalid device then a file, PostScript.
                       by_hand("P1{Enter}12.5{Enter}0{Enter}1{Enter}") + by_hand("prn{Enter}") +
                       "{wait 25}{snap device}" + by_hand("out.ps{Enter}") + "{wait 5}{snap printers}" +
                       by_hand("14{Enter}1{Enter}{Enter}{Enter}{Enter}") + "{wait 5}{snap printed}" + by_hand("y") +
                       by_hand("Zy") + "{wait 25}" + by_hand("QQ");
    ASSERT_EQ(run(keys, {}), 0) << err_;

    std::vector<std::string> lines = snap_lines("bright0");
    EXPECT_EQ(lines[7], "     Brightness (%)   : 100        Contrast (Gamma) : 100") << "refused: the current value again";
    EXPECT_EQ(snap_lines("zoom100")[8], "     Zoom Factor (%)  : 200        Display Dither   : 2");
    EXPECT_EQ(snap_lines("zoom401")[8], "     Zoom Factor (%)  : 200        Display Dither   : 2");
    lines = snap_lines("edited");
    EXPECT_EQ(lines[7], "     Brightness (%)   : 250        Contrast (Gamma) : 100");
    EXPECT_EQ(lines[8], "     Zoom Factor (%)  : 101        Display Dither   : 8");
    EXPECT_EQ(lines[9], "     Center image     : n          Pan Percentage   : 100");

    lines = snap_lines("device");
    EXPECT_EQ(lines[11], "     Print Dither     : 1          Print Size       : 12.50 x Auto  cm");
    EXPECT_EQ(lines[12], "     Print Device/file: PRN") << "PRN refused: the device is asked again";
    lines = snap_lines("printers");
    EXPECT_EQ(lines[4], "Printer Options:");
    EXPECT_EQ(lines[6], " 1. EPSON FX-80/FX-100 (240x72 dpi)");
    EXPECT_EQ(lines[19], "14. PostScript");
    lines = snap_lines("printed");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Orientation: 0=portrait, 1=landscape: 1"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Paper Height: 11.00"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Print left margin: 1.00"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Print  top margin: 1.00"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Form Feed after print: y"), lines.end());

    // The next run reads the saved file and starts with the values.
    std::string saved = read_file(dir_ / "home" / "LUMORX.CFG");
    EXPECT_EQ(saved.rfind("-b250\r\n", 0), 0u) << saved;
    EXPECT_NE(saved.find("\r\n-pdOUT.PS\r\n"), std::string::npos) << saved;
    ASSERT_EQ(run(by_hand("O") + "{wait 5}{snap next}" + by_hand("QQ"), {}), 0) << err_;
    lines = snap_lines("next");
    EXPECT_EQ(lines[6], "     Beep at End      : y          Timeout (sec.)   : 20");
    EXPECT_EQ(lines[7], "     Brightness (%)   : 250        Contrast (Gamma) : 100");
    EXPECT_EQ(lines[8], "     Zoom Factor (%)  : 101        Display Dither   : 8");
    EXPECT_EQ(lines[9], "     Center image     : n          Pan Percentage   : 100");
    EXPECT_EQ(lines[11], "     Print Dither     : 1          Print Size       : 12.50 x Auto  cm");
    EXPECT_EQ(lines[12], "     Print Device/file: OUT.PS");
    EXPECT_EQ(lines[13], "     Printer          : PostScript");
}

TEST_F(SetupMenuRun, ColoursChosenRedrawTheMenuAndTheCommandLineOverridesTheFile) {
    // The file's colours come after the display's own; the command line's after the file's.
    make_text("home/LUMORX.CFG", "-zf150\r\n-kg2\r\n");
    std::string keys = by_hand("OC") + by_hand("f{Enter}") +  // directory 12h -> 13h
                       by_hand("b{Enter}") +                    // file numbers 17h -> 27h (green)
                       by_hand("B{Enter}") +                    // values 4Bh -> 3Bh (cyan)
                       by_hand("bb{Enter}") +                   // general text 02h -> 22h: unreadable, not taken
                       by_hand("f{Enter}") +                    // 23h
                       "{wait 5}{snap colours}" + by_hand("QQ");
    ASSERT_EQ(run(keys, {"-zf300"}), 0) << err_;
    std::vector<std::string> lines = snap_lines("colours");
    EXPECT_EQ(lines[8], "     Zoom Factor (%)  : 300        Display Dither   : 2");
    EXPECT_EQ(background("colours", 4, 0), green) << "hot letters";
    EXPECT_EQ(background("colours", 4, 24), cyan) << "values";
    EXPECT_EQ(background("colours", 4, 3), green) << "form text in 23h";
    EXPECT_EQ(background("colours", 0, 0), black) << "the title keeps the banner colour";
}

}  // namespace
