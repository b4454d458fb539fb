// What the benchmarks step the sign with: a font whose every other dot is
// lit, so that the shift moves real data, and one column step of the sign as
// its display loop takes it, the glyph's next column drawn at the right
// edge and the panel shifted left.
#pragma once

#include <cstdint>

#include "glyphs/glyph_table.h"
#include "panel/led_panel.h"

namespace bench {

inline bool checker_font(std::uint16_t, std::uint8_t, std::uint8_t, std::uint8_t* d)
{
    for (int i = 0; i < 32; ++i) {
        d[i] = (i / 2) % 2 == 0 ? 0xAA : 0x55;
    }
    return true;
}

inline void column_step(std::uint8_t& column)
{
    for (std::uint8_t row = 0; row < PANEL_ROWS; ++row) {
        draw_led(PANEL_COLUMNS - 1, row, glyph_column_bit(0, column, row));
    }
    shift_panel_left();
    column = static_cast<std::uint8_t>((column + 1) % GLYPH_COLUMNS);
}

}  // namespace bench
