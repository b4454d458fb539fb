#include "programs/ravik-capture/picture.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace capture {

namespace {

constexpr std::uint32_t BLACK = 0x000000;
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
    screen_width_ = frame.width;
    screen_height_ = frame.height;
    // The color numbers a row holds tell its colors through the frame's
    // palette, so a row is looked at one byte a pixel.
    std::uint32_t numbers_seen = 0;
    for (int y = 0; y < frame.height; ++y) {
        if (!first_ && !frame.row_changed[static_cast<std::size_t>(y)]) {
            continue;
        }
        const std::uint8_t* colors = frame.colors.data() + static_cast<std::size_t>(y) * frame.width;
        std::uint32_t numbers = 0;
        for (int x = 0; x < frame.width; ++x) {
            numbers |= 1u << (colors[x] & (COLOR_NUMBERS - 1));
        }
        numbers_seen |= numbers;
        bool lit = false;
        for (int c = 0; c < COLOR_NUMBERS; ++c) {
            lit |= ((numbers >> c) & 1) && frame.palette[static_cast<std::size_t>(c)] != BLACK;
        }
        if (!lit) {
            continue;
        }
        int first = 0;
        while (frame.palette[colors[first]] == BLACK) {
            ++first;
        }
        int last = frame.width - 1;
        while (frame.palette[colors[last]] == BLACK) {
            --last;
        }
        if (right_ < left_) {
            left_ = first;
            right_ = last;
            top_ = bottom_ = y;
        }
        left_ = std::min(left_, first);
        right_ = std::max(right_, last);
        top_ = std::min(top_, y);
        bottom_ = std::max(bottom_, y);
    }
    for (int c = 0; c < COLOR_NUMBERS; ++c) {
        if ((numbers_seen >> c) & 1) {
            palette_.add(frame.palette[static_cast<std::size_t>(c)]);
        }
    }
    first_ = false;
}

Area Survey::lit_area() const
{
    if (right_ < left_) {
        return Area{0, 0, screen_width_, screen_height_};
    }
    return Area{left_, top_, right_ - left_ + 1, bottom_ - top_ + 1};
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
