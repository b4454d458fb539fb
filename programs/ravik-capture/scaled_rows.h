// Rows of an area of a picture with every pixel made scale x scale, nearest
// neighbour: each source row is widened once and handed out scale times.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/presenter/nearest_scale.h"
#include "programs/ravik-capture/picture.h"

namespace capture {

class ScaledRows {
public:
    ScaledRows(const IndexedPicture& picture, const Area& area, int scale)
        : picture_(picture), area_(area), scale_(scale),
          widen_(area.width, area.height, area.width * scale, area.height * scale),
          line_(scale == 1 ? 0 : static_cast<std::size_t>(area.width) * static_cast<std::size_t>(scale))
    {
    }

    int width() const { return area_.width * scale_; }
    int height() const { return area_.height * scale_; }

    // Row y of the scaled area; valid until the next call.
    const std::uint8_t* row(int y)
    {
        // A whole scale: target row y shows source row y / scale.
        const int source = y / scale_;
        const std::uint8_t* from = picture_.row(area_.y + source) + area_.x;
        if (scale_ == 1) {
            return from;
        }
        if (source != widened_) {
            widen_.scale_line(from, line_.data());
            widened_ = source;
        }
        return line_.data();
    }

private:
    const IndexedPicture& picture_;
    Area area_;
    int scale_;
    pc::NearestScale<std::uint8_t> widen_;
    std::vector<std::uint8_t> line_;
    int widened_ = -1;
};

}  // namespace capture
