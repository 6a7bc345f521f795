#include "console/browser.h"

#include <string>
#include <vector>

#include "common/program_directory.h"
#include "common/text_screen.h"
#include "common/typed_keys.h"
#include "console/browser_state.h"
#include "console/directory_scan.h"
#include "pc/display.h"
#include "settings/settings.h"
#include "support/strings.h"

namespace {

std::vector<uint16_t> selected() {
    return std::vector<uint16_t>(selection + 1, selection + 1 + selection[0]);
}

TEST(FileNumbers, Parsing) {
    struct Case {
        const char* text;
        std::vector<uint16_t> numbers;
    } cases[] = {
        {"2,7-9/", {2, 7, 8, 9}},
        {"0", {}},
        {"3-5", {3, 4, 5}},
        {"5-3", {5, 4, 3}},
        {"4-4", {4}},
        {"2-0", {2, 1}},  // a run stops at 1
        {"-5", {5}},      // no number to run from: the '-' only separates
        {"1 2,,3", {1, 2, 3}},
        {"3/4", {3}},       // '/' ends the list
        {"99999", {9999}},  // digits stop counting above 3275
        {"32759", {32759}},
        {"32761", {3276}},
        {"0,6", {6}},
    };
    for (const auto& c : cases) {
        parse_file_numbers(c.text);
        EXPECT_EQ(selected(), c.numbers) << c.text;
    }
}

TEST(FileNumbers, AtMost255NumbersAreTaken) {
    parse_file_numbers("1-300,400");
    ASSERT_EQ(selection[0], 255);
    EXPECT_EQ(selection[255], 255);
}

class BrowserTest : public DirectoryTest {
  protected:
    void SetUp() override {
        DirectoryTest::SetUp();
        copy_string(settings.browse_path, "L:\\*.GIF");
    }
    void TearDown() override {
        stop_typing();
        DirectoryTest::TearDown();
    }
    void make_files(int count) {
        for (int i = 1; i <= count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "F%03d.GIF", i);
            make_file(name, size_t(i * 10), 2020, 1 + i % 12, 1 + i % 28);
        }
    }
    // Runs the browser on `keys` (Q at the end leaves it).
    void browse(std::string_view keys) {
        type_when_asked(keys);
        run_browser();
    }
};

TEST_F(BrowserTest, NumberedNamesInFourColumnsWithTheStatusLines) {
    make_files(30);
    browse("q");
    EXPECT_EQ(screen_row(3), "Dir L:\\*.GIF");
    EXPECT_EQ(screen_row(4), "    1 F001     GIF     18 F018     GIF");
    EXPECT_EQ(screen_row(16), "   13 F013     GIF     30 F030     GIF");
    EXPECT_EQ(screen_row(20), "   17 F017     GIF");
    EXPECT_EQ(screen_row(22), "File(s):");
    EXPECT_EQ(screen_row(23), std::string(79, '\xcd'));
    EXPECT_EQ(screen_row(24),
              "AUTO                           SPACE \x11\xd9 / Type Dir Info Mode Scale Options Quit");
    EXPECT_EQ(attribute_at(22, 9), settings.mode_display_colour);
    EXPECT_EQ(attribute_at(24, 31), settings.filenumber_colour);  // S of SPACE
    EXPECT_EQ(attribute_at(24, 42), settings.filenumber_colour);  // T of Type
    EXPECT_EQ(attribute_at(24, 43), settings.general_text_colour);
    EXPECT_EQ(attribute_at(24, 75), settings.filenumber_colour);  // Q of Quit
    // The number's cells and the name's cells of an entry.
    EXPECT_EQ(attribute_at(5, 0), settings.filenumber_colour);
    EXPECT_EQ(attribute_at(5, 6), settings.directory_colour);
}

TEST_F(BrowserTest, DatesAndSizesInTwoColumns) {
    make_files(3);
    settings.list_form = 1;
    settings.date_form = 1;
    browse("q");
    EXPECT_EQ(screen_row(4), "    1 F001     GIF  02-02-20       10");
    settings.date_form = 0;
    browse("q");
    EXPECT_EQ(screen_row(5), "    2 F002     GIF  03-03-20       20");
}

