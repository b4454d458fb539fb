#include "pc/presenter/terminal/cell_picture.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>

namespace pc::terminal {

namespace {

int ceil_div(int a, int b) { return (a + b - 1) / b; }

// How many pixels of a block show a color.
struct Tally {
    std::uint32_t rgb = 0;
    int count = 0;
};

// The majority rule: more pixels win, and of as many the lower 0x00RRGGBB.
bool wins(const Tally& a, const Tally& b) { return a.count > b.count || (a.count == b.count && a.rgb < b.rgb); }

// The color of most pixels in the block at (x, y), clipped to the frame,
// with rgb_at(line, px) the color of pixel px of the line starting at
// pixel index line.  A block holds at most 64 pixels and in practice two or
// three colors, so a short list beats any map.
template <typename RgbAt>
std::uint32_t majority(const Frame& frame, int x, int y, RgbAt rgb_at)
{
    std::array<Tally, BLOCK_PIXELS * BLOCK_PIXELS> tallies{};
    int distinct = 0;
    const int x_end = std::min(x + BLOCK_PIXELS, frame.width);
    const int y_end = std::min(y + BLOCK_PIXELS, frame.height);
    for (int py = y; py < y_end; ++py) {
        const std::size_t line = static_cast<std::size_t>(py) * static_cast<std::size_t>(frame.width);
        for (int px = x; px < x_end; ++px) {
            const std::uint32_t rgb = rgb_at(line, px);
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
        if (wins(tallies[i], best)) {
            best = tallies[i];
        }
    }
    return best.rgb;
}

}  // namespace

std::uint32_t block_color(const Frame& frame, int x, int y)
{
    return majority(frame, x, y, [&frame](std::size_t line, int px) { return frame.rgb[line + px]; });
}

namespace {

constexpr std::uint64_t EACH_BYTE = 0x0101010101010101ull;
constexpr std::uint64_t LOW_SEVEN_BITS = 0x7F7F7F7F7F7F7F7Full;

// 80h in each byte of v that is zero, 00h in the others.
constexpr std::uint64_t zero_bytes(std::uint64_t v)
{
    return ~(((v & LOW_SEVEN_BITS) + LOW_SEVEN_BITS) | v | LOW_SEVEN_BITS);
}

// The color numbers of the whole block at (x, y), a line of eight to a
// word.
static_assert(BLOCK_PIXELS == 8);
CellPicture::BlockNumbers load_numbers(const Frame& frame, int x, int y)
{
    const std::uint8_t* first = frame.colors.data() + static_cast<std::size_t>(y) * frame.width + x;
    const auto line = [first, &frame](int k) {
        std::uint64_t numbers = 0;
        std::memcpy(&numbers, first + static_cast<std::size_t>(k) * static_cast<std::size_t>(frame.width),
                    sizeof numbers);
        return numbers;
    };
    return {line(0), line(1), line(2), line(3), line(4), line(5), line(6), line(7)};
}

// How many pixels of eight rows of eight have color number.  Each row's
// matches are one bit a byte, and one multiplication adds the bytes up: no
// popcount, which a build for any x86-64 would call from libgcc.
int count_number(const CellPicture::BlockNumbers& rows, std::uint8_t number)
{
    std::uint64_t matches = 0;
    for (std::uint64_t row : rows) {
        matches += zero_bytes(row ^ (number * EACH_BYTE)) >> 7;
    }
    // Each byte now counts to at most 8; their sum, at most 64, collects in
    // the top byte.
    return static_cast<int>((matches * EACH_BYTE) >> 56);
}

}  // namespace

std::uint32_t block_color_by_number(const Frame& frame, int x, int y)
{
    // A whole block with one or two color numbers, as most blocks of a
    // picture of few colors are, is counted eight pixels at a time.
    if (x + BLOCK_PIXELS <= frame.width && y + BLOCK_PIXELS <= frame.height) {
        const CellPicture::BlockNumbers rows = load_numbers(frame, x, y);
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
                    // Two numbers of one RGB give that RGB whichever wins.
                    const Tally a{frame.palette[first & 0x0F], first_count};
                    const Tally b{frame.palette[second & 0x0F], second_count};
                    return wins(a, b) ? a.rgb : b.rgb;
                }
                break;
            }
        }
    }

    // Otherwise each pixel counts for the RGB its number shows (the palette
    // may give two numbers one color).
    return majority(frame, x, y,
                    [&frame](std::size_t line, int px) { return frame.palette[frame.colors[line + px] & 0x0F]; });
}

