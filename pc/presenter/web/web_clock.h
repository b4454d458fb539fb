// Time for the emulated PC in a page: the page's monotonic clock,
// performance.now(), from the moment the clock was made.  Sleeping gives
// the page control meanwhile.
#pragma once

#include "pc/clock/clock.h"

namespace pc::web {

class WebClock final : public Clock {
public:
    WebClock();
    duration now() const override;
    void sleep_until(duration t) override;

private:
    double power_on_ms_ = 0;
};

// Whole milliseconds from now to t, rounded up, so that a timer set for
// them ends at t or later: a page's timers count whole milliseconds.
double milliseconds_until(const Clock& clock, Clock::duration t);

}  // namespace pc::web
