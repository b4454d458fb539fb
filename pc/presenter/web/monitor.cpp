/*
 * Turns a frame's color numbers into RGBA words through its palette, then passes the page one span
 * of rows, from the first converted to the last. The pixel buffer persists between calls, so
 * unchanged rows inside that span still hold what earlier draws put there.
 */
#include "pc/presenter/web/monitor.h"

#include <array>
#include <cstddef>

#include "pc/presenter/web/page_calls.h"

namespace pc::web {

namespace {

constexpr std::uint32_t OPAQUE = 0xFF000000;
constexpr std::size_t GROUP_PIXELS = 8;

// 0x00RRGGBB as the bytes R, G, B, 255 of a little-endian word.
constexpr std::uint32_t rgba(std::uint32_t rgb)
{
    // Red and blue trade places: 0x00112233 becomes 0xFF332211, which lies in memory as 11, 22,
    // 33, FF.
    return OPAQUE | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

}  // namespace

void Monitor::draw(const Frame& frame, bool whole)
{
    const auto width = static_cast<std::size_t>(frame.width);
    rgba_.resize(width * static_cast<std::size_t>(frame.height));
    std::array<std::uint32_t, 16> palette{};
    for (std::size_t color = 0; color < palette.size(); ++color) {
        palette[color] = rgba(frame.palette[color]);
    }
    const auto convert = [&](std::size_t first_pixel, std::size_t count) {
        for (std::size_t i = first_pixel; i < first_pixel + count; ++i) {
            rgba_[i] = palette[frame.colors[i]];
        }
    };
    // Stays -1 when no row is converted, and the page is then not called.
    int first = -1;
    int last = -1;
    if (!whole && frame.groups_known) {
        // Only the groups of eight pixels that changed.
        const std::size_t groups_per_line = width / GROUP_PIXELS;
        for (const std::uint32_t group : frame.changed_groups) {
            convert(std::size_t{group} * GROUP_PIXELS, GROUP_PIXELS);
        }
        // The first and last entries bound the rows only if the groups are in ascending order. At
        // width 640 a line has 80 groups, so group 165 lies in row 2.
        if (!frame.changed_groups.empty()) {
            first = static_cast<int>(frame.changed_groups.front() / groups_per_line);
            last = static_cast<int>(frame.changed_groups.back() / groups_per_line);
        }
    } else {
        for (int y = 0; y < frame.height; ++y) {
            if (whole || frame.row_changed[static_cast<std::size_t>(y)]) {
                convert(static_cast<std::size_t>(y) * width, width);
                first = first < 0 ? y : first;
                last = y;
            }
        }
    }
    if (first >= 0) {
        ravik_page_show(reinterpret_cast<const std::uint8_t*>(rgba_.data()), frame.width, frame.height, first,
                        last - first + 1);
    }
}

}  // namespace pc::web
