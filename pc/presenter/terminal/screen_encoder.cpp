#include "pc/presenter/terminal/screen_encoder.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace pc::terminal {

namespace {

constexpr std::string_view CSI = "\x1b[";
constexpr std::string_view UPPER_HALF = "\u2580";
constexpr std::string_view LOWER_HALF = "\u2584";
constexpr std::string_view FULL_BLOCK = "\u2588";
constexpr std::string_view DOT = "\u25CF";
// A faint block's mark, the middle dot: small in every font.  The bullet
// "•" is nearly as large as "●" in some (5 x 5 pixels of Unifont's 7 x 7),
// which leaves too little between a lit dot and an unlit one.
constexpr std::string_view SMALL_DOT = "\u00B7";
// What the encoder takes a cell to be when it cannot tell: no picture's
// cell is this, so it gets written.
constexpr TermColor UNKNOWN_COLOR = 0xFE000000;
constexpr Cell UNKNOWN_CELL{UNKNOWN_COLOR, UNKNOWN_COLOR};
// SGR reset, cursor home, erase the whole display (in the default colors).
constexpr std::string_view CLEAR = "\x1b[0m\x1b[H\x1b[2J";

// The most cells one row is tried shifted by, and how many fewer cells the
// shift must leave to write for its DCH to pay.
constexpr int MAX_SHIFT_CELLS = 8;
constexpr int SHIFT_MIN_SAVING_CELLS = 2;
// Unchanged runs up to this long are weighed against a cursor move.
constexpr int MAX_REWRITE_CELLS = 4;

void append_number(std::string& out, int n) { out += std::to_string(n); }

}  // namespace

void ScreenEncoder::resize(int columns, int rows)
{
    columns_ = std::max(columns, 0);
    rows_ = std::max(rows, 0);
    shown_.assign(static_cast<std::size_t>(columns_ * rows_), Cell{});
    wanted_.assign(static_cast<std::size_t>(columns_ * rows_), Cell{});
    saved_row_.assign(static_cast<std::size_t>(columns_), Cell{});
    full_redraw_ = true;
}

void ScreenEncoder::encode(const CellPicture& picture, std::string& out)
{
    // Integer division truncates towards zero, so this centres a picture
    // smaller than the screen and crops one larger around its middle alike.
    picture_left_ = (columns_ - picture.columns()) / 2;
    picture_top_ = (rows_ - picture.rows()) / 2;
    // Rows the picture has not changed since the last encode of it, in the
    // same place, are as the terminal shows them.
    const bool known = !full_redraw_ && encoded_picture_ == picture.id() && picture_left_ == encoded_left_ &&
                       picture_top_ == encoded_top_;
    if (full_redraw_) {
        clear_screen(out);
    }
    for (int row = 0; row < rows_; ++row) {
        const int picture_row = row - picture_top_;
        if (known && (picture_row < 0 || picture_row >= picture.rows() ||
                      !picture.row_changed_since(picture_row, encoded_version_))) {
            continue;
        }
        wanted_row(picture, row);
        if (!std::equal(wanted_row(row), wanted_row(row) + columns_, shown_row(row))) {
            const Shift shift = cheapest_shift(picture, row);
            pending_.push_back(
                PendingRow{.row = row, .shift = shift.cells, .first_difference = shift.first_difference});
        }
    }
    write_rows_cheapest_first(out);
    encoded_picture_ = picture.id();
    encoded_version_ = picture.version();
    encoded_left_ = picture_left_;
    encoded_top_ = picture_top_;
}

// The rows go out in the order that costs least, picked one at a time: the
// next is the one cheapest to write from where the cursor is and with the
// colors the pen has, so that rows of a color follow each other rather
// than change the pen back and forth, and a row below comes by CR LF.
// A row's bytes depend on its cells and its start alone, and the starts
// repeat (a row tends to end with the pen the last one ended with), so
// each row remembers what it took from its last few.  The row picked was
// mostly tried from where it starts now: its bytes are those of the try,
// and it then shows what was wanted.
void ScreenEncoder::write_rows_cheapest_first(std::string& out)
{
    tried_.clear();
    while (!pending_.empty()) {
        std::size_t best = 0;
        if (pending_.size() > 1) {
            std::size_t best_bytes = SIZE_MAX;
            for (std::size_t i = 0; i < pending_.size(); ++i) {
                const std::size_t bytes = trial_bytes(pending_[i]);
                if (bytes < best_bytes) {
                    best_bytes = bytes;
                    best = i;
                }
            }
        }
        const PendingRow& row = pending_[best];
        const LastTry& last = row.last;
        if (row.tried > 0 && last.start == start_for(row.row)) {
            out.append(tried_, last.offset, last.bytes);
            pen_ = last.pen;
            cursor_known_ = true;
            cursor_row_ = last.cursor_row;
            cursor_column_ = last.cursor_column;
            std::copy(wanted_row(row.row), wanted_row(row.row) + columns_, shown_row(row.row));
        } else {
            write_row(row, out);
        }
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(best));
    }
}