TEST_F(BrowserTest, TheHighlightInvertsTheCurrentEntry) {
    make_files(3);
    type_when_asked("{Down}");
    EXPECT_THROW(run_browser(), KeysUsedUp);  // stops while it waits, entry 2 highlighted
    auto inverse = [](uint8_t a) { return uint8_t(((a & 0x70) >> 4) + ((a & 0x07) << 4)); };
    EXPECT_EQ(attribute_at(5, 0), inverse(settings.filenumber_colour));
    EXPECT_EQ(attribute_at(5, 19), inverse(settings.directory_colour));
    EXPECT_EQ(attribute_at(5, 20), settings.filenumber_colour);  // the next column's cell
    EXPECT_EQ(attribute_at(4, 0), settings.filenumber_colour);
}

TEST_F(BrowserTest, PagingByPageSize) {
    make_files(136);
    browse("{Ctrl-End}q");
    EXPECT_EQ(page_top, 69);
    EXPECT_EQ(screen_row(4).substr(0, 18), "   69 F069     GIF");
    browse("{PgDn}{PgDn}q");  // the second PgDn has no page to go to
    EXPECT_EQ(page_top, 69);
    browse("{PgDn}{Down}{PgUp}q");
    EXPECT_EQ(page_top, 1);
    EXPECT_EQ(cursor_row, 1);
    browse("{Ctrl-End}{Ctrl-Home}q");
    EXPECT_EQ(page_top, 1);
}

TEST_F(BrowserTest, OnePageOf68HasNoOtherPage) {
    make_files(68);
    browse("{PgDn}{Ctrl-End}q");
    EXPECT_EQ(page_top, 1);
}

TEST_F(BrowserTest, CursorMovesAcrossColumnsAndStopsAtTheLastEntry) {
    make_files(20);
    struct Case {
        const char* keys;
        uint16_t row, column;
    } cases[] = {
        {"{End}q", 3, 2},                      // 20 is in column 2, row 3
        {"{End}{Right}{Down}{Down}q", 3, 2},   // no column 3; Down stops at 20
        {"{End}{Up}{Up}{Up}{Up}q", 16, 1},     // up past the top of column 2 into column 1
        {"{Down}{Down}{Right}q", 3, 2},        // 20 exists
        {"{Down}{Down}{Down}{Right}q", 4, 1},  // 21 does not: Right goes back
        {"{End}{Home}q", 1, 1},
        {"{Up}{Left}q", 1, 1},
    };
    for (const auto& c : cases) {
        browse(c.keys);
        EXPECT_EQ(cursor_row, c.row) << c.keys;
        EXPECT_EQ(cursor_column, c.column) << c.keys;
    }
    make_files(100);
    browse("{End}{Down}q");  // the last cell of the page; Down does not turn the page
    EXPECT_EQ(current_entry_number(), 68);
    browse("{PgDn}{End}q");
    EXPECT_EQ(current_entry_number(), 100);
}

TEST_F(BrowserTest, OneColumnWithImageSizes) {
    make_files(20);
    settings.list_form = 2;
    browse("{Right}{Left}q");
    EXPECT_EQ(current_entry_number(), 1);
    EXPECT_EQ(page_size, 17);
    // These files hold no picture: 18 blanks take the image size's place.
    EXPECT_EQ(screen_row(4), "    1 F001     GIF  02-02-20       10");
}

TEST_F(BrowserTest, PastTheTableTheListGoesOnInDirectoryOrder) {
    for (int i = 1; i <= 1030; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%04d.GIF", i);
        make_file(name, 0);
    }
    for (uint16_t form : {0, 2}) {
        settings.list_form = form;
        browse("{Ctrl-End}q");
        EXPECT_EQ(total_count, 1030);
        EXPECT_EQ(sorted_count, 1020);
        // The image size of each entry (none here) is read between the steps of the walk.
        int row = form == 0 ? 4 + (1021 - page_top) % 17 : 4;
        int column = form == 0 ? 20 * ((1021 - page_top) / 17) : 0;
        EXPECT_EQ(screen_row(row).substr(column, 18), " 1021 F1021    GIF") << form;
        EXPECT_EQ(screen_row(row + 1).substr(column, 18), " 1022 F1022    GIF") << form;
        EXPECT_EQ(screen_row(row + 9).substr(column, 18), " 1030 F1030    GIF") << form;
    }
}

