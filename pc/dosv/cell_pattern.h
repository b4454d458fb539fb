// Character cells as the DOS/V font service delivers them: 16 dots high,
// 16 dots wide for a double-byte character, 8 for a single-byte one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

template <int CELL_WIDTH_DOTS>
struct DotCell {
    static constexpr int WIDTH_DOTS = CELL_WIDTH_DOTS;
    static constexpr int HEIGHT_DOTS = 16;
    static constexpr int ROW_BYTES = WIDTH_DOTS / 8;
    static constexpr std::size_t BYTES = ROW_BYTES * HEIGHT_DOTS;

    // Rows top to bottom, ROW_BYTES each, the most significant bit leftmost.
    std::array<std::uint8_t, BYTES> bytes{};

    // Sets a dot; dots outside the cell are dropped.
    void set_dot(int row, int column)
    {
        if (row < 0 || row >= HEIGHT_DOTS || column < 0 || column >= WIDTH_DOTS) {
            return;
        }
        bytes[static_cast<std::size_t>(row * ROW_BYTES + column / 8)] |=
            static_cast<std::uint8_t>(0x80 >> (column % 8));
    }
};

using CellPattern = DotCell<16>;
using HalfCellPattern = DotCell<8>;

}  // namespace pc
