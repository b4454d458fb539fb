// Turns the cell picture into the bytes that make a terminal show it,
// writing only what differs from what the terminal shows already.
//
// The encoder keeps a model of the terminal's screen (each cell's colors)
// and of its SGR colors and cursor.  The picture is centred on the screen;
// a smaller screen shows the middle of it; the margins are left blank, in
// the terminal's own background.  For each row that differs it writes the
// cells that changed, skipping unchanged runs by a cursor move where that is
// shorter than rewriting them.  A row that is the shown row moved left by a
// few cells, as every row of a picture scrolling to the left is after a step, goes
// out as a DCH (delete character) at the picture's left edge and the few
// cells that come in at its right.  The rows go out in the order that needs
// the fewest color changes and cursor moves.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "pc/presenter/terminal/cell_picture.h"
#include "pc/presenter/terminal/color.h"

namespace pc::terminal {

class ScreenEncoder {
public:
    explicit ScreenEncoder(const ColorReducer& colors) : colors_(colors) {}

    // The terminal's size in cells; the next encode clears and redraws.
    void resize(int columns, int rows);
    // The screen's contents are unknown (after a suspension, say): the next
    // encode clears and redraws.
    void invalidate() { full_redraw_ = true; }

    // Appends to out what turns the screen into picture.
    void encode(const CellPicture& picture, std::string& out);

    int columns() const { return columns_; }
    int rows() const { return rows_; }

private:
    // The SGR colors in force; nullopt where unknown.
    struct Pen {
        std::optional<TermColor> foreground;
        std::optional<TermColor> background;

        bool operator==(const Pen&) const = default;
    };

    void clear_screen(std::string& out);
    void wanted_row(const CellPicture& picture, int row);
    // What of the terminal's state the bytes of a row depend on: the pen,
    // and the cursor only where it stands in that row or the one above (from
    // anywhere else the first move is a CUP).  A cursor_row of -1 is the rest.
    struct Start {
        Pen pen;
        int cursor_row = -1;
        int cursor_column = 0;

        bool operator==(const Start&) const = default;
    };
    // The bytes a row took when tried from a start.
    struct Trial {
        Start start;
        std::size_t bytes = 0;
    };
    static constexpr std::size_t TRIALS_KEPT = 4;
    // The last try of a row written out: where its bytes are in tried_,
    // and the pen and the cursor it left.
    struct LastTry {
        Start start;
        std::size_t offset = 0;
        std::size_t bytes = 0;
        Pen pen;
        int cursor_row = 0;
        int cursor_column = 0;
    };
    // A row that differs, the cells it is shifted by first (or 0), and the
    // first column that may differ after that; the last few tries of it.
    struct PendingRow {
        int row = 0;
        int shift = 0;
        int first_difference = 0;
        std::array<Trial, TRIALS_KEPT> trials{};
        std::size_t tried = 0;
        LastTry last{};
    };

    void write_rows_cheapest_first(std::string& out);
    Start start_for(int row) const;
    std::size_t trial_bytes(PendingRow& row);
    void write_row(const PendingRow& row, std::string& out);
    // The cells a row is best shifted by (or 0), and the first column that
    // may differ after that.
    struct Shift {
        int cells = 0;
        int first_difference = 0;
    };
    Shift cheapest_shift(const CellPicture& picture, int row);
    void shift(int row, int k, std::string& out);
    // The first column before end where the row differs as it stands, or end.
    int first_unshifted_difference(int row, int end);
    void write_changes(int row, int from, std::string& out);
    void move_cursor(int row, int column, std::string& out);
    void write_cell(const Cell& cell, Pen& pen, std::string& out) const;
    void set_pen(TermColor foreground, TermColor background, Pen& pen, std::string& out) const;
    Cell* shown_row(int row) { return shown_.data() + static_cast<std::size_t>(row) * columns_; }
    Cell* wanted_row(int row) { return wanted_.data() + static_cast<std::size_t>(row) * columns_; }

    const ColorReducer& colors_;
    int columns_ = 0;
    int rows_ = 0;
    bool full_redraw_ = true;
    std::vector<Cell> shown_;
    std::vector<Cell> wanted_;
    // The screen column and row of the picture's cell (0, 0); negative when
    // the screen is the smaller.
    int picture_left_ = 0;
    int picture_top_ = 0;
    Pen pen_;
    // Where the cursor is; a column of columns_ is the last column with the
    // wrap pending.
    bool cursor_known_ = false;
    int cursor_row_ = 0;
    int cursor_column_ = 0;
    std::string scratch_;
    // The best shift found for the last row weighed.
    int last_shift_ = 0;
    // The rows that differ, in no order yet; a row as it was, and the bytes
    // a row would take, while the next row to write is being picked.
    std::vector<PendingRow> pending_;
    std::vector<Cell> saved_row_;
    std::string tried_;
    // The picture last encoded, its version then and where it stood.
    std::uint64_t encoded_picture_ = 0;
    std::uint64_t encoded_version_ = 0;
    int encoded_left_ = 0;
    int encoded_top_ = 0;
};

}  // namespace pc::terminal
