// One 16 x 16 character cell as the DOS/V font service delivers it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

struct CellPattern {
    static constexpr int WIDTH_DOTS = 16;
    static constexpr int HEIGHT_DOTS = 16;
    static constexpr int ROW_BYTES = WIDTH_DOTS / 8;
    static constexpr std::size_t BYTES = ROW_BYTES * HEIGHT_DOTS;

    // Rows top to bottom, two bytes each, the most significant bit leftmost.
    std::array<std::uint8_t, BYTES> bytes{};

    // Sets a dot; dots outside the cell are dropped.
    void set_dot(int row, int column)
    {
        if (row < 0 || row >= HEIGHT_DOTS || column < 0 || column >= WIDTH_DOTS) {
            return;
        }
        bytes[static_cast<std::size_t>(row * ROW_BYTES + column / 8)] |= static_cast<std::uint8_t>(0x80 >> (column % 8));
    }
};

}  // namespace pc
