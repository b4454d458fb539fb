// The emulated PC's outside world: the monitor it shows its picture on and
// the keyboard it reads.  A window, a terminal, or nothing at all (headless)
// stand behind this one interface; the PC owns the VGA and a presenter only ever
// reads the frames it is given.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/clock/clock.h"
#include "pc/keyboard/key_buffer.h"
#include "pc/vga/frame.h"

namespace pc {

class Presenter {
public:
    virtual ~Presenter() = default;

    // Shows a new scanout.  Only the rows marked in frame.row_changed differ
    // from the frame presented before (all of them the first time).
    virtual void present(const Frame& frame) = 0;

    // Sleeps until deadline (on clock) or until a presenter event needs the PC:
    // a key, a resize or expose (the presenter redraws by itself), a close.
    // Returns early on an event; never spins.
    virtual void wait(Clock& clock, Clock::duration deadline) = 0;

    // Hands over the keys typed on the presenter since the last call, in order.
    // The PC calls it after every wait and at every console poll, so that a
    // key counts when it is typed, not only once the program reads it.
    // Never blocks; a presenter without a keyboard has none.
    virtual void take_keys(KeyBuffer&) {}

    // Console input that is read only when the program asks for it, as DOS
    // reads standard input redirected from a file or a pipe: the next code,
    // looked for at a console poll once no typed key waits.  Never blocks.
    virtual std::optional<std::uint8_t> read_key() { return std::nullopt; }

    // False for a presenter that shows nothing: the PC then never scans out.
    virtual bool has_screen() const { return true; }

    // False for a presenter that draws from the color numbers and the palette
    // alone: the scanout then leaves Frame::rgb out in graphics modes.
    virtual bool reads_rgb() const { return true; }

    // How often the presenter's display refreshes: the PC presents no more often.
    virtual Clock::duration frame_interval() const { return std::chrono::nanoseconds(1'000'000'000 / 60); }

    // The user asked the presenter to end the program at once (the window's
    // close button): the PC ends it with status 0, as it does by itself at
    // a second Ctrl+C on any presenter.
    virtual bool quit_requested() const { return false; }

    // Puts the presenter's screen and input back as they were before the PC
    // started (terminal modes, alternate screen, window).  Called once, at exit.
    virtual void restore() = 0;
};

}  // namespace pc
