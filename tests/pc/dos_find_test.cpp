// Find first / find next over a fixture directory: DTA fields, attribute masks, short
// aliases, errors, interleaved searches.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dos_fixture.h"
#include "pc/dos.h"
#include "pc/dos_host.h"
#include "pc/dos_names.h"
#include "pc/registers.h"

namespace {

// Each host name here is chosen to trigger one alias rule: names that are too long or contain
// spaces or extra dots, a dot-file that becomes hidden, a name without an extension, a name whose
// stem is a device, and a subdirectory. The DTA is set last, so every search writes into dta_.
class FindFiles : public DosDrive {
  protected:
    void SetUp() override {
        DosDrive::SetUp();
        write_file("readme.txt", "hello");
        write_file("Picture.GIF", "GIF89a");
        write_file("a very long name.gif", "1");
        write_file("another long name.gif", "22");
        write_file("averylongfile.gif", "333");
        write_file("archive.tar.gz", "");
        write_file("locked.dat", "0123456789");
        chmod(host("locked.dat").c_str(), 0444);
        write_file(".hidden", "h");
        write_file("NOEXT", "n");
        write_file("con.txt", "not the console");
        std::filesystem::create_directory(host("subdir"));
        write_file("subdir/inner.txt", "inner");
        pc::dos_set_dta(dta_);
    }

    // Every name a search returns, sorted.
    std::vector<std::string> names(const char* pattern, uint16_t mask) {
        std::vector<std::string> found;
        // Runs find_first and then find_next until either returns non-zero, which ends on
        // no_more_files or on any other error; each match's name is read from the DTA as a
        // NUL-terminated string.
        for (uint16_t error = pc::dos_find_first(pattern, mask); error == 0; error = pc::dos_find_next()) {
            found.emplace_back(reinterpret_cast<const char*>(dta_ + pc::dta_offset::name));
        }
        // Sorting makes the comparison independent of the order in which the host directory is
        // listed.
        std::sort(found.begin(), found.end());
        return found;
    }