TEST_F(BrowserTest, SpaceTagsAndMovesDownButNotPastTheLastEntry) {
    make_files(3);
    type_when_asked("   ");
    EXPECT_THROW(run_browser(), KeysUsedUp);
    EXPECT_EQ(next_tag_slot, 4);
    EXPECT_EQ(current_entry_number(), 3);
    EXPECT_EQ(screen_row(6).substr(0, 6), "*   3 ");
    type_when_asked("   {Up}{Up} ");  // untagging 1 moves the later tags up
    EXPECT_THROW(run_browser(), KeysUsedUp);
    EXPECT_EQ(next_tag_slot, 3);
    EXPECT_EQ(selection[1], 2);
    EXPECT_EQ(selection[2], 3);
    EXPECT_EQ(current_entry_number(), 2);
    EXPECT_EQ(screen_row(4).substr(0, 6), "    1 ");
}

TEST_F(BrowserTest, TaggingStopsAt255) {
    make_files(300);
    std::string page(68, ' ');
    type_when_asked(page + "{PgDn}" + page + "{PgDn}" + page + "{PgDn}" + page);
    EXPECT_THROW(run_browser(), KeysUsedUp);
    EXPECT_EQ(next_tag_slot, 256);
    EXPECT_EQ(selection[255], 255);
    EXPECT_EQ(screen_row(20).substr(40, 5), "* 255");  // entry 51 of the page
    EXPECT_EQ(screen_row(4).substr(60, 5), "  256");
}

TEST_F(BrowserTest, TypedNumbersAreCorrectedInPlace) {
    make_files(3);
    // '12a' puts the cursor on the 'a'; the '3' typed there (overtype) makes 123.
    type_when_asked("2a{Enter}3{Enter}");
    EXPECT_EQ(read_file_numbers('1'), 0x0D);
    EXPECT_EQ(selected(), std::vector<uint16_t>{123});
    type_when_asked("-3/{Enter}");
    EXPECT_EQ(read_file_numbers('1'), '/');
    EXPECT_EQ(selected(), (std::vector<uint16_t>{1, 2, 3}));
    type_when_asked("{Bksp}");  // emptied: cancelled
    read_file_numbers('1');
    EXPECT_EQ(selection[0], 0);
}

TEST_F(BrowserTest, NoMatchingFilesIsShownInPlaceOfTheList) {
    browse("{Down} {Enter}q");
    EXPECT_EQ(screen_row(3), "Dir L:\\*.GIF    No matching files");
    EXPECT_EQ(total_count, 0);
    copy_string(settings.browse_path, "L:\\NO\\*.GIF");
    browse("q");
    EXPECT_EQ(screen_row(3), "Dir L:\\NO\\*.GIF    Invalid directory name");
}

TEST_F(BrowserTest, SelectionNumbersBecomeDirectoryPositions) {
    make_file("C.GIF", 1);
    make_file("A.GIF", 3);
    make_file("B.GIF", 2);
    settings.sort_order = 3;  // by size: A, B, C; directory order A, B, C too
    scan_entries();
    selection[0] = 3;
    selection[1] = 1;  // A (position 1)
    selection[2] = 3;  // C (position 3)
    selection[3] = 9;  // beyond the table: kept
    settings.sort_order = 0;
    selection_to_positions();
    EXPECT_EQ(selected(), (std::vector<uint16_t>{1, 3, 9}));
    settings.sort_order = 3;
    sort_entries();  // by size: A(3) B(2) C(1) -> positions 1, 2, 3
    selection[1] = 3;
    selection_to_positions();
    EXPECT_EQ(selection[1], 3);
}

}  // namespace
