// A small terminal for the tests: just the part of a VT/xterm that the
// screen encoder may use (CUP, CUF, DCH, ED, SGR colors, CR, LF, " ", "▀",
// "▄", "█", "●", "·", and the wrap pending after the last column), so a test can feed it
// the encoder's bytes and look at the cells a real terminal would show.
// It behaves as xterm does, or as terminals that differ: the Linux console
// takes the bright backgrounds for the normal ones, and some terminals
// erase in the default background instead of the SGR one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/presenter/terminal/cell_picture.h"
#include "pc/presenter/terminal/color.h"

namespace pc::terminal::testing {

// The text color: a half block drawn in it is a fault (it shows white).
inline constexpr TermColor DEFAULT_FOREGROUND = 0xFE000000;
// What a glyph the encoder never writes shows.
inline constexpr TermColor GARBAGE = 0xFD000000;

struct Behaviour {
    // SGR 100-107 set bright backgrounds; the Linux console takes them for
    // 40-47.
    bool bright_backgrounds = true;
    // Back-color erase: the cells DCH and ED blank take the SGR
    // background, not the default one.
    bool back_color_erase = true;
};
inline constexpr Behaviour XTERM{true, true};
inline constexpr Behaviour LINUX_CONSOLE{false, true};
inline constexpr Behaviour NO_BACK_COLOR_ERASE{true, false};

class VtScreen {
public:
    VtScreen(int columns, int rows, Behaviour behaviour = XTERM)
        : columns_(columns), rows_(rows), cells_(columns * rows), behaviour_(behaviour)
    {
    }

    // Fills the screen with something the encoder must clear.
    void scribble()
    {
        for (Glyph& g : cells_) {
            g = Glyph{'#', GARBAGE, GARBAGE};
        }
    }

    void feed(std::string_view bytes)
    {
        for (std::size_t i = 0; i < bytes.size();) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                std::size_t end = i + 2;
                while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) {
                    ++end;
                }
                control(bytes.substr(i + 2, end - i - 2), bytes[end]);
                i = end + 1;
            } else if (c == ' ') {
                put(' ');
                i += 1;
            } else if (c == '\r') {
                column_ = 0;
                wrap_pending_ = false;
                i += 1;
            } else if (c == '\n') {
                line_feed();
                i += 1;
            } else if (bytes.substr(i, 3) == "\u2580") {
                put('U');
                i += 3;
            } else if (bytes.substr(i, 3) == "\u2584") {
                put('L');
                i += 3;
            } else if (bytes.substr(i, 3) == "\u2588") {
                put('F');
                i += 3;
            } else if (bytes.substr(i, 3) == "\u25CF") {
                put('D');
                i += 3;
            } else if (bytes.substr(i, 2) == "\u00B7") {
                put('d');
                i += 2;
            } else {
                put('?');
                i += 1;
            }
        }
    }

    // What the eye sees in the upper and lower half of a cell.
    Cell seen(int column, int row) const
    {
        const Glyph& g = glyph(column, row);
        switch (g.symbol) {
        case ' ': return Cell{g.background, g.background};
        case 'U': return Cell{g.foreground, g.background};
        case 'L': return Cell{g.background, g.foreground};
        case 'F': return Cell{g.foreground, g.foreground};
        case 'D':
        case 'd':
            return g.foreground == g.background ? Cell{g.background, g.background}
                                                : Cell{g.foreground, g.background, true, g.symbol == 'd'};
        default: return Cell{GARBAGE, GARBAGE};
        }
    }

    // A cell as written: its glyph (' ', 'U' "▀", 'L' "▄", 'F' "█", 'D' "●",
    // 'd' "·", else '?') and its SGR colors.
    struct Glyph {
        char symbol = ' ';
        TermColor foreground = DEFAULT_FOREGROUND;
        TermColor background = DEFAULT_COLOR;
    };
    const Glyph& glyph(int column, int row) const { return cells_[static_cast<std::size_t>(row * columns_ + column)]; }

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    Behaviour behaviour() const { return behaviour_; }