    uint8_t dta_[pc::dta_size] = {};
};

using Names = std::vector<std::string>;

TEST_F(FindFiles, AttributeMasksAndWildcards) {
    // These are the aliases: "a very long name.gif" becomes AVERYL~1 and "averylongfile.gif"
    // becomes AVERYL~2, and con.txt becomes CON~1.TXT because CON is a device, while names that
    // already fit, such as PICTURE.GIF, are kept.
    const Names plain_files = {"ANOTHE~1.GIF", "ARCHIV~1.GZ", "AVERYL~1.GIF", "AVERYL~2.GIF", "CON~1.TXT",
                               "LOCKED.DAT",   "NOEXT",       "PICTURE.GIF",  "README.TXT"};
    struct Case {
        const char* pattern;
        uint16_t mask;
        Names expected;
    };
    Names with_directories = plain_files;
    with_directories.insert(with_directories.end(), {".", "..", "SUBDIR"});
    std::sort(with_directories.begin(), with_directories.end());
    Names with_hidden = plain_files;
    with_hidden.push_back("HIDDEN~1");
    std::sort(with_hidden.begin(), with_hidden.end());

    // Mask 0 excludes hidden entries and directories but keeps the read-only LOCKED.DAT; 0x10 adds
    // ".", ".." and SUBDIR, and 0x02 adds HIDDEN~1.
    const Case cases[] = {
        {"*.*", 0x00, plain_files},
        {"*.*", 0x01 | 0x20, plain_files},  // read-only and archive bits never narrow or widen
        {"*.*", 0x10, with_directories},
        {"*.*", 0x02, with_hidden},
        {"*", 0x00, {"NOEXT"}},
        {"*.", 0x10, {".", "..", "NOEXT", "SUBDIR"}},
        {"A*.GIF", 0x00, {"ANOTHE~1.GIF", "AVERYL~1.GIF", "AVERYL~2.GIF"}},
        {"a*x.gif", 0x00, {"ANOTHE~1.GIF", "AVERYL~1.GIF", "AVERYL~2.GIF"}},  // after * is ignored
        {"AVERYL~?.GIF", 0x00, {"AVERYL~1.GIF", "AVERYL~2.GIF"}},
        {"README?.TXT", 0x00, {"README.TXT"}},  // ? matches the padding blank
        {"??????.*", 0x00, {"CON~1.TXT", "LOCKED.DAT", "NOEXT", "README.TXT"}},
        {"subdir\\*.*", 0x00, {"INNER.TXT"}},
        {"SUBDIR/I*", 0x00, {}},
        {"Subdir/*.TXT", 0x00, {"INNER.TXT"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names(c.pattern, c.mask), c.expected) << c.pattern << " mask " << c.mask;
    }
}

TEST_F(FindFiles, FillsTheDtaAtDosOffsets) {
    // The expected values encode hour 4, minute 5 and second 7 halved to 3 as (h<<11)|(m<<5)|s/2,
    // and year 2001, month 2, day 3 as ((y-1980)<<9)|(mo<<5)|d.
    stamp("locked.dat", 2001, 2, 3, 4, 5, 7);
    // Filling the DTA with 0xAA first proves the search writes every byte checked, including the
    // zero padding after the 13-byte name.
    std::memset(dta_, 0xAA, sizeof dta_);
    ASSERT_EQ(pc::dos_find_first("LOCKED.DAT", 0), 0);
    EXPECT_EQ(dta_[0x15], pc::dos_attribute::read_only | pc::dos_attribute::archive);
    EXPECT_EQ(dta_[0x16] | dta_[0x17] << 8, (4 << 11) | (5 << 5) | 3);
    EXPECT_EQ(dta_[0x18] | dta_[0x19] << 8, (21 << 9) | (2 << 5) | 3);
    EXPECT_EQ(dta_[0x1A] | dta_[0x1B] << 8 | dta_[0x1C] << 16 | dta_[0x1D] << 24, 10);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dta_ + 0x1E), 13), std::string("LOCKED.DAT\0\0\0", 13));

    // A directory is found only with bit 0x10 set, and its size field is zero.
    ASSERT_EQ(pc::dos_find_first("subdir", 0x10), 0);
    EXPECT_EQ(dta_[0x15], pc::dos_attribute::directory);
    EXPECT_EQ(dta_[0x1A] | dta_[0x1B] | dta_[0x1C] | dta_[0x1D], 0);

    // The host name ".hidden" is never matched; only its alias HIDDEN~1 is, and that entry carries
    // hidden plus archive.
    ASSERT_EQ(pc::dos_find_first(".HIDDEN", 0x02), pc::dos_error::file_not_found)
        << "a dot-file is reached by its alias only";
    ASSERT_EQ(pc::dos_find_first("HIDDEN~1", 0x02), 0);
    EXPECT_EQ(dta_[0x15], pc::dos_attribute::hidden | pc::dos_attribute::archive);
}

TEST_F(FindFiles, Errors) {
    // A missing directory, a file used as a directory and an unknown drive all give
    // path_not_found, whereas a valid path with nothing matching gives no_more_files.
    EXPECT_EQ(pc::dos_find_first("NOSUCH\\*.*", 0), pc::dos_error::path_not_found);
    EXPECT_EQ(pc::dos_find_first("README.TXT\\*.*", 0), pc::dos_error::path_not_found);
    EXPECT_EQ(pc::dos_find_first("D:\\*.*", 0), pc::dos_error::path_not_found);
    EXPECT_EQ(pc::dos_find_first("*.XYZ", 0x16), pc::dos_error::no_more_files);
    // 0x16 asks for hidden, system and directory entries, and still nothing ends in .XYZ.
    EXPECT_EQ(pc::dos_find_first("SUBDIR", 0), pc::dos_error::no_more_files) << "directory without its bit";
    EXPECT_EQ(pc::dos_find_first("*.*", 0x08), pc::dos_error::no_more_files) << "no volume label";
    ASSERT_EQ(pc::dos_find_first("NOEXT", 0), 0);
    // After the last match, find_next keeps returning no_more_files on every further call.
    EXPECT_EQ(pc::dos_find_next(), pc::dos_error::no_more_files);
    EXPECT_EQ(pc::dos_find_next(), pc::dos_error::no_more_files);
}