ScreenEncoder::Start ScreenEncoder::start_for(int row) const
{
    if (cursor_known_ && (cursor_row_ == row || cursor_row_ + 1 == row)) {
        return Start{pen_, cursor_row_, cursor_column_};
    }
    return Start{pen_};
}

// What the row would take from here, written for a try and undone.
std::size_t ScreenEncoder::trial_bytes(PendingRow& row)
{
    const Start start = start_for(row.row);
    const std::size_t kept = std::min(row.tried, TRIALS_KEPT);
    for (std::size_t i = 0; i < kept; ++i) {
        if (row.trials[i].start == start) {
            return row.trials[i].bytes;
        }
    }
    const Pen pen = pen_;
    const bool cursor_known = cursor_known_;
    const int cursor_row = cursor_row_;
    const int cursor_column = cursor_column_;
    std::copy(shown_row(row.row), shown_row(row.row) + columns_, saved_row_.begin());
    const std::size_t offset = tried_.size();
    write_row(row, tried_);
    const std::size_t bytes = tried_.size() - offset;
    row.last = LastTry{start, offset, bytes, pen_, cursor_row_, cursor_column_};
    std::copy(saved_row_.begin(), saved_row_.end(), shown_row(row.row));
    pen_ = pen;
    cursor_known_ = cursor_known;
    cursor_row_ = cursor_row;
    cursor_column_ = cursor_column;
    row.trials[row.tried++ % TRIALS_KEPT] = Trial{start, bytes};
    return bytes;
}

void ScreenEncoder::write_row(const PendingRow& row, std::string& out)
{
    if (row.shift > 0) {
        shift(row.row, row.shift, out);
    }
    write_changes(row.row, row.first_difference, out);
}

void ScreenEncoder::clear_screen(std::string& out)
{
    out += CLEAR;
    std::fill(shown_.begin(), shown_.end(), Cell{});
    pen_ = Pen{DEFAULT_COLOR, DEFAULT_COLOR};
    cursor_known_ = true;
    cursor_row_ = 0;
    cursor_column_ = 0;
    full_redraw_ = false;
}

void ScreenEncoder::wanted_row(const CellPicture& picture, int row)
{
    Cell* wanted = wanted_row(row);
    const int picture_row = row - picture_top_;
    const int first = std::clamp(picture_left_, 0, columns_);
    const int end = std::clamp(picture_left_ + picture.columns(), first, columns_);
    if (picture_row < 0 || picture_row >= picture.rows() || end == first) {
        std::fill(wanted, wanted + columns_, Cell{});
        return;
    }
    std::fill(wanted, wanted + first, Cell{});
    picture.cells(picture_row, first - picture_left_, end - first, wanted + first);
    std::fill(wanted + end, wanted + columns_, Cell{});
}

