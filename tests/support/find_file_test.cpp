/*
 * Runs find_file over a host directory that DosDriveTest maps as drive L:. Mode 0 starts a search
 * and mode 1 continues it. Each match comes back with the pattern's directory part in front, plus
 * its date, time and size. Status 12h ends the walk and leaves the name empty. is_directory gives
 * 1 only for an existing directory, not for a file or a missing name.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/program_directory.h"
#include "support/dos_services.h"

namespace {

class FindFileTest : public DosDriveTest {};

TEST_F(FindFileTest, WalksTheMatchesWithTheDirectoryPartInFront) {
    write_host_file("A.GIF", "12345");
    write_host_file("B.GIF", "1");
    write_host_file("C.PCX", "1");
    // Matches go into a set because the test does not rely on the order in which find_file returns
    // them.
    std::set<std::string> found;
    char name[90];
    uint16_t date = 0, time = 0;
    uint32_t size = 0;
    uint16_t status = find_file(0, "L:\\*.GIF", name, date, time, size);
    while (status == 0) {
        found.insert(name);
        if (std::string(name) == "L:\\A.GIF") {
            EXPECT_EQ(size, 5u);
        }
        status = find_file(1, "L:\\*.GIF", name, date, time, size);
    }
    EXPECT_EQ(status, 0x12);  // no more files
    EXPECT_STREQ(name, "");
    EXPECT_EQ(found, (std::set<std::string>{"L:\\A.GIF", "L:\\B.GIF"}));
}

TEST_F(FindFileTest, NoMatchEmptiesTheName) {
    char name[90] = "junk";
    uint16_t date = 0, time = 0;
    uint32_t size = 0;
    EXPECT_NE(find_file(0, "L:\\*.TIF", name, date, time, size), 0);
    EXPECT_STREQ(name, "");
}

TEST_F(FindFileTest, IsDirectory) {
    std::filesystem::create_directory(directory + "/PICS");
    write_host_file("X.GIF", "");
    EXPECT_EQ(is_directory("L:\\PICS"), 1);
    EXPECT_EQ(is_directory("L:\\X.GIF"), 0);
    EXPECT_EQ(is_directory("L:\\NONE"), 0);
}

}  // namespace
