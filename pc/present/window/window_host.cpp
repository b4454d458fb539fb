// The window host, as the PC's thread sees it.  The window lives on a
// thread of its own (window_thread.h), so that the program never waits for
// the X server: a present only copies the changed rows over, keys are taken
// from a queue, and a wait is a sleep that a key or the close button ends.
#include "pc/present/window/window_host.h"

#include <thread>

#include "pc/present/window/handover.h"
#include "pc/present/window/window_thread.h"

namespace pc {

namespace {

class WindowHost final : public Host {
public:
    // nullptr when SDL cannot give a window that can be drawn into.
    static std::unique_ptr<WindowHost> open(const NamedDesktops& desktops);

    ~WindowHost() override { close(); }

    void present(const Frame& frame) override { handover_.put(frame); }
    void wait(Clock& clock, Clock::duration deadline) override;
    void take_keys(KeyBuffer& keys) override { handover_.take_keys(keys); }
    Clock::duration frame_interval() const override { return frame_interval_; }
    bool quit_requested() const override { return handover_.close_requested(); }
    void restore() override { close(); }

private:
    WindowHost() = default;

    void close();

    window::Handover handover_;
    // Set once the window's thread has opened the window.
    Clock::duration frame_interval_{0};
    // Started last and joined first: it uses the handover.
    std::jthread thread_;
};

std::unique_ptr<WindowHost> WindowHost::open(const NamedDesktops& desktops)
{
    std::unique_ptr<WindowHost> host(new WindowHost());
    host->thread_ =
        std::jthread([&handover = host->handover_, desktops] { window::run_window(handover, desktops); });
    const auto frame_interval = host->handover_.wait_until_opened();
    if (!frame_interval) {
        return nullptr;
    }
    host->frame_interval_ = *frame_interval;
    return host;
}

void WindowHost::close()
{
    if (thread_.joinable()) {
        handover_.ask_to_stop();
        thread_.join();
    }
}

void WindowHost::wait(Clock& clock, Clock::duration deadline)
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

std::unique_ptr<Host> open_window_host_on(const NamedDesktops& desktops)
{
    // SDL left to choose would try every driver it has.
    if (!desktops.any()) {
        return nullptr;
    }
    return WindowHost::open(desktops);
}

}  // namespace pc
