#include "pc/present/terminal/cell_picture.h"

#include <algorithm>
#include <array>

namespace pc::terminal {

namespace {

int ceil_div(int a, int b) { return (a + b - 1) / b; }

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

void CellPicture::update(const Frame& frame, ColourReducer& reducer)
{
    const bool resized = frame.width != pixel_width_ || frame.height != pixel_height_;
    if (resized) {
        pixel_width_ = frame.width;
        pixel_height_ = frame.height;
        columns_ = ceil_div(frame.width, BLOCK_PIXELS);
        rows_ = ceil_div(ceil_div(frame.height, BLOCK_PIXELS), BLOCKS_PER_CELL);
        cells_.assign(static_cast<std::size_t>(columns_ * rows_), Cell{});
        seen_rgb_ = frame.rgb;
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
            if (resized || block_changed(frame, x, top)) {
                cell.upper = reducer.reduce(block_colour(frame, x, top));
            }
            // A picture with an odd number of block rows leaves the last
            // cell's lower half to the margin.
            if (lower_top >= frame.height) {
                cell.lower = DEFAULT_COLOUR;
            } else if (resized || block_changed(frame, x, lower_top)) {
                cell.lower = reducer.reduce(block_colour(frame, x, lower_top));
            }
        }
    }
}

// Most blocks of a changed row are as they were (a scrolling sign changes
// only the LEDs whose neighbour differs); comparing 64 pixels is far cheaper
// than counting them.
bool CellPicture::block_changed(const Frame& frame, int x, int y)
{
    const int x_end = std::min(x + BLOCK_PIXELS, frame.width);
    const int y_end = std::min(y + BLOCK_PIXELS, frame.height);
    const int width = x_end - x;
    std::uint32_t differ = 0;
    for (int py = y; py < y_end; ++py) {
        const std::size_t at = static_cast<std::size_t>(py) * static_cast<std::size_t>(frame.width) +
                               static_cast<std::size_t>(x);
        std::uint32_t* seen = &seen_rgb_[at];
        const std::uint32_t* now = &frame.rgb[at];
        for (int i = 0; i < width; ++i) {
            differ |= seen[i] ^ now[i];
            seen[i] = now[i];
        }
    }
    return differ != 0;
}

}  // namespace pc::terminal