// DCH at the picture's left edge pulls everything from there to the screen's
// right edge left by k cells and lets k blank cells in at the right, in the
// SGR background (most terminals) or the default one (the rest).  Where
// the picture reaches the right edge those cells are written next anyway,
// and the background that the pen has may as well stay; where the margin
// comes in, the background goes to the default first, so that the blanks
// are margin on any terminal.
ScreenEncoder::Shift ScreenEncoder::cheapest_shift(const CellPicture& picture, int row)
{
    const int start = std::max(picture_left_, 0);
    const int end = std::min(picture_left_ + picture.columns(), columns_);
    if (end - start < 2) {
        return Shift{0, first_unshifted_difference(row, columns_)};
    }
    const Cell* shown = shown_row(row);
    const Cell* wanted = wanted_row(row);
    // How many cells from the picture's left edge on would still differ
    // after a shift by k, and the first of them; counting stops at limit,
    // where the shift has lost already.  The last k cells come in blank.
    struct Count {
        int cells = 0;
        int first = 0;
    };
    auto differing = [&](int k, int limit) {
        Count count{0, columns_};
        auto differs = [&count](int column) {
            if (count.cells++ == 0) {
                count.first = column;
            }
        };
        int column = start;
        for (; column < columns_ - k && count.cells < limit; ++column) {
            if (shown[column + k] != wanted[column]) {
                differs(column);
            }
        }
        for (; column < columns_ && count.cells < limit; ++column) {
            if (wanted[column] != Cell{}) {
                differs(column);
            }
        }
        return count;
    };
    // The shift that leaves the fewest cells to write, the smallest on a
    // tie.  The shift the last row took goes first: rows scroll together,
    // and its count, small, stops the others' counting early.  The row as
    // it stands is counted last, only as far as it takes to tell whether
    // the best shift saves enough.
    int best_k = 0;
    Count best{columns_ + 1, columns_};
    auto consider = [&](int k) {
        const Count count = differing(k, k < best_k ? best.cells + 1 : best.cells);
        if (count.cells < best.cells || (count.cells == best.cells && k < best_k)) {
            best = count;
            best_k = k;
        }
    };
    const int most = std::min(MAX_SHIFT_CELLS, end - start - 1);
    if (last_shift_ > 0 && last_shift_ <= most) {
        consider(last_shift_);
    }
    for (int k = 1; k <= most; ++k) {
        if (k != last_shift_) {
            consider(k);
        }
    }
    last_shift_ = best_k;
    const Count unshifted = differing(0, best.cells + SHIFT_MIN_SAVING_CELLS + 1);
    const int k = best.cells + SHIFT_MIN_SAVING_CELLS < unshifted.cells ? best_k : 0;
    // The first column that may still differ once the row is shifted: in
    // the margin left of the picture, which does not move, or after it; the
    // cells that come in are unknown until the shift has been written.
    const int margin = first_unshifted_difference(row, start);
    if (margin < start) {
        return Shift{k, margin};
    }
    return Shift{k, std::min(k > 0 ? best.first : unshifted.first, columns_ - k)};
}

void ScreenEncoder::shift(int row, int k, std::string& out)
{
    const int start = std::max(picture_left_, 0);
    move_cursor(row, start, out);
    const Cell* wanted_end = wanted_row(row) + columns_;
    if (pen_.background != DEFAULT_COLOR && std::find(wanted_end - k, wanted_end, Cell{}) != wanted_end) {
        out += CSI;
        out += "49m";
        pen_.background = DEFAULT_COLOR;
    }
    out += CSI;
    if (k > 1) {
        append_number(out, k);
    }
    out += 'P';
    Cell* line = shown_row(row);
    std::copy(line + start + k, line + columns_, line + start);
    std::fill(line + columns_ - k, line + columns_, pen_.background == DEFAULT_COLOR ? Cell{} : UNKNOWN_CELL);
}

int ScreenEncoder::first_unshifted_difference(int row, int end)
{
    const Cell* shown = shown_row(row);
    const Cell* wanted = wanted_row(row);
    return static_cast<int>(std::mismatch(wanted, wanted + end, shown).first - wanted);
}

void ScreenEncoder::write_changes(int row, int from, std::string& out)
{
    Cell* shown = shown_row(row);
    const Cell* wanted_cells = wanted_row(row);
    for (int column = from; column < columns_; ++column) {
        const Cell& wanted = wanted_cells[column];
        if (shown[column] == wanted) {
            continue;
        }
        move_cursor(row, column, out);
        write_cell(wanted, pen_, out);
        shown[column] = wanted;
        cursor_column_ = column + 1;
    }
}