int fitting_scale(const BlockRect& crop, int columns, int rows)
{
    if (crop.columns <= 0 || crop.rows <= 0) {
        return 1;
    }
    // A block is scale columns wide and scale half cells high.
    const int scale = std::min(columns / crop.columns, 2 * rows / crop.rows);
    return std::clamp(scale, 1, MAX_SCALE);
}

std::uint64_t CellPicture::next_id()
{
    static std::atomic<std::uint64_t> pictures{0};
    return ++pictures;
}

void CellPicture::fit(int columns, int rows)
{
    screen_columns_ = std::max(columns, 0);
    screen_rows_ = std::max(rows, 0);
    lay_out();
}

void CellPicture::update(const Frame& frame, ColorReducer& reducer)
{
    const bool resized = frame.width != pixel_width_ || frame.height != pixel_height_;
    if (resized) {
        pixel_width_ = frame.width;
        pixel_height_ = frame.height;
        block_columns_ = ceil_div(frame.width, BLOCK_PIXELS);
        block_rows_ = ceil_div(frame.height, BLOCK_PIXELS);
        blocks_.assign(static_cast<std::size_t>(block_columns_ * block_rows_), Block{});
        spans_.assign(static_cast<std::size_t>(block_rows_), Span{});
        row_stamps_.assign(static_cast<std::size_t>(block_rows_), 0);
        block_stamps_.assign(blocks_.size(), 0);
    }
    black_ = reducer.reduce(0x000000);
    ++stamp_;

    // A graphics scanout whose groups of eight pixels are the blocks' lines
    // gives color numbers to count and tells the groups that changed, a
    // line of a block each; otherwise the RGB is counted, in the rows marked
    // changed.  A new size, a new palette for the numbers, or a frame of
    // the other kind has every block reduced.
    const bool by_number = frame.groups_known && frame.width == block_columns_ * BLOCK_PIXELS;
    bool palette_changed = false;
    if (by_number && (frame.palette != recent_palette_ || reducer.depth() != recent_depth_)) {
        recent_palette_ = frame.palette;
        recent_depth_ = reducer.depth();
        recent_blocks_ = 0;
        palette_changed = true;
    }
    const bool reduce_all = resized || palette_changed || by_number != by_number_;
    by_number_ = by_number;

    if (reduce_all) {
        for (int block_row = 0; block_row < block_rows_; ++block_row) {
            for (int block_column = 0; block_column < block_columns_; ++block_column) {
                reduce(frame, reducer, block_column, block_row);
            }
        }
    } else if (by_number) {
        // The groups come a line at a time, eight lines to a block row: the
        // line is worked out again only where it changes, and a block is
        // reduced at the first of its groups.
        const auto groups_per_line = static_cast<std::uint32_t>(block_columns_);
        std::uint32_t line_start = 0;
        int block_row = 0;
        const std::uint64_t* row_block_stamps = block_stamps_.data();
        for (const std::uint32_t group : frame.changed_groups) {
            // Unsigned: a group before the line's wraps round to a large column.
            std::uint32_t block_column = group - line_start;
            if (block_column >= groups_per_line) {
                const std::uint32_t line = group / groups_per_line;
                line_start = line * groups_per_line;
                block_column = group - line_start;
                block_row = static_cast<int>(line) / BLOCK_PIXELS;
                row_block_stamps = block_stamps_.data() + static_cast<std::size_t>(block_row * block_columns_);
            }
            if (row_block_stamps[block_column] != stamp_) {
                reduce(frame, reducer, static_cast<int>(block_column), block_row);
            }
        }
    } else {
        for (int block_row = 0; block_row < block_rows_; ++block_row) {
            const int top = block_row * BLOCK_PIXELS;
            const auto first_line = frame.row_changed.begin() + top;
            const auto end_line = frame.row_changed.begin() + std::min(top + BLOCK_PIXELS, frame.height);
            if (std::any_of(first_line, end_line, [](std::uint8_t changed) { return changed != 0; })) {
                for (int block_column = 0; block_column < block_columns_; ++block_column) {
                    reduce(frame, reducer, block_column, block_row);
                }
            }
        }
    }

    for (const int block_row : touched_rows_) {
        measure_row(block_row);
    }
    touched_rows_.clear();
    lay_out();
}

