#include "pc/clock/clock.h"

#include <cerrno>
#include <ctime>

namespace pc {

RealClock::RealClock() : power_on_(std::chrono::steady_clock::now()) {}

Clock::duration RealClock::now() const
{
    return std::chrono::duration_cast<duration>(std::chrono::steady_clock::now() - power_on_);
}

void RealClock::sleep_until(duration t)
{
    // steady_clock is CLOCK_MONOTONIC on Linux: sleep to an absolute time so
    // that a signal in between does not stretch the pause.
    auto target = power_on_ + t;
    auto since_epoch = std::chrono::duration_cast<std::chrono::nanoseconds>(target.time_since_epoch());
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(since_epoch.count() / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(since_epoch.count() % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

}  // namespace pc