private:
    Glyph blank() const { return Glyph{' ', foreground_, behaviour_.back_color_erase ? background_ : DEFAULT_COLOR}; }

    void put(char symbol)
    {
        if (wrap_pending_) {
            wrap_pending_ = false;
            column_ = 0;
            row_ = std::min(row_ + 1, rows_ - 1);
        }
        cells_[static_cast<std::size_t>(row_ * columns_ + column_)] = Glyph{symbol, foreground_, background_};
        if (column_ == columns_ - 1) {
            wrap_pending_ = true;
        } else {
            ++column_;
        }
    }

    // A line feed keeps the column (a terminal's tty adds the CR before it
    // anyway); at the last row it would scroll, which the encoder must
    // never make happen.
    void line_feed()
    {
        if (row_ == rows_ - 1) {
            cells_.assign(cells_.size(), Glyph{'!', GARBAGE, GARBAGE});
            return;
        }
        ++row_;
        wrap_pending_ = false;
    }

    static std::vector<int> numbers(std::string_view text)
    {
        std::vector<int> n{0};
        for (char c : text) {
            if (c == ';') {
                n.push_back(0);
            } else if (c >= '0' && c <= '9') {
                n.back() = n.back() * 10 + (c - '0');
            }
        }
        return n;
    }

    void control(std::string_view parameters, char final)
    {
        if (!parameters.empty() && parameters[0] == '?') {
            return;
        }
        const std::vector<int> n = numbers(parameters);
        const int first = std::max(n[0], 1);
        switch (final) {
        case 'H':
            row_ = std::min(first, rows_) - 1;
            column_ = std::min(n.size() > 1 ? std::max(n[1], 1) : 1, columns_) - 1;
            wrap_pending_ = false;
            break;
        case 'C':
            column_ = std::min(column_ + first, columns_ - 1);
            wrap_pending_ = false;
            break;
        case 'P': {
            // Delete at the cursor; blanks come in at the right.
            Glyph* line = cells_.data() + static_cast<std::size_t>(row_ * columns_);
            const int k = std::min(first, columns_ - column_);
            std::copy(line + column_ + k, line + columns_, line + column_);
            std::fill(line + columns_ - k, line + columns_, blank());
            wrap_pending_ = false;
            break;
        }
        case 'J':
            if (n[0] == 2) {
                std::fill(cells_.begin(), cells_.end(), blank());
            }
            break;
        case 'm': sgr(n); break;
        default: cells_.assign(cells_.size(), Glyph{'!', GARBAGE, GARBAGE}); break;
        }
    }

    void sgr(const std::vector<int>& n)
    {
        for (std::size_t i = 0; i < n.size(); ++i) {
            const int p = n[i];
            if (p == 0) {
                foreground_ = DEFAULT_FOREGROUND;
                background_ = DEFAULT_COLOR;
            } else if (p >= 30 && p <= 37) {
                foreground_ = static_cast<TermColor>(p - 30);
            } else if (p >= 90 && p <= 97) {
                foreground_ = static_cast<TermColor>(p - 90 + 8);
            } else if (p >= 40 && p <= 47) {
                background_ = static_cast<TermColor>(p - 40);
            } else if (p >= 100 && p <= 107) {
                background_ = static_cast<TermColor>(p - 100 + (behaviour_.bright_backgrounds ? 8 : 0));
            } else if (p == 39) {
                foreground_ = DEFAULT_FOREGROUND;
            } else if (p == 49) {
                background_ = DEFAULT_COLOR;
            } else if ((p == 38 || p == 48) && i + 1 < n.size()) {
                TermColor color = GARBAGE;
                if (n[i + 1] == 5 && i + 2 < n.size()) {
                    color = static_cast<TermColor>(n[i + 2]);
                    i += 2;
                } else if (n[i + 1] == 2 && i + 4 < n.size()) {
                    color = static_cast<TermColor>((n[i + 2] << 16) | (n[i + 3] << 8) | n[i + 4]);
                    i += 4;
                }
                (p == 38 ? foreground_ : background_) = color;
            }
        }
    }

    int columns_ = 0;
    int rows_ = 0;
    std::vector<Glyph> cells_;
    int row_ = 0;
    int column_ = 0;
    Behaviour behaviour_;
    bool wrap_pending_ = false;
    TermColor foreground_ = DEFAULT_FOREGROUND;
    TermColor background_ = DEFAULT_COLOR;
};

}  // namespace pc::terminal::testing
