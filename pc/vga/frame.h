// One scanout of the VGA: the picture a monitor would show.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

struct Frame {
    int width = 0;
    int height = 0;
    // The 4-bit colour number of each pixel as the planes give it (before the
    // attribute palette), row-major; in text modes the attribute's colour.
    std::vector<std::uint8_t> colors;
    // 0x00RRGGBB after the attribute palette and the DAC, row-major.
    std::vector<std::uint32_t> rgb;
    // 1 where a row differs from the previous scanout into this frame; all 1
    // after a change of size.
    std::vector<std::uint8_t> row_changed;

    bool any_changed() const
    {
        for (std::uint8_t c : row_changed) {
            if (c != 0) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace pc
