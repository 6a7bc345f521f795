/*
 * Tests the image browser's directory code: completing and retyping the browse path, 8.3 list
 * names, stable sorting, scanning a folder into the entry table, finding a file again from its
 * list number, and choosing a file type from a name. The functions share globals rather than
 * arguments. Each case stores settings.browse_path, settings.image_type, settings.sort_order or
 * current_file_name first, then calls one function and reads the globals back. Paths on drive L:
 * stand for the fixture's scratch directory, as the "existing directory" case after creating pics
 * shows.
 */
#include "console/directory_scan.h"

#include <filesystem>
#include <string>
#include <vector>

#include "common/program_directory.h"
#include "common/text_screen.h"
#include "console/console.h"
#include "pc/display.h"
#include "settings/settings.h"
#include "support/strings.h"
#include "viewer/file_type.h"

namespace {

// The functions under test read settings.browse_path and rewrite it in place, so every case stores
// its input there first.
void set_path(const char* path) { copy_string(settings.browse_path, path); }

TEST_F(DirectoryTest, CompletingThePath) {
    // The folder is made in lower case, yet both L:\PICS and L:\pics count as existing, so the
    // directory lookup ignores case.
    std::filesystem::create_directory(directory + "/pics");
    // The type column is settings.image_type; the rows show 0 giving *.*, 1 giving *.gif and 3
    // giving *.pcx.
    struct Case {
        uint16_t type;
        const char* path;
        const char* completed;
    } cases[] = {
        {1, "", "*.gif"},
        {0, "   ", "*.*"},
        {1, "D:", "D:*.gif"},
        {1, "  L:\\PICS  ", "L:\\PICS\\*.gif"},  // an existing directory
        {3, "L:\\pics", "L:\\pics\\*.pcx"},
        {1, "L:\\PICS\\", "L:\\PICS\\*.gif"},
        {1, "L:/PICS/", "L:/PICS/*.gif"},
        {1, "L:\\PICS\\*.PCX", "L:\\PICS\\*.PCX"},  // a pattern stays
        {1, "L:\\NOSUCH", "L:\\NOSUCH"},            // so does a name that is no directory
    };
    // Blanks are trimmed before completing. A bare drive gets the pattern with no separator. An
    // existing folder gets the separator the path already uses, and a trailing separator is not
    // doubled.
    for (const Case& c : cases) {
        settings.image_type = c.type;
        set_path(c.path);
        complete_browse_path();
        // The input is streamed in quotes so a blank-only path is visible in a failure message.
        EXPECT_STREQ(settings.browse_path, c.completed) << '"' << c.path << '"';
    }
}

// 86 letters plus the separator make 87 characters, and appending *.gif would make 92. The path is
// left whole rather than cut to fit.
TEST_F(DirectoryTest, CompletingAPathWithNoRoomLeftKeepsIt) {
    std::string long_path(86, 'A');
    long_path += "\\";
    set_path(long_path.c_str());
    settings.image_type = 1;
    complete_browse_path();
    EXPECT_EQ(std::string(settings.browse_path), long_path);
}

// The extension after "*." is replaced only when it equals a known type's lower-case extension or
// "*", compared with case kept. A name with no wildcard, such as X.GIF, or an empty path stays as
// it is.
TEST_F(DirectoryTest, RetypingReplacesOnlyAKnownWildcard) {
    struct Case {
        const char* path;
        uint16_t new_type;
        const char* retyped;
    } cases[] = {
        {"D:\\PICS\\*.gif", 3, "D:\\PICS\\*.pcx"},
        {"D:\\PICS\\*.GIF", 3, "D:\\PICS\\*.GIF"},  // the comparison keeps case
        {"*.*", 2, "*.tif"},
        {"*.txt", 0, "*.*"},
        {"D:\\PICS\\A*.gif", 4, "D:\\PICS\\A*.txt"},
        {"D:\\PICS\\X.GIF", 1, "D:\\PICS\\X.GIF"},
        {"", 1, ""},
    };
    for (const auto& c : cases) {
        set_path(c.path);
        settings.image_type = c.new_type;
        retype_browse_path();
        EXPECT_STREQ(settings.browse_path, c.retyped) << c.path;
    }
}

// format_entry_name drops any drive or folder part of current_file_name, even "D:" with no
// backslash. It pads the name to 8 and the extension to 3 with one blank between, giving 12
// characters plus the terminator, hence name[13].
TEST_F(DirectoryTest, DisplayNames) {
    struct Case {
        const char* full_name;
        const char* display;
    } cases[] = {
        {"PICTURE.GIF", "PICTURE  GIF"}, {"A.PCX", "A        PCX"},
        {"README", "README      "},      {"C:\\X\\LONGNAME.TX", "LONGNAME TX "},
        {"D:B.C", "B        C  "},       {"C:\\X\\ABCDEFGH.TIF", "ABCDEFGH TIF"},
    };
    for (const auto& c : cases) {
        copy_string(current_file_name, c.full_name);
        char name[13];
        format_entry_name(name);
        EXPECT_STREQ(name, c.display) << c.full_name;
    }
}

// Entries in scan order; the expected list of entry indices per sort order.
TEST_F(DirectoryTest, SortsAreStable) {
    // Dates are packed day values and sizes byte counts; sort_entries reads only the first
    // sorted_count entries and writes their indices to browse_order.
    struct Entry {
        const char* name;
        uint16_t date;
        uint32_t size;
    } entries[] = {
        {"B        GIF", 0x5021, 300}, {"A        GIF", 0x5021, 100}, {"C        GIF", 0x5122, 300},
        {"A-B      GIF", 0x4F01, 200}, {"AB       GIF", 0x5122, 100},
    };
    sorted_count = 5;
    for (uint16_t i = 0; i < 5; ++i) {
        copy_string(browse_entries[i].display_name, entries[i].name);
        browse_entries[i].date = entries[i].date;
        browse_entries[i].size = entries[i].size;
    }
    // For alpha, position 1 decides between entries 1, 3 and 4: ' ' (0x20) before '-' (0x2D)
    // before 'B'. For date, entries 2 and 4 share 0x5122, the newest value.
    const std::vector<uint16_t> expected[4] = {
        {0, 1, 2, 3, 4},  // none: directory order
        {1, 3, 4, 0, 2},  // alpha: ' ' before '-' before letters
        {2, 4, 0, 1, 3},  // date: newest first, same day in directory order
        {0, 2, 3, 1, 4},  // size: largest first, equal sizes in directory order
    };
    for (uint16_t order = 0; order < 4; ++order) {
        settings.sort_order = order;
        // The date sort puts 0 before 1 even after the alpha sort put 1 first, so each sort starts
        // again from directory order rather than reusing the previous result.
        sort_entries();
        EXPECT_EQ(std::vector<uint16_t>(browse_order, browse_order + 5), expected[order]) << order;
    }
}

// make_file takes the name, the size, then the date parts; .pcx is left out by the *.GIF pattern.
// The packed date holds no hour, so ONE (9) and TWO (18) tie and keep directory order under the
// date sort.
TEST_F(DirectoryTest, ScanFillsTheTableAndListNumbersLeadBackToTheFiles) {
    make_file("one.gif", 10, 2021, 5, 1, 9);
    make_file("two.gif", 30, 2021, 5, 1, 18);  // the same day, later
    make_file("three.gif", 20, 2022, 1, 2);
    make_file("skip.pcx", 5);
    set_path("L:\\*.GIF");
    settings.sort_order = 2;
    EXPECT_EQ(scan_entries(), nullptr);
    EXPECT_EQ(sorted_count, 3);
    EXPECT_EQ(total_count, 3);
    // Directory order is the host's name order: ONE, THREE, TWO.
    EXPECT_STREQ(browse_entries[0].display_name, "ONE      GIF");
    EXPECT_EQ(browse_entries[1].size, 20u);
    // 2022-01-02 packs as 42<<9 | 1<<5 | 2 = 21504 + 32 + 2 = 21538.
    EXPECT_EQ(browse_entries[1].date, uint16_t((2022 - 1980) << 9 | 1 << 5 | 2));
    const char* by_date[] = {"L:\\THREE.GIF", "L:\\ONE.GIF", "L:\\TWO.GIF"};
    // entry_file_position turns list number n into a position in directory order through
    // browse_order, and select_match finds the file at that position again.
    for (uint16_t n = 1; n <= 3; ++n) {
        select_match(entry_file_position(n));
        EXPECT_STREQ(current_file_name, by_date[n - 1]) << n;
    }
    // Numbers past the table come back unchanged, so a match counted by the scan but not stored
    // can still be reached by its position.
    EXPECT_EQ(entry_file_position(7), 7);  // beyond the table: the number itself
}

// Messages begin with four blanks. A missing folder resets total_count, and a pattern with no
// match leaves sorted_count at 0.
TEST_F(DirectoryTest, ScanMessages) {
    set_path("L:\\NOSUCH\\*.GIF");
    EXPECT_STREQ(scan_entries(), "    Invalid directory name");
    EXPECT_EQ(total_count, 0);
    set_path("L:\\*.XYZ");
    EXPECT_STREQ(scan_entries(), "    No matching files");
    EXPECT_EQ(sorted_count, 0);
}

// The table stores 1020 entries, while total_count still counts every match.
TEST_F(DirectoryTest, MoreThanTheTableHoldsAreCountedButNotStored) {
    for (int i = 0; i < 1500; ++i) make_file("F" + std::to_string(i) + ".GIF", 0);
    set_path("L:\\*.GIF");
    EXPECT_EQ(scan_entries(), nullptr);
    EXPECT_EQ(sorted_count, 1020);
    EXPECT_EQ(total_count, 1500);
}

// Positions start at 1. Position 0 leaves current_file_name untouched, and a position past the
// last match empties it and sets search_error.
TEST_F(DirectoryTest, SelectingAMatchByPosition) {
    make_file("A.GIF", 1);
    make_file("B.GIF", 2);
    make_file("C.GIF", 3);
    set_path("L:\\*.GIF");
    select_match(2);
    EXPECT_STREQ(current_file_name, "L:\\B.GIF");
    EXPECT_EQ(current_file_size, 2u);
    select_match(0);  // nothing happens
    EXPECT_STREQ(current_file_name, "L:\\B.GIF");
    select_match(5);
    EXPECT_STREQ(current_file_name, "");
    EXPECT_NE(search_error, 0);
}

// file_type_from_name returns 0 or 1. With Auto (image type 0) it reads the last three characters
// regardless of case, so "XAGIF" is GIF but four-character "AGIF" has no extension. Any other
// image_type decides by itself, whatever the name.
TEST_F(DirectoryTest, FileTypeFromTheName) {
    struct Case {
        uint16_t image_type;
        const char* name;
        uint16_t error;
        uint8_t type;
    } cases[] = {
        {0, "X.gif", 0, file_type_gif},
        {0, "C:\\A\\B.TIF", 0, file_type_tiff},
        {0, "P.Pcx", 0, file_type_pcx},
        {0, "NOTE.TXT", 0, file_type_text},
        {0, "XAGIF", 0, file_type_gif},  // no '.' needed
        {0, "NOTES.DOC", 1, 0},
        {0, "AGIF", 1, 0},  // four characters: no extension
        {2, "NOTES.DOC", 0, file_type_tiff},
        {4, "X.GIF", 0, file_type_text},
    };
    for (const auto& c : cases) {
        settings.image_type = c.image_type;
        copy_string(current_file_name, c.name);
        // Clearing file_type first keeps a value from the previous case from passing the check.
        file_type = 0;
        EXPECT_EQ(file_type_from_name(), c.error) << c.name;
        if (c.error == 0) {
            EXPECT_EQ(file_type, c.type) << c.name;
        }
    }
}

// Returning 1 also prints error 4 as "name - message" on the first row.
TEST_F(DirectoryTest, AnUnknownExtensionShowsErrorFour) {
    copy_string(current_file_name, "NOTES.DOC");
    EXPECT_EQ(file_type_from_name(), 1);
    EXPECT_EQ(screen_row(0), "NOTES.DOC - name must end in  .GIF, .TIF, .PCX or .TXT if Type=Auto");
}

}  // namespace
