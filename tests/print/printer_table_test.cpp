// The built-in printers as a printer receives them: every control sequence, written here in
// hexadecimal as the printers' command sets list them, and the count and position fields the
// job start writes into them.
#include "print/printer_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "print/band_state.h"
#include "print/postscript_prolog.h"
#include "print/printer_templates.h"

namespace {

// Spells a counted string as upper-case hex bytes joined by single spaces, the form the expected
// tables use: bytes 1B and 40 give "1B 40". Only the first `count` bytes are read, so a count of 0
// gives "" and any bytes past the count never affect a comparison.
std::string hex(const CountedString& s) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (uint16_t i = 0; i < s.count; ++i) {
        if (i) out += ' ';
        out += digits[s.bytes[i] >> 4];
        out += digits[s.bytes[i] & 15];
    }
    return out;
}

// Copies text into a zero-initialised counted string so that the PostScript trailers can be
// written as readable text and still compared in the same hex spelling as the binary sequences.
std::string hex_text(const std::string& text) {
    CountedString s{};
    for (char c : text) s.bytes[s.count++] = static_cast<uint8_t>(c);
    return hex(s);
}

// The tests below write counts and offsets into the table's sequences through set_band_counts and
// set_page_offsets. The table is reset both before and after each test so that no test sees
// another's bytes. The band state is reset so that printer number, counts and offsets start from
// known values.
class PrinterTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_printer_table();
        reset_band_state();
    }
    void TearDown() override { reset_printer_table(); }
};

// The five sequences of one printer, each in the hex spelling made by hex().
struct Sequences {
    std::string start, end, end_ff, band_head, band_end;
};

// Shared by printers 5 and 12's neighbour entries. The two four-byte runs before the cursor
// commands are the position fields that set_page_offsets fills, so these expected values hold only
// while the band state is freshly reset.
const std::string pcl5_start =
    "1B 26 6C 30 6F 30 45 1B 2A 74 33 30 30 52 1B 2A 70 30 30 30 30 59 1B 2A 70 30 30 30 30 58 1B 2A 72 31 "
    "41";
// The start sequence of printers 1 and 4, which differ only in their band end.
const std::string epson_start = "1B 40 1B 36 1B 52 00 1B 32 1B 50 1B 78 00 1B 47 0D 1B 43 42 0D";