// Where the cursor's row is known, a carriage return and a line feed reach
// the start of this row or the next in one or two bytes, and a CUF from
// there the rest, where CUP needs five or more.  This holds after a write
// into the last column too: the cursor then waits there to wrap, as on the
// VT100 and the terminals after it, and CR ends the wait in its own row.
// The line feed never scrolls: the row below is always on the screen.
void ScreenEncoder::move_cursor(int row, int column, std::string& out)
{
    if (cursor_known_ && cursor_row_ == row && cursor_column_ == column) {
        return;
    }
    auto forward = [](std::string& move, int gap) {
        if (gap > 0) {
            move += CSI;
            if (gap > 1) {
                append_number(move, gap);
            }
            move += 'C';
        }
    };
    std::string move;
    if (cursor_known_ && cursor_row_ == row && cursor_column_ < column) {
        const int gap = column - cursor_column_;
        forward(move, gap);
        // Rewriting a short unchanged run can be shorter than CUF when the
        // pen already has its colors.
        if (gap <= MAX_REWRITE_CELLS) {
            scratch_.clear();
            Pen pen = pen_;
            const Cell* shown = shown_row(row);
            for (int c = cursor_column_; c < column; ++c) {
                write_cell(shown[c], pen, scratch_);
            }
            if (scratch_.size() < move.size()) {
                out += scratch_;
                pen_ = pen;
                cursor_column_ = column;
                return;
            }
        }
    } else {
        move += CSI;
        append_number(move, row + 1);
        if (column > 0) {
            move += ';';
            append_number(move, column + 1);
        }
        move += 'H';
        if (cursor_known_ && (row == cursor_row_ || row == cursor_row_ + 1)) {
            std::string relative = row == cursor_row_ ? "\r" : "\r\n";
            forward(relative, column);
            if (relative.size() < move.size()) {
                move = relative;
            }
        }
    }
    out += move;
    cursor_known_ = true;
    cursor_row_ = row;
    cursor_column_ = column;
}

// A dot is "●" in the dot's color on the gap's, a small one "·".  A cell of one color is
// a space in that background, or a full block in that foreground when the
// pen already has it or no background can show it.  A two-color cell is
// "▀" or its mirror "▄": the one that puts a color no background shows in
// front, else the one that needs fewer colors changed.
void ScreenEncoder::write_cell(const Cell& cell, Pen& pen, std::string& out) const
{
    if (cell.dot) {
        set_pen(cell.upper, cell.lower, pen, out);
        out += cell.small ? SMALL_DOT : DOT;
        return;
    }
    if (cell.upper == cell.lower) {
        const TermColor color = cell.upper;
        if (pen.background == color) {
            out += ' ';
        } else if (color != DEFAULT_COLOR && pen.foreground == color) {
            out += FULL_BLOCK;
        } else if (!colors_.shows_as_background(color)) {
            set_pen(color, pen.background.value_or(DEFAULT_COLOR), pen, out);
            out += FULL_BLOCK;
        } else {
            set_pen(pen.foreground.value_or(DEFAULT_COLOR), color, pen, out);
            out += ' ';
        }
        return;
    }
    auto changes = [&pen](TermColor foreground, TermColor background) {
        return (pen.foreground == foreground ? 0 : 1) + (pen.background == background ? 0 : 1);
    };
    // The default color exists only as a background: "▀" or "▄" in the
    // default foreground would show the text color.
    bool upper_in_front = false;
    if (cell.upper != DEFAULT_COLOR && colors_.shows_as_background(cell.lower)) {
        upper_in_front = cell.lower == DEFAULT_COLOR || !colors_.shows_as_background(cell.upper) ||
                         changes(cell.upper, cell.lower) <= changes(cell.lower, cell.upper);
    }
    if (upper_in_front) {
        set_pen(cell.upper, cell.lower, pen, out);
        out += UPPER_HALF;
    } else {
        set_pen(cell.lower, cell.upper, pen, out);
        out += LOWER_HALF;
    }
}

void ScreenEncoder::set_pen(TermColor foreground, TermColor background, Pen& pen, std::string& out) const
{
    const bool foreground_changes = pen.foreground != foreground;
    const bool background_changes = pen.background != background;
    if (!foreground_changes && !background_changes) {
        return;
    }
    out += CSI;
    if (foreground == DEFAULT_COLOR && background == DEFAULT_COLOR) {
        out += '0';
    } else {
        if (foreground_changes) {
            colors_.append_foreground(out, foreground);
        }
        if (foreground_changes && background_changes) {
            out += ';';
        }
        if (background_changes) {
            colors_.append_background(out, background);
        }
    }
    out += 'm';
    pen.foreground = foreground;
    pen.background = background;
}

}  // namespace pc::terminal
