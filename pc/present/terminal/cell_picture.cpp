#include "pc/present/terminal/cell_picture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace pc::terminal {

namespace {

int ceil_div(int a, int b) { return (a + b - 1) / b; }

// A graphics scanout, the one that says which groups changed, also makes
// every pixel's RGB its colour number's palette entry: counting sixteen
// numbers is cheaper than telling RGB values apart.
std::uint32_t colour_of(const Frame& frame, int x, int y, bool from_graphics_scanout)
{
    return from_graphics_scanout ? block_colour_by_number(frame, x, y) : block_colour(frame, x, y);
}

}  // namespace

std::uint32_t block_colour(const Frame& frame, int x, int y)
{
    // A block holds at most 64 pixels and in practice two or three colours,
    // so a short list beats any map.
    struct Tally {
        std::uint32_t rgb = 0;
        int count = 0;
    };
    std::array<Tally, BLOCK_PIXELS * BLOCK_PIXELS> tallies{};
    int distinct = 0;
    const int x_end = std::min(x + BLOCK_PIXELS, frame.width);
    const int y_end = std::min(y + BLOCK_PIXELS, frame.height);
    for (int py = y; py < y_end; ++py) {
        const std::uint32_t* line = frame.rgb.data() + static_cast<std::size_t>(py) * frame.width;
        for (int px = x; px < x_end; ++px) {
            const std::uint32_t rgb = line[px];
            int i = 0;
            while (i < distinct && tallies[i].rgb != rgb) {
                ++i;
            }
            if (i == distinct) {
                tallies[distinct++] = Tally{rgb, 0};
            }
            ++tallies[i].count;
        }
    }
    Tally best{};
    for (int i = 0; i < distinct; ++i) {
        const Tally& t = tallies[i];
        if (t.count > best.count || (t.count == best.count && t.rgb < best.rgb)) {
            best = t;
        }
    }
    return best.rgb;
}

namespace {

constexpr std::uint64_t EACH_BYTE = 0x0101010101010101ull;
constexpr std::uint64_t LOW_SEVEN_BITS = 0x7F7F7F7F7F7F7F7Full;

// 80h in each byte of v that is zero, 00h in the others.
constexpr std::uint64_t zero_bytes(std::uint64_t v)
{
    return ~(((v & LOW_SEVEN_BITS) + LOW_SEVEN_BITS) | v | LOW_SEVEN_BITS);
}

// How many pixels of eight rows of eight have colour number.
int count_number(const std::array<std::uint64_t, BLOCK_PIXELS>& rows, std::uint8_t number)
{
    int count = 0;
    for (std::uint64_t row : rows) {
        count += std::popcount(zero_bytes(row ^ (number * EACH_BYTE)));
    }
    return count;
}

// The winner between two colours by count, a tie to the lower RGB.  Two
// numbers of one RGB give that RGB whichever wins.
std::uint32_t majority(std::uint32_t a, int a_count, std::uint32_t b, int b_count)
{
    if (a_count != b_count) {
        return a_count > b_count ? a : b;
    }
    return std::min(a, b);
}

}  // namespace

std::uint32_t block_colour_by_number(const Frame& frame, int x, int y)
{
    // A whole block with one or two colour numbers, the LED panel's every
    // block, is counted eight pixels at a time.
    if (x + BLOCK_PIXELS <= frame.width && y + BLOCK_PIXELS <= frame.height) {
        std::array<std::uint64_t, BLOCK_PIXELS> rows{};
        for (int k = 0; k < BLOCK_PIXELS; ++k) {
            std::memcpy(&rows[static_cast<std::size_t>(k)],
                        frame.colors.data() + static_cast<std::size_t>(y + k) * frame.width + x, sizeof(std::uint64_t));
        }
        const auto first = static_cast<std::uint8_t>(rows[0]);
        const int first_count = count_number(rows, first);
        if (first_count == BLOCK_PIXELS * BLOCK_PIXELS) {
            return frame.palette[first & 0x0F];
        }
        for (std::uint64_t row : rows) {
            const std::uint64_t others = ~zero_bytes(row ^ (first * EACH_BYTE)) & (0x80 * EACH_BYTE);
            if (others != 0) {
                const auto second = static_cast<std::uint8_t>(row >> (std::countr_zero(others) & ~7));
                const int second_count = count_number(rows, second);
                if (first_count + second_count == BLOCK_PIXELS * BLOCK_PIXELS) {
                    return majority(frame.palette[first & 0x0F], first_count, frame.palette[second & 0x0F],
                                    second_count);
                }
                break;
            }
        }
    }

    // Otherwise: count the sixteen numbers, then add up the numbers that
    // show the same RGB (the palette may give two numbers one colour).
    std::array<int, 16> counts{};
    const int x_end = std::min(x + BLOCK_PIXELS, frame.width);
    const int y_end = std::min(y + BLOCK_PIXELS, frame.height);
    for (int py = y; py < y_end; ++py) {
        const std::uint8_t* line = frame.colors.data() + static_cast<std::size_t>(py) * frame.width;
        for (int px = x; px < x_end; ++px) {
            ++counts[line[px] & 0x0F];
        }
    }
    std::uint32_t best_rgb = 0;
    int best_count = 0;
    for (std::size_t number = 0; number < counts.size(); ++number) {
        if (counts[number] == 0) {
            continue;
        }
        const std::uint32_t rgb = frame.palette[number];
        int count = 0;
        for (std::size_t other = 0; other < counts.size(); ++other) {
            count += frame.palette[other] == rgb ? counts[other] : 0;
        }
        if (count > best_count || (count == best_count && rgb < best_rgb)) {
            best_rgb = rgb;
            best_count = count;
        }
    }
    return best_rgb;
}

