// The screen as the files hold it: a rectangle of it, each pixel an index
// into a palette of the colors that occur.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/vga/frame.h"

namespace capture {

struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const Area&) const = default;
};

// The colors of a picture, 0x00RRGGBB, in ascending order: the same
// pictures always give the same palette.
class Palette {
public:
    void add(std::uint32_t rgb);
    const std::vector<std::uint32_t>& colors() const { return colors_; }
    std::uint8_t index_of(std::uint32_t rgb) const;

private:
    std::vector<std::uint32_t> colors_;
};

// What a run of pictures needs of a file before the first is written: the
// colors in them.
class Survey {
public:
    // Looks at the rows of frame that changed since the one added before
    // (all of them for the first): the frames added are successive
    // scanouts into one pc::Frame.
    void add(const pc::Frame& frame);
    const Palette& palette() const { return palette_; }

private:
    bool first_ = true;
    Palette palette_;
};

// One picture as palette indices.
class IndexedPicture {
public:
    IndexedPicture() = default;
    IndexedPicture(int width, int height) : width_(width), height_(height), pixels_(pixel_count(width, height), 0) {}

    // This picture becomes the area of frame, every color of it in palette.
    void take(const pc::Frame& frame, const Area& area, const Palette& palette);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint8_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    std::uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    bool operator==(const IndexedPicture&) const = default;

    // The smallest rectangle holding every pixel that differs from before
    // (same size); empty when none does.
    Area changed_since(const IndexedPicture& before) const;

private:
    static std::size_t pixel_count(int width, int height)
    {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace capture
