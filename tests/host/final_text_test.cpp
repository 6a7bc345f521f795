#include "host/final_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

// A 4 x 3 screen from its rows; characters in CP437, attribute 07h.
pc::TextScreen screen(const std::vector<std::string>& rows) {
    pc::TextScreen s;
    s.columns = 4;
    s.rows = 3;
    s.cells.assign(12, 0x0720);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            s.cells[r * 4 + c] = uint16_t(0x0700 | uint8_t(rows[r][c]));
    return s;
}

TEST(FinalText, RowsDownToTheLastHoldingAnythingWithoutTrailingBlanks) {
    const struct {
        std::vector<std::string> rows;
        std::string text;
    } cases[] = {
        {{}, ""},                                                      // blank
        {{std::string("\0\xff \0", 4)}, ""},                           // 00h and FFh are blanks too
        {{"ab  ", "", "  c"}, "ab\n\n  c\n"},                          // inner blank row kept
        {{" x", std::string("y\0 ", 3), ""}, " x\ny\n"},               // bottom rows dropped
        {{"\xc9\xcd\xbb"}, "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\n"},  // CP437 box corners as Unicode
    };
    for (const auto& c : cases) EXPECT_EQ(final_text(screen(c.rows)), c.text);
}

}  // namespace
}  // namespace host
