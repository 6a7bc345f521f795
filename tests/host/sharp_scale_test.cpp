#include "host/sharp_scale.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(SharpScale, PrescaleIsTheLargestWholeMultipleThatFits) {
    const struct {
        int width, height, target_width, target_height;
        int x, y;
        bool exact;
    } cases[] = {
        {320, 200, 960, 600, 3, 3, true},    // square pixels at scale 3
        {320, 200, 960, 720, 3, 3, false},   // 4:3: 3.6 down, so 3 then the filter
        {640, 350, 1280, 960, 2, 2, false},  // 4:3 of the EGA's 640x350
        {640, 480, 600, 450, 1, 1, false},   // smaller than the frame: the filter alone
        {720, 348, 720, 348, 1, 1, true},
    };
    for (const auto& c : cases) {
        Prescale p = sharp_prescale(c.width, c.height, c.target_width, c.target_height);
        EXPECT_EQ(p.x, c.x) << c.width << "x" << c.height << " to " << c.target_width << "x"
                            << c.target_height;
        EXPECT_EQ(p.y, c.y) << c.width << "x" << c.height << " to " << c.target_width << "x"
                            << c.target_height;
        EXPECT_EQ(p.exact, c.exact) << c.width << "x" << c.height;
    }
}

TEST(SharpScale, RepeatPixelsKeepsEveryPixelSharp) {
    // A 2 x 2 checkerboard repeated 3 across and 2 down.
    const std::vector<uint32_t> board{1, 2, 2, 1};
    const std::vector<uint32_t> expected{1, 1, 1, 2, 2, 2,  //
                                         1, 1, 1, 2, 2, 2,  //
                                         2, 2, 2, 1, 1, 1,  //
                                         2, 2, 2, 1, 1, 1};
    EXPECT_EQ(repeat_pixels(board, 2, 2, 3, 2), expected);
    EXPECT_EQ(repeat_pixels(board, 2, 2, 1, 1), board);
}

}  // namespace
}  // namespace host