// Compares all five sequences of each entry, indexed by printer number minus one, against the
// table. The PostScript entry, the last one, has no start, band head or band end here. Its end
// sequences are plain text, and the end adds one zero byte after the text.
TEST_F(PrinterTableTest, SequencesAreThePublishedCommands) {
    const std::string pcl6_start =
        "1B 26 6C 30 6F 30 45 1B 2A 74 31 35 30 52 1B 2A 70 30 30 30 30 59 1B 2A 70 30 30 30 30 58 1B 2A 72 "
        "31 41";
    const std::string pcl13_start =
        "1B 26 6C 30 6F 30 45 1B 2A 74 36 30 30 52 1B 2A 70 30 30 30 30 59 1B 2A 70 30 30 30 30 58 1B 2A 72 "
        "31 41";
    // Differs from pcl5_start by one digit in its first command and by five extra bytes after that
    // command. This shifts the position fields, which is why the offset test searches the text for
    // them rather than using fixed places.
    const std::string pcl12_start =
        "1B 26 6C 31 6F 30 45 1B 2A 72 30 46 1B 2A 74 33 30 30 52 1B 2A 70 30 30 30 30 59 1B 2A 70 30 30 30 "
        "30 58 "
        "1B 2A 72 31 41";
    // Entry 10 is the Okidata one. It has no band head, and its band end is the ETX SO graphics
    // line feed that the Okidata reader in printer_decoder.cpp counts as one band.
    const Sequences expected[printer_table_size] = {
        {epson_start, "1B 40", "1B 40 0C", "1B 5A 00 00", "1B 33 18 0A 0D"},
        {"1B 33 18 0A", "", "0C", "1B 33 18 0A 1B 4C 00 00", "0D"},
        {"1B 41 08", "1B 41 0C", "1B 41 0C 0C", "1B 2A 04 00 00", "0D 0A"},
        {epson_start, "1B 40", "1B 40 0C", "1B 5A 00 00", "1B 33 01 0A 0D"},
        {pcl5_start, "1B 2A 72 42", "1B 2A 72 42 1B 45", "1B 2A 62 30 30 30 57", ""},
        {pcl6_start, "1B 2A 72 42", "1B 2A 72 42 1B 45", "1B 2A 62 30 30 30 57", ""},
        {"1B 2A 72 31 32 38 30 53 1B 2A 72 41", "1B 2A 72 42", "1B 2A 72 42 0C", "1B 2A 62 30 30 30 57", ""},
        {"1B 36 1B 35 00 1B 55 00 1B 3A 1B 32 1B 43 42 0D", "", "0C", "1B 5A 00 00", "1B 33 18 0A 0D"},
        {"1B 40 1B 47 0D", "1B 40", "1B 40 0C", "1B 2A 28 00 00", "1B 33 18 0A 0D"},
        {"1B 55 00 1B 35 00 1B 5B 5C 04 00 00 00 B4 00 0D", "", "0C", "1B 5B 67 00 00 0C", "1B 33 18 0A 0D"},
        {"03", "03 02", "03 02 0C", "", "03 0E"},
        {pcl12_start, "1B 2A 72 42", "1B 2A 72 42 1B 45", "1B 2A 62 30 30 30 57", ""},
        {pcl13_start, "1B 2A 72 42", "1B 2A 72 42 1B 45", "1B 2A 62 30 30 30 57", ""},
        {"", hex_text("\nend\nrestore\n\n%%Trailer\n") + " 00",
         hex_text("\nshowpage\n\nend\nrestore\n\n%%Trailer\n"), "", ""},
    };
    for (uint16_t i = 0; i < printer_table_size; ++i) {
        const PrinterDef& p = printer_table[i];
        SCOPED_TRACE(p.name);
        EXPECT_EQ(hex(p.start_seq), expected[i].start);
        EXPECT_EQ(hex(p.end_seq), expected[i].end);
        EXPECT_EQ(hex(p.end_ff_seq), expected[i].end_ff);
        EXPECT_EQ(hex(p.band_head_seq), expected[i].band_head);
        EXPECT_EQ(hex(p.band_end_seq), expected[i].band_end);
    }
    // The counts include the trailing zero. The end text is 24 characters plus the zero byte,
    // giving 25. The form-feed ending adds "showpage" and a line feed with no zero, giving 34.
    EXPECT_EQ(printer_table[13].end_seq.count, 25);
    EXPECT_EQ(printer_table[13].end_ff_seq.count, 34);
}

