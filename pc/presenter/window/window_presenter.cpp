// The window presenter, as the PC's thread sees it.  The window lives on a
// thread of its own (window_thread.h), so that the program never waits for
// the X server: a present only copies the changed rows over, keys are taken
// from a queue, and a wait is a sleep that a key or the close button ends.
#include "pc/presenter/window/window_presenter.h"

#include <system_error>
#include <thread>

#include "pc/presenter/window/handover.h"
#include "pc/presenter/window/window_thread.h"

namespace pc {

namespace {

class WindowPresenter final : public Presenter {
public:
    // nullptr, and why, when SDL cannot give a window that can be drawn into.
    static std::unique_ptr<WindowPresenter> open(const NamedDesktops& desktops, std::string& why_not);

    ~WindowPresenter() override { close(); }

    void present(const Frame& frame) override { handover_.put(frame); }
    void wait(Clock& clock, Clock::duration deadline) override;
    void take_keys(KeyBuffer& keys) override { handover_.take_keys(keys); }
    Clock::duration frame_interval() const override { return frame_interval_; }
    bool quit_requested() const override { return handover_.close_requested(); }
    void restore() override { close(); }

private:
    WindowPresenter() = default;

    void close();

    window::Handover handover_;
    // Set once the window's thread has opened the window.
    Clock::duration frame_interval_{0};
    // Started last and joined first: it uses the handover.
    std::jthread thread_;
};

std::unique_ptr<WindowPresenter> WindowPresenter::open(const NamedDesktops& desktops, std::string& why_not)
{
    std::unique_ptr<WindowPresenter> presenter(new WindowPresenter());
    try {
        presenter->thread_ =
            std::jthread([&handover = presenter->handover_, desktops] { window::run_window(handover, desktops); });
    } catch (const std::system_error& error) {
        // Out of memory for its stack, or of threads.
        why_not = "cannot start the window's thread: " + error.code().message();
        return nullptr;
    }
    const auto frame_interval = presenter->handover_.wait_until_opened();
    if (!frame_interval) {
        why_not = presenter->handover_.why_not_opened();
        return nullptr;
    }
    presenter->frame_interval_ = *frame_interval;
    return presenter;
}

void WindowPresenter::close()
{
    if (thread_.joinable()) {
        handover_.ask_to_stop();
        thread_.join();
    }
}

void WindowPresenter::wait(Clock& clock, Clock::duration deadline)
{
    const Clock::duration now = clock.now();
    if (now >= deadline) {
        return;
    }
    if (!handover_.sleep_for(deadline - now)) {
        // The time has passed on a real clock already; a clock of another
        // kind learns of it here.
        clock.sleep_until(deadline);
    }
}

}  // namespace

std::unique_ptr<Presenter> open_window_presenter_on(const NamedDesktops& desktops, std::string& why_not)
{
    // SDL left to choose would try every driver it has.
    if (!desktops.any()) {
        if (desktops.any_named()) {
            why_not = wayland_not_findable(desktops);
        }
        return nullptr;
    }
    return WindowPresenter::open(desktops, why_not);
}

}  // namespace pc