namespace {

// Blocks of different looks mostly differ in their first lines already.
inline bool same_numbers(const CellPicture::BlockNumbers& a, const CellPicture::BlockNumbers& b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3] && a[4] == b[4] && a[5] == b[5] &&
           a[6] == b[6] && a[7] == b[7];
}

}  // namespace

void CellPicture::reduce(const Frame& frame, ColorReducer& reducer, int block_column, int block_row)
{
    const auto index = static_cast<std::size_t>(block_row * block_columns_ + block_column);
    block_stamps_[index] = stamp_;
    const int x = block_column * BLOCK_PIXELS;
    const int y = block_row * BLOCK_PIXELS;
    Block block;
    if (!by_number_) {
        block = reduced(reducer, block_color(frame, x, y));
    } else if (y + BLOCK_PIXELS <= frame.height) {
        block = whole_block(frame, reducer, x, y);
    } else {
        block = reduced(reducer, block_color_by_number(frame, x, y));
    }
    put_block(index, block_row, block);
}

CellPicture::Block CellPicture::reduced(ColorReducer& reducer, std::uint32_t rgb)
{
    return Block{reducer.reduce(rgb), rgb == 0, reducer.faint(rgb)};
}

// A picture mostly repeats a handful of blocks (a dot-matrix display's lit
// and unlit dots, black): comparing a block's 64 color numbers with those
// of the last few blocks counted is cheaper than counting them again.
CellPicture::Block CellPicture::whole_block(const Frame& frame, ColorReducer& reducer, int x, int y)
{
    const BlockNumbers numbers = load_numbers(frame, x, y);
    const std::size_t kept = std::min(recent_blocks_, RECENT_BLOCKS);
    for (std::size_t i = 0; i < kept; ++i) {
        if (same_numbers(recent_[i].numbers, numbers)) {
            return recent_[i].block;
        }
    }
    const Block block = reduced(reducer, block_color_by_number(frame, x, y));
    recent_[recent_blocks_++ % RECENT_BLOCKS] = RecentBlock{numbers, block};
    return block;
}

void CellPicture::put_block(std::size_t index, int block_row, const Block& block)
{
    if (blocks_[index] == block) {
        return;
    }
    blocks_[index] = block;
    if (row_stamps_[static_cast<std::size_t>(block_row)] != stamp_) {
        row_stamps_[static_cast<std::size_t>(block_row)] = stamp_;
        touched_rows_.push_back(block_row);
    }
}

void CellPicture::measure_row(int block_row)
{
    const Block* row = blocks_.data() + static_cast<std::size_t>(block_row * block_columns_);
    Span span;
    while (span.first < block_columns_ && row[span.first].black) {
        ++span.first;
    }
    span.end = block_columns_;
    while (span.end > span.first && row[span.end - 1].black) {
        --span.end;
    }
    spans_[static_cast<std::size_t>(block_row)] = span;
}

void CellPicture::lay_out()
{
    BlockRect crop{block_columns_, block_rows_, 0, 0};
    int right = 0;
    int bottom = 0;
    for (int block_row = 0; block_row < block_rows_; ++block_row) {
        const Span& span = spans_[static_cast<std::size_t>(block_row)];
        if (span.first == span.end) {
            continue;
        }
        crop.left = std::min(crop.left, span.first);
        right = std::max(right, span.end);
        crop.top = std::min(crop.top, block_row);
        bottom = block_row + 1;
    }
    if (bottom == 0 || !look_.crop) {
        crop = BlockRect{0, 0, block_columns_, block_rows_};
    } else {
        crop.columns = right - crop.left;
        crop.rows = bottom - crop.top;
    }
    const int scale = fitting_scale(crop, screen_columns_, screen_rows_);
    if (crop == crop_ && scale == scale_ && !mark_.empty()) {
        return;
    }
    crop_ = crop;
    scale_ = scale;
    layout_stamp_ = ++stamp_;

    // A dot is the disc fitted into the top-left (scale - 1) squared
    // pixels: those whose centre lies within its radius; a square fills the
    // block.  At scale 1 the block is one pixel, all of it its color.  A
    // faint block's mark is a square half as wide, at least a pixel, in the
    // middle of the dot or square: for a dot a third of its pixels or
    // fewer, so that most of where a dot shows its color stays black.
    mark_.assign(static_cast<std::size_t>(scale * scale), 0);
    faint_mark_.assign(mark_.size(), 0);
    if (scale == 1) {
        mark_[0] = 1;
        return;
    }
    const int diameter = look_.dots ? scale - 1 : scale;
    const int faint_diameter = std::max(diameter / 2, 1);
    const int faint_first = (diameter - faint_diameter) / 2;
    const int faint_end = faint_first + faint_diameter;
    for (int y = 0; y < diameter; ++y) {
        for (int x = 0; x < diameter; ++x) {
            // Twice the distance from the disc's centre, to stay in integers.
            const int dx = 2 * x + 1 - diameter;
            const int dy = 2 * y + 1 - diameter;
            const auto at = static_cast<std::size_t>(y * scale + x);
            mark_[at] = !look_.dots || dx * dx + dy * dy <= diameter * diameter ? 1 : 0;
            faint_mark_[at] = x >= faint_first && x < faint_end && y >= faint_first && y < faint_end ? 1 : 0;
        }
    }
}

