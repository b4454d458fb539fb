#include "programs/ravik-capture/picture.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace capture {

namespace {

constexpr int COLOR_NUMBERS = 16;

}  // namespace

void Palette::add(std::uint32_t rgb)
{
    auto at = std::lower_bound(colors_.begin(), colors_.end(), rgb);
    if (at == colors_.end() || *at != rgb) {
        colors_.insert(at, rgb);
    }
}

std::uint8_t Palette::index_of(std::uint32_t rgb) const
{
    auto at = std::lower_bound(colors_.begin(), colors_.end(), rgb);
    if (at == colors_.end() || *at != rgb) {
        return 0;
    }
    return static_cast<std::uint8_t>(at - colors_.begin());
}

void Survey::add(const pc::Frame& frame)
{
    // The color numbers a row holds tell its colors through the frame's
    // palette, so a row is looked at one byte a pixel.
    std::uint32_t numbers_seen = 0;
    for (int y = 0; y < frame.height; ++y) {
        if (!first_ && !frame.row_changed[static_cast<std::size_t>(y)]) {
            continue;
        }
        const std::uint8_t* colors = frame.colors.data() + static_cast<std::size_t>(y) * frame.width;
        for (int x = 0; x < frame.width; ++x) {
            numbers_seen |= 1u << (colors[x] & (COLOR_NUMBERS - 1));
        }
    }
    for (int c = 0; c < COLOR_NUMBERS; ++c) {
        if ((numbers_seen >> c) & 1) {
            palette_.add(frame.palette[static_cast<std::size_t>(c)]);
        }
    }
    first_ = false;
}

void IndexedPicture::take(const pc::Frame& frame, const Area& area, const Palette& palette)
{
    if (width_ != area.width || height_ != area.height) {
        *this = IndexedPicture(area.width, area.height);
    }
    std::array<std::uint8_t, COLOR_NUMBERS> index_of_number{};
    for (int c = 0; c < COLOR_NUMBERS; ++c) {
        index_of_number[static_cast<std::size_t>(c)] = palette.index_of(frame.palette[static_cast<std::size_t>(c)]);
    }
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* colors = frame.colors.data() + static_cast<std::size_t>(area.y + y) * frame.width + area.x;
        std::uint8_t* out = row(y);
        for (int x = 0; x < width_; ++x) {
            out[x] = index_of_number[colors[x] & (COLOR_NUMBERS - 1)];
        }
    }
}

Area IndexedPicture::changed_since(const IndexedPicture& before) const
{
    int top = -1;
    int bottom = -1;
    int left = width_;
    int right = -1;
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* now = row(y);
        const std::uint8_t* then = before.row(y);
        if (std::memcmp(now, then, static_cast<std::size_t>(width_)) == 0) {
            continue;
        }
        if (top < 0) {
            top = y;
        }
        bottom = y;
        int first = 0;
        while (now[first] == then[first]) {
            ++first;
        }
        int last = width_ - 1;
        while (now[last] == then[last]) {
            --last;
        }
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (top < 0) {
        return Area{};
    }
    return Area{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace capture