// get_printer returns a name and eight parameters for each number from 1 to 14. Each Case
// initialiser lists the parameters in field order, because memcmp compares the whole structure
// byte for byte.
TEST_F(PrinterTableTest, GetPrinterReportsNamesAndPercentages) {
    struct Case {
        uint16_t number;
        const char* name;
        PrinterParameters parameters;
    } cases[] = {
        {1, "EPSON FX-80/FX-100 (240x72 dpi)", {240, 72, 110, 150, 1, 0, 110, 150}},
        {2, "EPSON FX-80/FX-100 (120x72 dpi)", {120, 72, 115, 125, 1, 0, 110, 125}},
        {3, "EPSON FX-80/FX-100 (80x72 dpi)", {80, 72, 100, 110, 1, 0, 110, 110}},
        {4, "EPSON FX-80/FX-100 (240x216 dpi)", {240, 216, 110, 225, 2, 0, 110, 400}},
        {5, "HP Laserjet+/II/Deskjet (300 dpi)", {300, 300, 100, 110, 1, 1, 100, 220}},
        {6, "HP Laserjet (150 dpi)", {150, 150, 100, 100, 1, 1, 100, 100}},
        {7, "HP Thinkjet (HP Mode) (192x96 dpi)", {192, 96, 100, 100, 1, 0, 100, 100}},
        {8, "IBM Proprinter (240x72 dpi)", {240, 72, 100, 125, 1, 0, 100, 125}},
        {9, "EPSON LQ2500 (360x180 dpi)", {360, 180, 120, 200, 3, 0, 120, 275}},
        {10, "IBM Proprinter X24 (360x180 dpi)", {360, 180, 120, 200, 3, 0, 120, 275}},
        {11, "OKIDATA MicroLine 84", {80, 72, 110, 110, 1, 0, 110, 110}},
        {12, "HP Laserjet IIP Landscape (300 dpi)", {300, 300, 100, 110, 1, 1, 100, 220}},
        {13, "HP Laserjet IV (600 dpi)", {600, 600, 100, 110, 1, 1, 100, 120}},
        {14, "PostScript", {0, 0, 100, 100, 20, 1, 100, 100}},
    };
    EXPECT_EQ(printer_count(), 14);
    for (const Case& c : cases) {
        // The name is pre-filled with "stale" to show that get_printer overwrites it rather than
        // appending to it.
        char name[90] = "stale";
        PrinterParameters p{};
        get_printer(c.number, name, p);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(std::memcmp(&p, &c.parameters, sizeof p), 0) << c.number;
    }
    // Band layout of the entries the parameters leave out.
    const uint16_t rows[printer_table_size] = {8, 8, 8, 8, 108, 108, 108, 8, 8, 8, 7, 108, 108, 0};
    for (uint16_t i = 0; i < printer_table_size; ++i) {
        EXPECT_EQ(printer_table[i].band_rows, rows[i]) << i + 1;
        EXPECT_EQ(printer_table[i].bit_flags, i + 1 == okidata_printer ? 3 : 0) << i + 1;
    }
    // Numbers outside 1 to 14 give an empty name and leave the parameters as they were. h_dpi
    // keeping its value of 1 shows that nothing was copied.
    for (uint16_t number : {0, 15, 65535}) {
        char name[90] = "stale";
        PrinterParameters p{1, 2, 3, 4, 5, 6, 7, 8};
        get_printer(number, name, p);
        EXPECT_STREQ(name, "") << number;
        EXPECT_EQ(p.h_dpi, 1) << number;  // nothing else is returned
    }
}

// Binary heads take the count as a little-endian 16-bit value: 480 is 0x01E0, written E0 01, and
// 7210 is 0x1C2A, written 2A 1C. PCL heads take it as three ASCII digits, so 2 is written as
// "002". The Okidata head stays empty.
TEST_F(PrinterTableTest, BandCountsAreWrittenIntoTheBandHead) {
    struct Case {
        uint16_t printer, count;
        const char* head;
    } cases[] = {
        {1, 480, "1B 5A E0 01"},
        {2, 960, "1B 33 18 0A 1B 4C C0 03"},
        {3, 300, "1B 2A 04 2C 01"},
        {4, 1920, "1B 5A 80 07"},
        {8, 7210, "1B 5A 2A 1C"},
        {9, 480, "1B 2A 28 E0 01"},
        {10, 480, "1B 5B 67 A1 05 0C"},  // 3 x 480 + 1 = 1441
        {5, 2, "1B 2A 62 30 30 32 57"},
        {5, 1, "1B 2A 62 30 30 31 57"},
        {6, 300, "1B 2A 62 33 30 30 57"},
        {7, 160, "1B 2A 62 31 36 30 57"},
        {12, 45, "1B 2A 62 30 34 35 57"},
        {13, 902, "1B 2A 62 39 30 32 57"},
        {13, 1234, "1B 2A 62 31 32 33 57"},  // a number longer than its field keeps its leading digits
        {11, 480, ""},
    };
    // The printer number is set first because set_band_counts picks the table entry to write from
    // the band state.
    for (const Case& c : cases) {
        band_state.printer_number = c.printer;
        set_band_counts(c.count);
        EXPECT_EQ(hex(printer_table[c.printer - 1].band_head_seq), c.head) << c.printer << " " << c.count;
    }
    // Without an argument, the count comes from band_state.band_bytes: 7 is written as 07 00.
    band_state.printer_number = 1;
    band_state.band_bytes = 7;
    set_band_counts();
    EXPECT_EQ(hex(printer_table[0].band_head_seq), "1B 5A 07 00");
}

