/*
 * Tests interlaced_row_position, which maps a display row to its place in the stored order: first
 * against hand-written positions for small heights, then against the stored order that stored_rows
 * builds for a range of heights.
 */
#include "deweave/row_order.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using deweave::interlaced_row_position;

// The stored order of rows: pass 1 every 8th row from 0, pass 2 every 8th from 4, pass 3 every 4th
// from 2, pass 4 every 2nd from 1.
std::vector<uint32_t> stored_rows(uint32_t height) {
    std::vector<uint32_t> rows;
    const uint32_t starts[] = {0, 4, 2, 1};
    const uint32_t steps[] = {8, 8, 4, 2};
    // Passes whose start is at or past the height add nothing. For height 3: pass 1 gives 0, pass
    // 2 none, pass 3 gives 2, pass 4 gives 1, so the order is 0, 2, 1.
    for (int pass = 0; pass < 4; ++pass)
        for (uint32_t row = starts[pass]; row < height; row += steps[pass]) rows.push_back(row);
    return rows;
}

TEST(RowOrder, PositionsOfSmallHeights) {
    struct Case {
        uint32_t height;
        std::vector<uint32_t> positions;  // of display rows 0, 1, ...
    };
    const Case cases[] = {
        {1, {0}}, {2, {0, 1}}, {3, {0, 2, 1}}, {4, {0, 2, 1, 3}}, {10, {0, 5, 3, 6, 2, 7, 4, 8, 1, 9}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        for (uint32_t r = 0; r < c.height; ++r) got.push_back(interlaced_row_position(r, c.height));
        EXPECT_EQ(got, c.positions) << "height " << c.height;
    }
}

TEST(RowOrder, InvertsThePassOrderForEveryHeight) {
    for (uint32_t height : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 15u, 16u, 17u, 100u, 333u, 65535u}) {
        std::vector<uint32_t> stored = stored_rows(height);
        // The four passes cover each row exactly once, so the count must equal the height.
        ASSERT_EQ(stored.size(), height);
        for (uint32_t position = 0; position < height; ++position)
            ASSERT_EQ(interlaced_row_position(stored[position], height), position)
                << "height " << height << " row " << stored[position];
    }
}

}  // namespace
