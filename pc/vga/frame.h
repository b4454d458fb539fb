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

    // Whether rgb is to be filled in graphics modes: a host that works on
    // the colour numbers and the palette says no, and the scanout then
    // neither writes nor keeps it.  Text modes fill it always.
    bool wants_rgb = true;

    // The groups of eight pixels (pixels 8g to 8g + 7 of line y, numbered
    // y * (width / 8) + g) that changed in the last scanout, in order, so
    // that a host looks at those alone; groups_known is false where the
    // scanout does not tell (text modes).
    bool groups_known = false;
    std::vector<std::uint32_t> changed_groups;

    // What the last graphics scanout made the picture from, so that the next
    // one redoes only what changed.  planes is empty after a text scanout
    // and after a scanout that resized the picture, which blanks it.
    struct Source {
        std::vector<std::uint32_t> planes;      // the four plane bytes of each group
        std::uint8_t plane_enable = 0;          // Color Plane Enable
        std::uint64_t device = 0;               // which VGA
        std::uint64_t generation = 0;           // its display generation then
        std::array<std::uint8_t, 25> crtc{};    // its CRTC registers: where lines come from
    } source;
};

}  // namespace pc
