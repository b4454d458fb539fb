// The VGA picture at terminal resolution, as a display filter shows it.
//
// The picture is read in blocks of 8 x 8 pixels, a byte of a plane over
// eight scanlines, each reduced to the color most of its pixels have (so a
// one-pixel line between areas never wins).  The blocks are drawn at the
// largest whole scale that fits the terminal, in "pixels" of half a
// character cell, which are square on a terminal whose cells are twice as
// high as wide:
//
//   scale 1  a block is half a cell: "▀" with the upper block's color as
//            foreground and the lower's as background.  640 x 480 is
//            80 x 30 cells; 640 x 128 is 80 x 8 cells.
//   scale 2+ a block is scale x scale half-cell pixels of its color.  The
//            scale stops at 8, one half cell per VGA pixel.
//
// What the picture holds decides how it reads best, so the program that
// runs on the PC chooses a look (CellLook):
//
//   crop     Black is taken for the screen's background: only the smallest
//            rectangle of blocks that holds every block not black is shown,
//            and that rectangle is what the scale is chosen for.  A
//            picture that is black throughout is shown whole.
//   dots     From scale 2 on, a block is a dot with a gap to its
//            neighbours, as on a dot-matrix display: at 2, two cells side
//            by side, a round dot "●" (U+25CF) in its color on black and a
//            black cell; from 3, a disc of its color fills the top-left
//            (scale - 1) x (scale - 1) half-cell pixels, and the last
//            column and row stay black.  Every block is then a dot, a
//            filled area too; only black stays solid.
//
// A block of a color too dark for one of its own at the terminal's depth
// (ColorReducer::faint: a dark red with 16 colors) differs by its shape
// instead: black at scale 1, and from 2 a smaller mark in the middle of
// where the block would be (with dots, a middle dot "·" (U+00B7) at 2 and a
// square of about half the dot's width from 3).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/presenter/terminal/color.h"
#include "pc/vga/frame.h"

namespace pc::terminal {

inline constexpr int BLOCK_PIXELS = 8;
inline constexpr int MAX_SCALE = 8;

// How a picture is shown (see above); both off, the whole screen in
// square blocks.
struct CellLook {
    bool crop = false;
    bool dots = false;
};

// Dots on black, cropped to where they are: a dot-matrix or LED display.
inline constexpr CellLook DOT_MATRIX_LOOK{.crop = true, .dots = true};

// What one character cell shows.  Two half blocks, or with dot set a round
// dot in upper's color on lower's, a small one with small set.  A dot of
// one color is stored as two equal halves, so that equal-looking cells
// compare equal.
struct Cell {
    TermColor upper = DEFAULT_COLOR;
    TermColor lower = DEFAULT_COLOR;
    bool dot = false;
    bool small = false;

    bool operator==(const Cell&) const = default;
};

// The color of most pixels in the block whose top-left pixel is (x, y),
// clipped to the frame; a tie goes to the lowest 0x00RRGGBB.
std::uint32_t block_color(const Frame& frame, int x, int y);
// The same from the pixels' color numbers and the frame's palette, for a
// frame whose RGB is its palette's.
std::uint32_t block_color_by_number(const Frame& frame, int x, int y);

// A rectangle of blocks.
struct BlockRect {
    int left = 0;
    int top = 0;
    int columns = 0;
    int rows = 0;

    bool operator==(const BlockRect&) const = default;
};

// The largest scale, 1 to MAX_SCALE, at which crop fits a screen of
// columns x rows cells; 1 when even that does not fit.
int fitting_scale(const BlockRect& crop, int columns, int rows);

class CellPicture {
public:
    // The color numbers of a block, a line of eight to a word.
    using BlockNumbers = std::array<std::uint64_t, BLOCK_PIXELS>;

    explicit CellPicture(CellLook look) : look_(look) {}

    // The terminal's size in cells, which the scale is chosen for.
    void fit(int columns, int rows);

