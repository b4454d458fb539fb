#include "pc/presenter/window/viewport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using pc::window::fit_viewport;
using pc::window::initial_scale;
using pc::window::Viewport;

TEST(Viewport, KnownSizes)
{
    struct Case {
        int width;
        int height;
        Viewport expected;
    };
    const Case cases[] = {
        {1280, 960, {0, 0, 1280, 960}},
        {640, 480, {0, 0, 640, 480}},
        // Wider than 4:3: bars left and right.
        {1600, 960, {160, 0, 1280, 960}},
        {1920, 1080, {240, 0, 1440, 1080}},
        // Taller: bars above and below.
        {1280, 1200, {0, 120, 1280, 960}},
        {333, 1000, {0, 375, 333, 250}},
        // One pixel off 4:3 either way.
        {641, 480, {0, 0, 640, 480}},
        {640, 481, {0, 0, 640, 480}},
        {1001, 751, {0, 0, 1001, 751}},
        // A 1280 x 960 window on desktops scaled 2, 1.5 and 1.25 times.
        {2560, 1920, {0, 0, 2560, 1920}},
        {1920, 1440, {0, 0, 1920, 1440}},
        {1600, 1200, {0, 0, 1600, 1200}},
        // The same window stretched to 1600 x 960 points at twice the pixels.
        {3200, 1920, {320, 0, 2560, 1920}},
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fit_viewport(c.width, c.height), c.expected) << c.width << " x " << c.height;
    }
}

TEST(Viewport, AnySizeGivesACentredFourByThreeThatFillsOneSide)
{
    for (int width = 1; width <= 400; width += 3) {
        for (int height = 1; height <= 400; height += 7) {
            const Viewport v = fit_viewport(width, height);
            SCOPED_TRACE(testing::Message() << width << " x " << height);
            ASSERT_GE(v.x, 0);
            ASSERT_GE(v.y, 0);
            ASSERT_LE(v.x + v.width, width);
            ASSERT_LE(v.y + v.height, height);
            ASSERT_TRUE(v.width == width || v.height == height);
            // Centred to the pixel.
            ASSERT_LE(std::abs((width - v.x - v.width) - v.x), 1);
            ASSERT_LE(std::abs((height - v.y - v.height) - v.y), 1);
            // 4:3 to within the rounding of the short side.
            ASSERT_LE(std::abs(v.width * 3 - v.height * 4), 4);
        }
    }
}

TEST(Viewport, InitialScaleIsTheLargestWholeOneThatFits)
{
    struct Case {
        int usable_width;
        int usable_height;
        int scale;
    };
    const Case cases[] = {
        {1600, 1200, 2}, {1280, 960, 2}, {3840, 2100, 2}, {1920, 1040, 2},
        {1279, 960, 1},  {1366, 728, 1}, {800, 600, 1},   {320, 200, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(initial_scale(c.usable_width, c.usable_height), c.scale)
            << c.usable_width << " x " << c.usable_height;
    }
}

}  // namespace