// Each find_next continues the search of whichever DTA is current, so switching DTAs between calls
// keeps the two searches apart; the loop runs until both report no more files.
TEST_F(FindFiles, InterleavedSearchesWithTwoDtas) {
    uint8_t other[pc::dta_size] = {};
    std::vector<std::string> first, second;
    pc::dos_set_dta(dta_);
    ASSERT_EQ(pc::dos_find_first("*.GIF", 0), 0);
    first.emplace_back(reinterpret_cast<char*>(dta_ + 0x1E));
    pc::dos_set_dta(other);
    ASSERT_EQ(pc::dos_find_first("SUBDIR\\*.*", 0x10), 0);
    second.emplace_back(reinterpret_cast<char*>(other + 0x1E));
    for (;;) {
        pc::dos_set_dta(dta_);
        bool more_first = pc::dos_find_next() == 0;
        if (more_first) first.emplace_back(reinterpret_cast<char*>(dta_ + 0x1E));
        pc::dos_set_dta(other);
        bool more_second = pc::dos_find_next() == 0;
        if (more_second) second.emplace_back(reinterpret_cast<char*>(other + 0x1E));
        if (!more_first && !more_second) break;
    }
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(first, (Names{"ANOTHE~1.GIF", "AVERYL~1.GIF", "AVERYL~2.GIF", "PICTURE.GIF"}));
    EXPECT_EQ(second, (Names{".", "..", "INNER.TXT"}));
}

TEST_F(FindFiles, DeviceNameIsFoundAsDevice) {
    // A device name is found as one entry with attribute 40h and the name PRN.
    ASSERT_EQ(pc::dos_find_first("prn", 0), 0);
    EXPECT_EQ(dta_[0x15], 0x40);
    EXPECT_STREQ(reinterpret_cast<char*>(dta_ + 0x1E), "PRN");
    EXPECT_EQ(pc::dos_find_next(), pc::dos_error::no_more_files);
}

TEST_F(FindFiles, RegisterLevelUsesTheDtaSetThrough1Ah) {
    uint8_t dta[pc::dta_size] = {};
    pc::Registers r;
    // AH=1Ah sets the DTA from pointer; AH=4Eh then searches with the attribute mask in CX,
    // clearing carry and AX on success.
    r.ax = 0x1A00;
    r.pointer = dta;
    pc::raise_interrupt(0x21, r);
    // Clearing the registers keeps no field from the previous call.
    r = {};
    r.ax = 0x4E00;
    r.cx = 0;
    r.pointer = const_cast<char*>("README.*");
    pc::raise_interrupt(0x21, r);
    EXPECT_FALSE(r.carry);
    EXPECT_EQ(r.ax, 0);
    EXPECT_STREQ(reinterpret_cast<char*>(dta + 0x1E), "README.TXT");
    r = {};
    // AH=4Fh continues the search; only README.TXT matched, so it sets carry with no_more_files.
    r.ax = 0x4F00;
    pc::raise_interrupt(0x21, r);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, pc::dos_error::no_more_files);
}

TEST_F(FindFiles, DefaultDtaIsAtPsp80h) {
    pc::boot(config_);
    pc::Registers r;
    r.ax = 0x2F00;
    pc::raise_interrupt(0x21, r);
    // ES:BX = (PSP + 8):0 is the same address as PSP:80h, because 8 paragraphs are 80h bytes.
    EXPECT_EQ(r.es, pc::dos_psp_segment() + 8);
    EXPECT_EQ(r.bx, 0);
}

TEST_F(FindFiles, AliasesStayTheSameAcrossRunsAndOpenTheLongFile) {
    // The aliases after a reboot, and those in a second directory holding the same names created
    // in another order, must match this first listing.
    auto first_run = pc::host_short_names(root_);
    pc::boot(config_);
    // The same names in another directory, created in another order.
    std::string copy = root_ + "/subdir";
    for (const char* name : {"averylongfile.gif", "a very long name.gif", "archive.tar.gz"}) {
        std::ofstream(copy + "/" + name) << "x";
    }
    auto in_copy = pc::host_short_names(copy);
    // Returns an empty string for a host name that is not in the list.
    auto alias_of = [](const std::vector<pc::ShortName>& list, const std::string& host_name) {
        for (const auto& entry : list) {
            if (entry.host_name == host_name) return pc::name_form_text(entry.form);
        }
        return std::string();
    };
    for (const char* name : {"averylongfile.gif", "a very long name.gif", "archive.tar.gz"}) {
        EXPECT_EQ(alias_of(first_run, name), alias_of(pc::host_short_names(root_), name));
        EXPECT_EQ(alias_of(first_run, name), alias_of(in_copy, name));
    }
    // Aliases lead back to their host files, including the drive-relative form "C:CON~1.TXT".
    EXPECT_EQ(pc::dos_host_path("averyl~2.gif"), host("averylongfile.gif"));
    EXPECT_EQ(pc::dos_host_path("C:CON~1.TXT"), host("con.txt"));
}

