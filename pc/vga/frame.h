// The picture a monitor would show, as a scanout of the VGA leaves it, and
// what changed in it at that scanout.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pc {

struct Frame {
    int width = 0;
    int height = 0;
    // The 4-bit color number of each pixel as the planes give it (before the
    // attribute palette), row-major; in text modes the attribute's color.
    std::vector<std::uint8_t> colors;
    // 0x00RRGGBB after the attribute palette and the DAC, row-major.
    std::vector<std::uint32_t> rgb;
    // 1 where a row differs from what the frame held before this scanout;
    // all 1 after a change of size.
    std::vector<std::uint8_t> row_changed;

    // The RGB each color number shows: rgb[i] is palette[colors[i]].
    std::array<std::uint32_t, 16> palette{};

    // Whether rgb is to be filled in graphics modes: a presenter that works on
    // the color numbers and the palette says no, and the scanout then
    // neither writes nor keeps it.  Text modes fill it always.
    bool wants_rgb = true;

    // The groups of eight pixels (pixels 8g to 8g + 7 of line y, numbered
    // y * (width / 8) + g) that changed in the last scanout, in order, so
    // that a presenter looks at those alone; groups_known is false where the
    // scanout does not tell (text modes).
    bool groups_known = false;
    std::vector<std::uint32_t> changed_groups;
};

}  // namespace pc
