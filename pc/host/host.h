// The emulated PC's outside world: the monitor it shows its picture on and
// the keyboard it reads.  A window, a terminal, or nothing at all (headless)
// stand behind this one interface; the PC owns the VGA and a host only ever
// reads the frames it is given.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/clock.h"
#include "pc/vga/frame.h"

namespace pc {

class Host {
public:
    virtual ~Host() = default;

    // Shows a new scanout.  Only the rows marked in frame.row_changed differ
    // from the frame presented before (all of them the first time).
    virtual void present(const Frame& frame) = 0;

    // Sleeps until deadline (on clock) or until a host event needs the PC:
    // a key, a resize or expose (the host redraws by itself), a close.
    // Returns early on an event; never spins.
    virtual void wait(Clock& clock, Clock::duration deadline) = 0;

    // The next code of DOS console input, if one waits: characters as their
    // code, an extended key as 0 and then its scan code at the next call.
    // Never blocks.
    virtual std::optional<std::uint8_t> read_key() = 0;

    // False for a host that shows nothing: the PC then never scans out.
    virtual bool has_screen() const { return true; }

    // How often the host's display refreshes: the PC presents no more often.
    virtual Clock::duration frame_interval() const { return std::chrono::nanoseconds(1'000'000'000 / 60); }

    // The user asked to end the program at once (the window's close
    // button, a second Ctrl+C): the PC ends it with status 0.
    virtual bool quit_requested() const { return false; }

    // Puts the host's screen and input back as they were before the PC
    // started (terminal modes, alternate screen, window).  Called once, at exit.
    virtual void restore() = 0;
};

}  // namespace pc
