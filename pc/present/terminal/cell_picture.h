// The VGA picture at terminal resolution.  A character cell shows two 8 x 8
// pixel blocks, one above the other, as "▀" (U+2580, UPPER HALF BLOCK) with
// the upper block's colour as foreground and the lower block's as
// background: 640 x 480 becomes 80 x 30 cells, and each 8 x 8 cell of the
// LED panel is exactly one block.  A block's colour is the colour most of
// its pixels have, so the one-pixel gaps between the dots never win.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/present/terminal/colour.h"
#include "pc/vga/frame.h"

namespace pc::terminal {

inline constexpr int BLOCK_PIXELS = 8;
inline constexpr int BLOCKS_PER_CELL = 2;

struct Cell {
    TermColour upper = DEFAULT_COLOUR;
    TermColour lower = DEFAULT_COLOUR;

    bool operator==(const Cell&) const = default;
};

// The colour of most pixels in the block whose top-left pixel is (x, y),
// clipped to the frame; a tie goes to the lowest 0x00RRGGBB.
std::uint32_t block_colour(const Frame& frame, int x, int y);
// The same from the pixels' colour numbers and the frame's palette, for a
// frame whose RGB is its palette's.
std::uint32_t block_colour_by_number(const Frame& frame, int x, int y);

class CellPicture {
public:
    // Takes the rows of frame marked changed (all of them when its size
    // differs from the last one) and reduces their blocks to cells.
    void update(const Frame& frame, ColourReducer& reducer);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    const Cell& at(int column, int row) const { return cells_[static_cast<std::size_t>(row * columns_ + column)]; }

private:
    // Whether the block at (x, y) differs from when it was last reduced:
    // by the frame's changed groups where known, else by comparing (and
    // remembering) its pixels.
    bool block_changed(const Frame& frame, int x, int y, bool groups_known);

    int pixel_width_ = 0;
    int pixel_height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<Cell> cells_;
    std::vector<std::uint32_t> seen_rgb_;  // the pixels each cell was reduced from
    bool seen_valid_ = false;              // false while the frames say what changed
};

}  // namespace pc::terminal
