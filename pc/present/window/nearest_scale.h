// Nearest-neighbour enlargement of the VGA picture into the window's
// viewport, done by the processor.  Each target pixel shows the source
// pixel under its centre, so a whole-number scale turns every VGA pixel into
// an exact block and 720 x 400 stretches to 4:3 as evenly as pixels allow.
// The mapping is worked out once per pair of sizes: a table of source
// columns for the target's columns, and the first target row of every
// source row, so that a changed source row is scaled once and copied to the
// other target rows it covers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc::window {

class NearestScale {
public:
    // Maps nothing: every source row covers no target row.
    NearestScale() = default;
    // Sizes of zero or less map nothing.
    NearestScale(int source_width, int source_height, int target_width, int target_height);

    int source_width() const { return source_width_; }
    int source_height() const { return source_height_; }
    int target_width() const { return target_width_; }
    int target_height() const { return target_height_; }

    // Source row source_row covers the target rows from first_target_row
    // (source_row) up to first_target_row(source_row + 1); none when the
    // picture is made smaller.  0 <= source_row <= source_height().
    int first_target_row(int source_row) const
    {
        return first_target_row_[static_cast<std::size_t>(source_row)];
    }

    // Writes the target rows that source rows [first_row, first_row +
    // row_count) cover.  source is the whole source picture, row-major;
    // target its top left pixel, rows target_pitch_pixels apart.
    void scale_rows(const std::uint32_t* source, int first_row, int row_count, std::uint32_t* target,
                    std::ptrdiff_t target_pitch_pixels) const;

private:
    void scale_line(const std::uint32_t* __restrict source, std::uint32_t* __restrict target) const;

    int source_width_ = 0;
    int source_height_ = 0;
    int target_width_ = 0;
    int target_height_ = 0;
    // target_width_ / source_width_ when that is whole, else 0.
    int whole_columns_per_pixel_ = 0;
    // For each target column, the source column it shows.
    std::vector<std::uint32_t> source_column_;
    // source_height_ + 1 entries; the last is target_height_.
    std::vector<int> first_target_row_ = std::vector<int>(1, 0);
};

}  // namespace pc::window
