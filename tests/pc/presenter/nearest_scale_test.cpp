#include "pc/presenter/nearest_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using NearestScale = pc::NearestScale<std::uint32_t>;

// Outside the rows a scale was asked for, and right of the target's width.
constexpr std::uint32_t UNTOUCHED = 0xDEADBEEF;
// How much longer than its width the target's rows are: whole 16-byte
// vectors, which the fastest path needs, and not.
constexpr int PITCH_SLACKS[] = {4, 3};

struct Sizes {
    int source_width;
    int source_height;
    int target_width;
    int target_height;
};

std::string name(const Sizes& s)
{
    return std::to_string(s.source_width) + "x" + std::to_string(s.source_height) + " to " +
           std::to_string(s.target_width) + "x" + std::to_string(s.target_height);
}

// Every pixel its own value, so that a pixel from a wrong place shows.
std::vector<std::uint32_t> numbered(int width, int height)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint32_t>(i);
    }
    return pixels;
}

// The source pixel under the centre of target pixel x, y, worked out in
// floating point, one pixel at a time.
std::uint32_t nearest(const Sizes& s, int x, int y)
{
    const int column = static_cast<int>((x + 0.5) * s.source_width / s.target_width);
    const int row = static_cast<int>((y + 0.5) * s.source_height / s.target_height);
    return static_cast<std::uint32_t>(row * s.source_width + column);
}

const Sizes SIZES[] = {
    {640, 480, 1280, 960},   // the window's start: twice
    {640, 480, 640, 480},    // once
    {640, 480, 1920, 1440},  // three times
    {720, 400, 1280, 960},   // text mode stretched to 4:3
    {640, 480, 1001, 751},   // no whole scale at all
    {640, 480, 333, 250},    // smaller: some rows and columns never show
    {7, 5, 19, 11},
};

// The whole picture scaled into rows pitch_slack pixels longer than the
// target's width; how many pixels came out wrong, the first few reported.
int wrong_pixels(const Sizes& s, int pitch_slack)
{
    const NearestScale scale(s.source_width, s.source_height, s.target_width, s.target_height);
    const std::vector<std::uint32_t> source = numbered(s.source_width, s.source_height);
    const int pitch = s.target_width + pitch_slack;
    std::vector<std::uint32_t> target(static_cast<std::size_t>(pitch) * s.target_height, UNTOUCHED);
    scale.scale_rows(source.data(), 0, s.source_height, target.data(), pitch);
    int wrong = 0;
    for (int y = 0; y < s.target_height; ++y) {
        for (int x = 0; x < pitch; ++x) {
            const std::uint32_t expected = x < s.target_width ? nearest(s, x, y) : UNTOUCHED;
            if (target[static_cast<std::size_t>(y * pitch + x)] != expected && ++wrong <= 3) {
                ADD_FAILURE() << "at " << x << "," << y;
            }
        }
    }
    return wrong;
}

TEST(NearestScale, EveryTargetPixelShowsTheSourcePixelUnderItsCentre)
{
    for (const Sizes& s : SIZES) {
        for (int slack : PITCH_SLACKS) {
            SCOPED_TRACE(name(s) + ", pitch " + std::to_string(s.target_width + slack));
            EXPECT_EQ(wrong_pixels(s, slack), 0);
        }
    }
}

TEST(NearestScale, ChangedRowsWriteTheirTargetRowsAndNoOthers)
{
    for (const Sizes& s : SIZES) {
        SCOPED_TRACE(name(s));
        const NearestScale scale(s.source_width, s.source_height, s.target_width, s.target_height);
        // Each source row owns one run of target rows, in order, covering
        // the target once.
        EXPECT_EQ(scale.first_target_row(0), 0);
        EXPECT_EQ(scale.first_target_row(s.source_height), s.target_height);
        for (int row = 0; row < s.source_height; ++row) {
            ASSERT_LE(scale.first_target_row(row), scale.first_target_row(row + 1)) << "row " << row;
        }

        const std::vector<std::uint32_t> source = numbered(s.source_width, s.source_height);
        const int first = s.source_height / 3;
        const int count = s.source_height / 4 + 1;
        std::vector<std::uint32_t> target(static_cast<std::size_t>(s.target_width) * s.target_height, UNTOUCHED);
        scale.scale_rows(source.data(), first, count, target.data(), s.target_width);
        const int top = scale.first_target_row(first);
        const int bottom = scale.first_target_row(first + count);
        for (int y = 0; y < s.target_height; ++y) {
            const bool inside = y >= top && y < bottom;
            for (int x = 0; x < s.target_width; ++x) {
                const std::uint32_t expected = inside ? nearest(s, x, y) : UNTOUCHED;
                ASSERT_EQ(target[static_cast<std::size_t>(y * s.target_width + x)], expected) << x << "," << y;
            }
        }
    }
}

TEST(NearestScale, ASizeOfNothingMapsNothing)
{
    for (const Sizes& s : {Sizes{0, 0, 1280, 960}, Sizes{640, 480, 0, 0}}) {
        SCOPED_TRACE(name(s));
        const NearestScale scale(s.source_width, s.source_height, s.target_width, s.target_height);
        EXPECT_EQ(scale.first_target_row(0), 0);
        std::uint32_t target = UNTOUCHED;
        const std::uint32_t source = 0;
        scale.scale_rows(&source, 0, s.source_height, &target, 1);
        EXPECT_EQ(target, UNTOUCHED);
    }
}

}  // namespace
