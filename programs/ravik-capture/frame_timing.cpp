#include "programs/ravik-capture/frame_timing.h"

namespace capture {

FrameTiming::FrameTiming(std::uint32_t pause_us)
    : step_us_(pause_us == 0 ? SHORTEST_FRAME_US : pause_us),
      steps_per_frame_(static_cast<int>((SHORTEST_FRAME_US + step_us_ - 1) / step_us_))
{
}

long FrameTiming::next_delay(int steps, std::uint64_t unit_us)
{
    const std::uint64_t before = (elapsed_us_ + unit_us / 2) / unit_us;
    elapsed_us_ += static_cast<std::uint64_t>(steps) * step_us_;
    const std::uint64_t after = (elapsed_us_ + unit_us / 2) / unit_us;
    return static_cast<long>(after - before);
}

}  // namespace capture
