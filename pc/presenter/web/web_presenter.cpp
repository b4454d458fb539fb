#include "pc/presenter/web/web_presenter.h"

#include "pc/presenter/web/page_calls.h"
#include "pc/presenter/web/web_clock.h"

namespace pc::web {

namespace {

class WebPresenter final : public Presenter {
public:
    WebPresenter(Monitor& monitor, Keyboard& keyboard, const Clock& clock)
        : monitor_(monitor), keyboard_(keyboard), clock_(clock)
    {
    }

    // The canvas is drawn from color numbers and the palette.
    bool reads_rgb() const override { return false; }

    void present(const Frame& frame) override { monitor_.show(frame); }

    void wait(Clock& clock, Clock::duration deadline) override
    {
        ravik_page_sleep(milliseconds_until(clock, deadline));
        gave_control_ = clock_.now();
    }

    // The page's keys come in only while the page has control.  A program
    // that pauses for nothing (/w0) would hold it for good, and the page
    // would neither take keys nor show its frames: so the PC, when it looks
    // for keys, gives the page control if it has not had it for a frame.
    void take_keys(KeyBuffer& keys) override
    {
        const Clock::duration now = clock_.now();
        if (now - gave_control_ >= frame_interval()) {
            ravik_page_yield();
            gave_control_ = now;
        }
        keyboard_.hand_over(keys);
    }

    void restore() override {}

private:
    Monitor& monitor_;
    Keyboard& keyboard_;
    const Clock& clock_;
    Clock::duration gave_control_{0};
};

}  // namespace

std::unique_ptr<Presenter> make_web_presenter(Monitor& monitor, Keyboard& keyboard, const Clock& clock)
{
    return std::make_unique<WebPresenter>(monitor, keyboard, clock);
}

}  // namespace pc::web
