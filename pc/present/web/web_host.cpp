#include "pc/present/web/web_host.h"

#include "pc/present/web/page_calls.h"
#include "pc/present/web/web_clock.h"

namespace pc::web {

namespace {

class WebHost final : public Host {
public:
    WebHost(Monitor& monitor, Keyboard& keyboard, const Clock& clock)
        : monitor_(monitor), keyboard_(keyboard), clock_(clock)
    {
    }

    // The canvas is drawn from colour numbers and the palette.
    bool reads_rgb() const override { return false; }

    void present(const Frame& frame) override { monitor_.show(frame); }

    void wait(Clock& clock, Clock::duration deadline) override
    {
        ravik_page_sleep(milliseconds_until(clock, deadline));
        gave_control_ = clock_.now();
    }

    // A program that pauses for nothing (/w0) would hold the page for good,
    // and the page would neither show its frames nor take its keys: a poll
    // gives the page control once a frame, though it never waits for a key.
    std::optional<std::uint8_t> read_key() override
    {
        const Clock::duration now = clock_.now();
        if (now - gave_control_ >= frame_interval()) {
            ravik_page_yield();
            gave_control_ = now;
        }
        return keyboard_.next();
    }

    void restore() override {}

private:
    Monitor& monitor_;
    Keyboard& keyboard_;
    const Clock& clock_;
    Clock::duration gave_control_{0};
};

}  // namespace

std::unique_ptr<Host> make_web_host(Monitor& monitor, Keyboard& keyboard, const Clock& clock)
{
    return std::make_unique<WebHost>(monitor, keyboard, clock);
}

}  // namespace pc::web
