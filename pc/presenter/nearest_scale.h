// Nearest-neighbour enlargement of a picture by the processor, for the
// window's viewport (RGB, any pair of sizes) and for ravik-capture's images
// (color numbers, whole scales) alike.  Each target pixel shows the source
// pixel under its centre, so a whole-number scale turns every source pixel
// into an exact block and 720 x 400 stretches to 4:3 as evenly as pixels
// allow.  The mapping is worked out once per pair of sizes: a table of
// source columns for the target's columns, and the first target row of
// every source row, so that a changed source row is scaled once and copied
// to the other target rows it covers.
//
// SDL_BlitScaled does the window's part in 2.5 times the time at twice the
// size, misses the centre by a pixel here and there at sizes that are no
// whole multiple (bench/scale_bench.cpp), and ravik-capture links no SDL.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pc {

namespace nearest {

// The source index under the centre of target index i, for target_size
// indices spread over source_size: floor((i + 1/2) * source / target).
inline std::int64_t under_centre(std::int64_t i, std::int64_t source_size, std::int64_t target_size)
{
    return (2 * i + 1) * source_size / (2 * target_size);
}

#if defined(__SSE2__)
// One source row doubled into two target rows, each source pixel a 2 x 2
// block, with stores that go to memory past the caches.  The window surface
// is written once a frame and read next by the X server, so the plain
// stores' first step, loading every target line into our cache, is wasted.
// False, writing nothing, where the rows are not aligned for it.
inline bool stream_doubled(const std::uint32_t* source, int source_width, std::uint32_t* upper, std::uint32_t* lower)
{
    constexpr std::uintptr_t VECTOR_BYTES = sizeof(__m128i);
    if (source_width % 2 != 0 || reinterpret_cast<std::uintptr_t>(upper) % VECTOR_BYTES != 0 ||
        reinterpret_cast<std::uintptr_t>(lower) % VECTOR_BYTES != 0) {
        return false;
    }
    auto* up = reinterpret_cast<__m128i*>(upper);
    auto* down = reinterpret_cast<__m128i*>(lower);
    for (int x = 0; x < source_width; x += 2) {
        const __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + x));
        const __m128i doubled = _mm_unpacklo_epi32(pair, pair);
        _mm_stream_si128(up++, doubled);
        _mm_stream_si128(down++, doubled);
    }
    return true;
}
#endif

}  // namespace nearest

// Pixel: a color number (std::uint8_t) or 0x00RRGGBB (std::uint32_t).
template <typename Pixel>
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
    int first_target_row(int source_row) const { return first_target_row_[static_cast<std::size_t>(source_row)]; }

    // One source row, source_width() pixels, into one target row,
    // target_width() pixels.
    void scale_line(const Pixel* __restrict source, Pixel* __restrict target) const;

    // Writes the target rows that source rows [first_row, first_row +
    // row_count) cover.  source is the whole source picture, row-major;
    // target its top left pixel, rows target_pitch_pixels apart.
    void scale_rows(const Pixel* source, int first_row, int row_count, Pixel* target,
                    std::ptrdiff_t target_pitch_pixels) const;

private:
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

template <typename Pixel>
NearestScale<Pixel>::NearestScale(int source_width, int source_height, int target_width, int target_height)
{
    if (source_width <= 0 || source_height <= 0 || target_width <= 0 || target_height <= 0) {
        return;
    }
    source_width_ = source_width;
    source_height_ = source_height;
    target_width_ = target_width;
    target_height_ = target_height;
    if (target_width % source_width == 0) {
        whole_columns_per_pixel_ = target_width / source_width;
    }
    source_column_.resize(static_cast<std::size_t>(target_width));
    for (int x = 0; x < target_width; ++x) {
        source_column_[static_cast<std::size_t>(x)] =
            static_cast<std::uint32_t>(nearest::under_centre(x, source_width, target_width));
    }
    // Target rows map to source rows in order, so each source row owns one
    // run of target rows, possibly empty.
    first_target_row_.assign(static_cast<std::size_t>(source_height) + 1, target_height);
    for (int y = target_height - 1; y >= 0; --y) {
        first_target_row_[static_cast<std::size_t>(nearest::under_centre(y, source_height, target_height))] = y;
    }
    for (int row = source_height - 1; row >= 0; --row) {
        auto& first = first_target_row_[static_cast<std::size_t>(row)];
        first = std::min(first, first_target_row_[static_cast<std::size_t>(row) + 1]);
    }
}

template <typename Pixel>
void NearestScale<Pixel>::scale_line(const Pixel* __restrict source, Pixel* __restrict target) const
{
    // Locals, and pointers that say they do not overlap: otherwise every
    // store might change the sizes, and the loops would load them again.
    const int source_width = source_width_;
    const int target_width = target_width_;
    switch (whole_columns_per_pixel_) {
    case 1: std::copy_n(source, target_width, target); return;
    case 2:
        // The window's usual scale: each source pixel is two stores.
        for (int x = 0; x < source_width; ++x) {
            target[2 * x] = source[x];
            target[2 * x + 1] = source[x];
        }
        return;
    default: {
        const std::uint32_t* __restrict column = source_column_.data();
        for (int x = 0; x < target_width; ++x) {
            target[x] = source[column[x]];
        }
        return;
    }
    }
}

template <typename Pixel>
void NearestScale<Pixel>::scale_rows(const Pixel* source, int first_row, int row_count, Pixel* target,
                                     std::ptrdiff_t target_pitch_pixels) const
{
    const int end_row = std::min(first_row + row_count, source_height_);
    const auto width = static_cast<std::ptrdiff_t>(target_width_);
    [[maybe_unused]] bool streamed = false;
    for (int row = std::max(first_row, 0); row < end_row; ++row) {
        const int top = first_target_row(row);
        const int bottom = first_target_row(row + 1);
        if (top == bottom) {
            continue;
        }
        const Pixel* source_line = source + static_cast<std::ptrdiff_t>(row) * source_width_;
        Pixel* line = target + top * target_pitch_pixels;
#if defined(__SSE2__)
        if constexpr (std::is_same_v<Pixel, std::uint32_t>) {
            if (whole_columns_per_pixel_ == 2 && bottom - top == 2 &&
                nearest::stream_doubled(source_line, source_width_, line, line + target_pitch_pixels)) {
                streamed = true;
                continue;
            }
        }
#endif
        scale_line(source_line, line);
        for (int y = top + 1; y < bottom; ++y) {
            std::copy_n(line, width, target + y * target_pitch_pixels);
        }
    }
#if defined(__SSE2__)
    // Streamed stores are weakly ordered: all of them land before whoever
    // is told next that the rows are ready reads them.
    if (streamed) {
        _mm_sfence();
    }
#endif
}

}  // namespace pc