TEST(ShortNames, AliasRules) {
    struct Case {
        const char* host_name;
        const char* dos_name;
    };
    // The rules shown: case is folded; a stem over 8 characters is cut to 6 plus ~1; an extension
    // is cut to 3; extra and leading dots are dropped; + becomes _; the two-byte é becomes a
    // single _; and the device stem nul and the trailing dot each force an alias.
    const Case cases[] = {
        {"Mixed.Gif", "MIXED.GIF"},
        {"abcdefghi.gif", "ABCDEF~1.GIF"},
        {"x.jpeg", "X~1.JPE"},
        {"two.dots.gif", "TWODOT~1.GIF"},
        {".profile", "PROFIL~1"},
        {"a+b.txt", "A_B~1.TXT"},
        {"caf\xC3\xA9.gif", "CAF_~1.GIF"},
        {"nul", "NUL~1"},
        {"trailing.", "TRAILI~1"},
    };
    // mkdtemp fills in the XXXXXX in place with a new directory name, and the directory is removed
    // at the end.
    char pattern[] = "/tmp/lumora_names_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    for (const Case& c : cases) std::ofstream(std::string(pattern) + "/" + c.host_name) << "";
    for (const auto& entry : pc::host_short_names(pattern)) {
        for (const Case& c : cases) {
            if (entry.host_name == c.host_name) {
                EXPECT_EQ(pc::name_form_text(entry.form), c.dos_name) << c.host_name;
            }
        }
    }
    std::filesystem::remove_all(pattern);
}

TEST(ShortNames, CaseTwinsDoNotShareAName) {
    char pattern[] = "/tmp/lumora_names_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::ofstream(std::string(pattern) + "/a.gif") << "";
    std::ofstream(std::string(pattern) + "/A.GIF") << "";
    auto list = pc::host_short_names(pattern);
    ASSERT_EQ(list.size(), 2u);
    // 'A' sorts before 'a', so A.GIF keeps the plain form and a.gif gets the ~1 alias.
    EXPECT_EQ(list[0].host_name, "A.GIF");  // host byte order: upper case first
    EXPECT_EQ(pc::name_form_text(list[0].form), "A.GIF");
    EXPECT_EQ(pc::name_form_text(list[1].form), "A~1.GIF");
    std::filesystem::remove_all(pattern);
}

// A folder of many names with one stem (as a temporary folder has): each gets the next free
// number, the stem shortens from ~10 on, and a name that fits keeps its own form.
TEST(ShortNames, ManyNamesWithOneStemNumberInOrder) {
    char pattern[] = "/tmp/lumora_names_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // The folder gets twelve stems too long to fit, one host name that already is the alias
    // TMPFIL~2.GIF, and one name with another extension.
    for (int i = 0; i < 12; ++i) std::ofstream(dir + "/tmpfiles" + char('a' + i) + ".gif") << "";
    std::ofstream(dir + "/TMPFIL~2.GIF") << "";
    std::ofstream(dir + "/tmpfileszz.jpeg") << "";
    std::vector<std::string> got;
    for (const auto& entry : pc::host_short_names(dir)) {
        got.push_back(entry.host_name + " " + pc::name_form_text(entry.form));
        // Asked for one entry alone, the same name.
        EXPECT_EQ(pc::host_entry_dos_name(dir, entry.host_name), pc::name_form_text(entry.form));
    }
    std::filesystem::remove_all(dir);
    // Number 2 is skipped because a host name holds it, and from ~10 onward the stem shrinks to 5
    // so the name stays 8 long; the .jpeg name starts again at ~1 because its extension differs.
    const std::vector<std::string> expected = {
        "TMPFIL~2.GIF TMPFIL~2.GIF",  "tmpfilesa.gif TMPFIL~1.GIF",   "tmpfilesb.gif TMPFIL~3.GIF",
        "tmpfilesc.gif TMPFIL~4.GIF", "tmpfilesd.gif TMPFIL~5.GIF",   "tmpfilese.gif TMPFIL~6.GIF",
        "tmpfilesf.gif TMPFIL~7.GIF", "tmpfilesg.gif TMPFIL~8.GIF",   "tmpfilesh.gif TMPFIL~9.GIF",
        "tmpfilesi.gif TMPFI~10.GIF", "tmpfilesj.gif TMPFI~11.GIF",   "tmpfilesk.gif TMPFI~12.GIF",
        "tmpfilesl.gif TMPFI~13.GIF", "tmpfileszz.jpeg TMPFIL~1.JPE",
    };
    EXPECT_EQ(got, expected);
}

