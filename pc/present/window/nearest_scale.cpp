#include "pc/present/window/nearest_scale.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pc::window {

namespace {

// The source index under the centre of target index i, for target_size
// indices spread over source_size: floor((i + 1/2) * source / target).
std::int64_t under_centre(std::int64_t i, std::int64_t source_size, std::int64_t target_size)
{
    return (2 * i + 1) * source_size / (2 * target_size);
}

#if defined(__SSE2__)
// One source row doubled into two target rows, each source pixel a 2 x 2
// block, with stores that go to memory past the caches.  The window surface
// is written once a frame and read next by the X server, so the plain
// stores' first step, loading every target line into our cache, is wasted.
// False, writing nothing, where the rows are not aligned for it.
bool stream_doubled(const std::uint32_t* source, int source_width, std::uint32_t* upper, std::uint32_t* lower)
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

}  // namespace

NearestScale::NearestScale(int source_width, int source_height, int target_width, int target_height)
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
            static_cast<std::uint32_t>(under_centre(x, source_width, target_width));
    }
    // Target rows map to source rows in order, so each source row owns one
    // run of target rows, possibly empty.
    first_target_row_.assign(static_cast<std::size_t>(source_height) + 1, target_height);
    for (int y = target_height - 1; y >= 0; --y) {
        first_target_row_[static_cast<std::size_t>(under_centre(y, source_height, target_height))] = y;
    }
    for (int row = source_height - 1; row >= 0; --row) {
        auto& first = first_target_row_[static_cast<std::size_t>(row)];
        first = std::min(first, first_target_row_[static_cast<std::size_t>(row) + 1]);
    }
}

void NearestScale::scale_line(const std::uint32_t* __restrict source, std::uint32_t* __restrict target) const
{
    // Locals, and pointers that say they do not overlap: otherwise every
    // store might change the sizes, and the loops would load them again.
    const int source_width = source_width_;
    const int target_width = target_width_;
    switch (whole_columns_per_pixel_) {
    case 1: std::copy_n(source, target_width, target); return;
    case 2:
        // The window's usual scale: each VGA pixel is two stores.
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

void NearestScale::scale_rows(const std::uint32_t* source, int first_row, int row_count, std::uint32_t* target,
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
        const std::uint32_t* source_line = source + static_cast<std::ptrdiff_t>(row) * source_width_;
        std::uint32_t* line = target + top * target_pitch_pixels;
#if defined(__SSE2__)
        if (whole_columns_per_pixel_ == 2 && bottom - top == 2 &&
            stream_doubled(source_line, source_width_, line, line + target_pitch_pixels)) {
            streamed = true;
            continue;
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

}  // namespace pc::window
