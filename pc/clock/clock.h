// Time for the emulated PC: the host's monotonic clock, or a virtual clock
// that tests move by hand so that nothing sleeps to check timing.
#pragma once

#include <chrono>

namespace pc {

class Clock {
public:
    using duration = std::chrono::nanoseconds;

    virtual ~Clock() = default;
    // Time since the machine was switched on.
    virtual duration now() const = 0;
    // Returns at t or later: a real sleep, never a spin.
    virtual void sleep_until(duration t) = 0;
};

class RealClock final : public Clock {
public:
    RealClock();
    duration now() const override;
    void sleep_until(duration t) override;

private:
    std::chrono::steady_clock::time_point power_on_;
};

class VirtualClock final : public Clock {
public:
    duration now() const override { return now_; }
    void sleep_until(duration t) override
    {
        if (t > now_) {
            now_ = t;
        }
    }
    void advance(duration d) { now_ += d; }

private:
    duration now_{0};
};

}  // namespace pc