void CellPicture::update(const Frame& frame, ColourReducer& reducer)
{
    const bool resized = frame.width != pixel_width_ || frame.height != pixel_height_;
    if (resized) {
        pixel_width_ = frame.width;
        pixel_height_ = frame.height;
        columns_ = ceil_div(frame.width, BLOCK_PIXELS);
        rows_ = ceil_div(ceil_div(frame.height, BLOCK_PIXELS), BLOCKS_PER_CELL);
        cells_.assign(static_cast<std::size_t>(columns_ * rows_), Cell{});
    }
    // Without the scanout's word on what changed, blocks are compared with
    // the pixels last reduced, which must then be the whole picture's.
    const bool groups_known = frame.group_changed.size() == static_cast<std::size_t>(columns_) *
                                                                static_cast<std::size_t>(frame.height);
    bool reduce_all = resized;
    if (groups_known) {
        seen_valid_ = false;
    } else if (resized || !seen_valid_) {
        seen_rgb_ = frame.rgb;
        seen_valid_ = true;
        reduce_all = true;
    }
    const int cell_pixels = BLOCK_PIXELS * BLOCKS_PER_CELL;
    for (int row = 0; row < rows_; ++row) {
        const int top = row * cell_pixels;
        const int bottom = std::min(top + cell_pixels, frame.height);
        const bool changed =
            resized || std::any_of(frame.row_changed.begin() + top, frame.row_changed.begin() + bottom,
                                   [](std::uint8_t c) { return c != 0; });
        if (!changed) {
            continue;
        }
        const int lower_top = top + BLOCK_PIXELS;
        for (int column = 0; column < columns_; ++column) {
            Cell& cell = cells_[static_cast<std::size_t>(row * columns_ + column)];
            const int x = column * BLOCK_PIXELS;
            if (reduce_all || block_changed(frame, x, top, groups_known)) {
                cell.upper = reducer.reduce(colour_of(frame, x, top, groups_known));
            }
            // A picture with an odd number of block rows leaves the last
            // cell's lower half to the margin.
            if (lower_top >= frame.height) {
                cell.lower = DEFAULT_COLOUR;
            } else if (reduce_all || block_changed(frame, x, lower_top, groups_known)) {
                cell.lower = reducer.reduce(colour_of(frame, x, lower_top, groups_known));
            }
        }
    }
}

// Most blocks of a changed row are as they were (a scrolling sign changes
// only the LEDs whose neighbour differs).  A graphics scanout says which
// groups of eight pixels changed; otherwise comparing the 64 pixels with
// those last reduced is still far cheaper than counting them.
bool CellPicture::block_changed(const Frame& frame, int x, int y, bool groups_known)
{
    const int y_end = std::min(y + BLOCK_PIXELS, frame.height);
    if (groups_known) {
        for (int py = y; py < y_end; ++py) {
            if (frame.group_changed[static_cast<std::size_t>(py * columns_ + x / BLOCK_PIXELS)] != 0) {
                return true;
            }
        }
        return false;
    }
    const int x_end = std::min(x + BLOCK_PIXELS, frame.width);
    std::uint32_t differ = 0;
    for (int py = y; py < y_end; ++py) {
        const std::size_t at = static_cast<std::size_t>(py) * static_cast<std::size_t>(frame.width) +
                               static_cast<std::size_t>(x);
        std::uint32_t* seen = &seen_rgb_[at];
        const std::uint32_t* now = &frame.rgb[at];
        for (int i = 0; i < x_end - x; ++i) {
            differ |= seen[i] ^ now[i];
            seen[i] = now[i];
        }
    }
    return differ != 0;
}

}  // namespace pc::terminal
