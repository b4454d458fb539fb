// No monitor and no keyboard: the VGA runs, nothing is drawn, and no key
// ever comes, so a program runs on until something outside ends it.  Its
// waits sleep on the clock it is given, a virtual clock for a recording
// and a real one for a benchmark.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/host/host.h"

namespace pc {

class NullHost final : public Host {
public:
    bool has_screen() const override { return false; }
    void present(const Frame&) override {}
    void wait(Clock& clock, Clock::duration deadline) override { clock.sleep_until(deadline); }
    std::optional<std::uint8_t> read_key() override { return std::nullopt; }
    void restore() override {}
};

}  // namespace pc
