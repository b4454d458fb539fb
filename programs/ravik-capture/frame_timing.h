// The sign's pauses as frame delays.  A GIF counts delays in hundredths of
// a second and browsers play a delay under 2/100 s as 1/10 s, so a frame
// lasts at least 20 ms: below a pause of 20,000 us one frame stands for as
// many steps as make up 20 ms, and /w0 (no pause at all) plays at 50 steps
// a second.  Each delay is rounded from the time since the first frame, so
// that the rounding never adds up.
#pragma once

#include <cstdint>

namespace capture {

class FrameTiming {
public:
    static constexpr std::uint32_t SHORTEST_FRAME_US = 20'000;

    explicit FrameTiming(std::uint32_t pause_us);

    // How many steps one frame stands for.
    int steps_per_frame() const { return steps_per_frame_; }

    // The delay of the next frame, which stands for steps steps, in
    // hundredths of a second (GIF) or milliseconds (WebP).
    long next_delay_cs(int steps) { return next_delay(steps, 10'000); }
    long next_delay_ms(int steps) { return next_delay(steps, 1'000); }

private:
    long next_delay(int steps, std::uint64_t unit_us);

    std::uint64_t step_us_;
    int steps_per_frame_;
    std::uint64_t elapsed_us_ = 0;
};

}  // namespace capture