// The offsets are given in the printer's dots and are expected in 300-dpi units in four-digit
// fields. At 150 dpi, 100 dots become 0200; at 600 dpi, 100 dots become 0050. A value too long for
// its field keeps its leading digits: 12345 becomes 1234.
TEST_F(PrinterTableTest, PageOffsetsAreWrittenInThreeHundredDpiUnits) {
    struct Case {
        uint16_t printer, top, left;
        const char *y, *x;
    } cases[] = {
        {5, 100, 300, "0100", "0300"},  {12, 100, 300, "0100", "0300"},
        {6, 100, 300, "0200", "0600"},   // 150 dpi: doubled
        {13, 100, 300, "0050", "0150"},  // 600 dpi: halved
        {5, 0, 12345, "0000", "1234"},
    };
    for (const Case& c : cases) {
        band_state.printer_number = c.printer;
        band_state.top_offset = c.top;
        band_state.left_offset = c.left;
        set_page_offsets();
        // The start sequence is searched as text because the position fields sit at different
        // offsets in different entries.
        const CountedString& s = printer_table[c.printer - 1].start_seq;
        const std::string text(reinterpret_cast<const char*>(s.bytes), s.count);
        EXPECT_NE(text.find(std::string("*p") + c.y + "Y"), std::string::npos) << c.printer;
        EXPECT_NE(text.find(std::string("*p") + c.x + "X"), std::string::npos) << c.printer;
    }
    // Printers without page margins keep their start sequences.
    for (uint16_t printer : {1, 7, 11, 14}) {
        const std::string before = hex(printer_table[printer - 1].start_seq);
        band_state.printer_number = printer;
        band_state.top_offset = 100;
        band_state.left_offset = 300;
        set_page_offsets();
        EXPECT_EQ(hex(printer_table[printer - 1].start_seq), before) << printer;
    }
}

// The prolog is checked by size, by line structure and by a few fixed fragments, not compared in
// full.
TEST_F(PrinterTableTest, PrologIsTheFixedText) {
    const std::string prolog = postscript_prolog;
    EXPECT_EQ(prolog.size(), 768u);
    size_t lines = 0, bare_lf = 0;
    for (size_t i = 0; i < prolog.size(); ++i)
        if (prolog[i] == '\n') (i > 0 && prolog[i - 1] == '\r') ? ++lines : ++bare_lf;
    EXPECT_EQ(lines, 38u);
    EXPECT_EQ(bare_lf, 0u);
    EXPECT_EQ(prolog.substr(0, 46), "%!PS-Adobe-2.0\r\n%%BoundingBox: 0 0  792  792\r\n");
    EXPECT_NE(prolog.find("\r\n exch restore \r\n"), std::string::npos);
    EXPECT_NE(prolog.find("\r\n\t{currentfile 1 string readhexstring pop} image\r\n"), std::string::npos);
    EXPECT_NE(prolog.find("\r\n\t{rdun dosec\r\n\t /rdun ed\r\n\t rdun gr ge {exit} if } loop\r\n"),
              std::string::npos);
    EXPECT_EQ(prolog.substr(prolog.size() - 9), "} def\r\n\r\n");
}

}  // namespace