void CellPicture::pixels(int y, int first_x, int count, Cell* out, TermColor Cell::*half) const
{
    const Block* blocks =
        blocks_.data() + static_cast<std::size_t>((crop_.top + y / scale_) * block_columns_ + crop_.left);
    const auto line = static_cast<std::size_t>((y % scale_) * scale_);
    const std::uint8_t* mark = mark_.data() + line;
    const std::uint8_t* faint_mark = faint_mark_.data() + line;
    const Block* block = blocks + first_x / scale_;
    int x_in_block = first_x % scale_;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* shape = block->faint ? faint_mark : mark;
        out[i].*half = block->black || shape[x_in_block] == 0 ? black_ : block->color;
        if (++x_in_block == scale_) {
            x_in_block = 0;
            ++block;
        }
    }
}

bool CellPicture::row_changed_since(int row, std::uint64_t version) const
{
    if (layout_stamp_ > version) {
        return true;
    }
    // The cell's two half-cell pixel rows, in the block rows they come from.
    const int upper = crop_.top + (2 * row) / scale_;
    const int lower = std::min(crop_.top + (2 * row + 1) / scale_, block_rows_ - 1);
    return row_stamps_[static_cast<std::size_t>(upper)] > version ||
           row_stamps_[static_cast<std::size_t>(lower)] > version;
}

Cell CellPicture::at(int column, int row) const
{
    Cell cell;
    cells(row, column, 1, &cell);
    return cell;
}

void CellPicture::cells(int row, int first_column, int count, Cell* out) const
{
    if (scale_ == 2 && look_.dots) {
        // A whole dot in one cell: the glyph is rounder than a square of
        // half blocks could be.
        const Block* blocks =
            blocks_.data() + static_cast<std::size_t>((crop_.top + row) * block_columns_ + crop_.left);
        for (int i = 0; i < count; ++i) {
            const int column = first_column + i;
            const Block& block = blocks[column / 2];
            const bool gap = column % 2 != 0 || block.black || block.color == black_;
            out[i] = gap ? Cell{black_, black_} : Cell{block.color, black_, true, block.faint};
        }
        return;
    }
    // An odd number of pixel rows leaves the last cell's lower half to the
    // margin.
    if (scale_ == 1) {
        const Block* upper = blocks_.data() + static_cast<std::size_t>((crop_.top + 2 * row) * block_columns_ +
                                                                       crop_.left + first_column);
        // Half a cell has no room for a smaller shape: a faint block is black.
        const auto shown = [this](const Block& block) { return block.faint ? black_ : block.color; };
        if (2 * row + 1 < crop_.rows) {
            const Block* lower = upper + block_columns_;
            for (int i = 0; i < count; ++i) {
                out[i] = Cell{shown(upper[i]), shown(lower[i])};
            }
        } else {
            for (int i = 0; i < count; ++i) {
                out[i] = Cell{shown(upper[i]), DEFAULT_COLOR};
            }
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        out[i] = Cell{};
    }
    pixels(2 * row, first_column, count, out, &Cell::upper);
    const int lower = 2 * row + 1;
    if (lower < crop_.rows * scale_) {
        pixels(lower, first_column, count, out, &Cell::lower);
    } else {
        for (int i = 0; i < count; ++i) {
            out[i].lower = DEFAULT_COLOR;
        }
    }
}

}  // namespace pc::terminal
