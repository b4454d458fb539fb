/*
 * Counts time from the clock's construction and waits by giving the page control.
 */
#include "pc/presenter/web/web_clock.h"

#include <emscripten.h>

#include <chrono>
#include <cmath>

#include "pc/presenter/web/page_calls.h"

namespace pc::web {

WebClock::WebClock() : power_on_ms_(emscripten_get_now()) {}

Clock::duration WebClock::now() const
{
    const std::chrono::duration<double, std::milli> since(emscripten_get_now() - power_on_ms_);
    return std::chrono::duration_cast<duration>(since);
}

void WebClock::sleep_until(duration t)
{
    // A key can end a pause early, so the time is checked again after each one.
    while (now() < t) {
        ravik_page_sleep(milliseconds_until(*this, t));
    }
}

double milliseconds_until(const Clock& clock, Clock::duration t)
{
    const std::chrono::duration<double, std::milli> left = t - clock.now();
    // Rounded up, so that 0.2 ms left asks for 1 ms and not for 0.
    return left.count() > 0 ? std::ceil(left.count()) : 0;
}

}  // namespace pc::web
