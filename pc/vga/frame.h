// One scanout of the VGA: the picture a monitor would show.
#pragma once

#include <array>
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

    // The RGB each colour number shows: rgb[i] is palette[colors[i]].
    std::array<std::uint32_t, 16> palette{};

    // What the last graphics scanout made the picture from: the four plane
    // bytes of each character clock and the Color Plane Enable.  The next
    // scanout redoes only the pixels whose source or palette differs.  Empty
    // after a text scanout.
    std::vector<std::uint32_t> source_planes;
    std::uint8_t source_plane_enable = 0;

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