    // Reduces again the blocks of frame that changed: those of its changed
    // groups, or of its rows marked changed where it tells no groups; all of
    // them when its size differs from the last one.
    void update(const Frame& frame, ColorReducer& reducer);

    int scale() const { return scale_; }
    const BlockRect& crop() const { return crop_; }
    // The size of the cropped, scaled picture in cells, two half-cell
    // pixel rows to a cell.
    int columns() const { return crop_.columns * scale_; }
    int rows() const { return (crop_.rows * scale_ + 1) / 2; }
    Cell at(int column, int row) const;
    // The count cells of row from first_column on, into out.
    void cells(int row, int first_column, int count, Cell* out) const;

    // Goes up at every update, fit and change of layout; whether the cells
    // of a row may differ from what they were at version.
    std::uint64_t version() const { return stamp_; }
    // Tells pictures apart (a copy keeps it, and shows the same).
    std::uint64_t id() const { return id_; }
    bool row_changed_since(int row, std::uint64_t version) const;

private:
    static std::uint64_t next_id();

    struct Block {
        TermColor color = DEFAULT_COLOR;
        bool black = true;
        bool faint = false;

        bool operator==(const Block&) const = default;
    };
    // The first and one past the last block of a block row that is not
    // black; equal when all of it is.
    struct Span {
        int first = 0;
        int end = 0;
    };

    // Reduces the block again, from the color numbers or the RGB as the
    // update counts them.
    void reduce(const Frame& frame, ColorReducer& reducer, int block_column, int block_row);
    static Block reduced(ColorReducer& reducer, std::uint32_t rgb);
    // The whole block at (x, y), from memory for the blocks seen lately.
    Block whole_block(const Frame& frame, ColorReducer& reducer, int x, int y);
    // The block at index, in block_row, as it is now; the row is marked
    // changed if it looks different.
    void put_block(std::size_t index, int block_row, const Block& block);
    void measure_row(int block_row);
    // Crops and scales again for the blocks and the screen there are now.
    void lay_out();
    // The colors of count half-cell pixels of the picture scaled by 3 or
    // more from (first_x, y) on, into that half of each cell of out.
    void pixels(int y, int first_x, int count, Cell* out, TermColor Cell::*half) const;

    int pixel_width_ = 0;
    int pixel_height_ = 0;
    int block_columns_ = 0;
    int block_rows_ = 0;
    std::vector<Block> blocks_;
    std::vector<Span> spans_;
    bool by_number_ = false;  // the last update counted color numbers
    std::uint64_t id_ = next_id();
    // Goes up at every update; the update that last reduced each block, and
    // that last changed each block row.
    std::uint64_t stamp_ = 0;
    std::uint64_t layout_stamp_ = 0;
    std::vector<std::uint64_t> block_stamps_;
    std::vector<std::uint64_t> row_stamps_;
    std::vector<int> touched_rows_;
    TermColor black_ = 0;  // black at the terminal's depth
    // The last few whole blocks reduced from color numbers, under
    // recent_palette_ at recent_depth_.
    struct RecentBlock {
        BlockNumbers numbers{};
        Block block;
    };
    static constexpr std::size_t RECENT_BLOCKS = 4;
    std::array<RecentBlock, RECENT_BLOCKS> recent_{};
    std::size_t recent_blocks_ = 0;
    std::array<std::uint32_t, 16> recent_palette_{};
    ColorDepth recent_depth_ = ColorDepth::truecolor;

    CellLook look_;
    int screen_columns_ = 0;
    int screen_rows_ = 0;
    BlockRect crop_;
    int scale_ = 1;
    // Which half-cell pixels of a scale x scale block show its color, and
    // which the smaller mark of a faint block.
    std::vector<std::uint8_t> mark_;
    std::vector<std::uint8_t> faint_mark_;
};

}  // namespace pc::terminal
