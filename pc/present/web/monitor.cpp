#include "pc/present/web/monitor.h"

#include <cstddef>

#include "pc/present/web/page_calls.h"

namespace pc::web {

namespace {

constexpr std::size_t RGBA_BYTES = 4;
constexpr std::uint8_t OPAQUE = 0xFF;

}  // namespace

void Monitor::draw(const Frame& frame, bool whole)
{
    const auto width = static_cast<std::size_t>(frame.width);
    rgba_.resize(width * static_cast<std::size_t>(frame.height) * RGBA_BYTES);
    int first = -1;
    int last = -1;
    for (int y = 0; y < frame.height; ++y) {
        if (!whole && !frame.row_changed[static_cast<std::size_t>(y)]) {
            continue;
        }
        if (first < 0) {
            first = y;
        }
        last = y;
        const std::uint8_t* colors = frame.colors.data() + static_cast<std::size_t>(y) * width;
        std::uint8_t* out = rgba_.data() + static_cast<std::size_t>(y) * width * RGBA_BYTES;
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t rgb = frame.palette[colors[x]];
            out[0] = static_cast<std::uint8_t>(rgb >> 16);
            out[1] = static_cast<std::uint8_t>(rgb >> 8);
            out[2] = static_cast<std::uint8_t>(rgb);
            out[3] = OPAQUE;
            out += RGBA_BYTES;
        }
    }
    if (first >= 0) {
        ravik_page_show(rgba_.data(), frame.width, frame.height, first, last - first + 1);
    }
}

}  // namespace pc::web