// Every DOS name of a crowded folder (aliases numbered past a host name holding a "~", case
// twins, a name that fits) leads back to its own host entry, and a form nobody has to none;
// each host entry asked for alone gets the name the whole listing gives it.
TEST(ShortNames, EveryDosNameLeadsBackToItsHostEntry) {
    char pattern[] = "/tmp/lumora_names_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // Twelve long names plus the four below give the 16 entries asserted.
    for (int n = 1; n <= 12; ++n) {
        char name[40];
        std::snprintf(name, sizeof name, "/picture number %02d.gif", n);
        std::ofstream(dir + name) << "";
    }
    for (const char* name : {"/PICTUR~2.GIF", "/a.gif", "/A.GIF", "/readme.txt"}) std::ofstream(dir + name) << "";
    const auto list = pc::host_short_names(dir);
    ASSERT_EQ(list.size(), 16u);
    for (const auto& entry : list) {
        EXPECT_EQ(pc::host_entry_with_form(dir, entry.form), entry.host_name);
        EXPECT_EQ(pc::host_entry_dos_name(dir, entry.host_name), pc::name_form_text(entry.form));
    }
    // A host name that does not exist gets no DOS name.
    EXPECT_EQ(pc::host_entry_dos_name(dir, "picture number 13.gif"), "");
    pc::NameForm absent;
    // None of these forms is held by any entry: a different extension, the bare stem, and ~14,
    // which is past the last number used (13).
    for (const char* name : {"PICTUR~2.PCX", "PICTURE.GIF", "PICTU~14.GIF"}) {
        ASSERT_TRUE(pc::parse_name_component(name, false, absent));
        EXPECT_EQ(pc::host_entry_with_form(dir, absent), "") << name;
    }
    std::filesystem::remove_all(dir);
}

TEST(NameForms, WildcardPatternsAsDosExpandsThem) {
    struct Case {
        const char* pattern;
        const char* form;  // 11 characters
    };
    const Case cases[] = {
        {"*.*", "???????????"},     {"*", "????????   "},
        {"*.", "????????   "},      {"*.DAT", "????????DAT"},
        {"A*B.TXT", "A???????TXT"}, {"FILE?.TXT", "FILE?   TXT"},
        {"??.?", "??      ?  "},    {"longfilename.text", "LONGFILETEX"},
    };
    for (const Case& c : cases) {
        // The form is the 11 characters of stem and extension padded with blanks; * fills the rest
        // of its field with ?, and long parts are cut.
        pc::NameForm form;
        ASSERT_TRUE(pc::parse_name_component(c.pattern, true, form)) << c.pattern;
        EXPECT_EQ(std::string(form.begin(), form.end()), c.form) << c.pattern;
    }
    pc::NameForm form;
    // Spaces, +, |, a second dot, an empty name and a leading dot are rejected.
    for (const char* bad : {"a b", "a+b", "a.b.c", "x|y", "", ".gif"}) {
        EXPECT_FALSE(pc::parse_name_component(bad, true, form)) << bad;
    }
    // With the wildcard flag false, ? is refused.
    EXPECT_FALSE(pc::parse_name_component("A?.GIF", false, form));
}

}  // namespace
