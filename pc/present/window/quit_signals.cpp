#include "pc/present/window/quit_signals.h"

#include <atomic>
#include <cstdlib>

namespace pc::window {

namespace {

// Noted by whichever thread the signal interrupts and read by the window's:
// an atomic that needs no lock is safe both in a handler and across threads.
std::atomic<int> arrived_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void note_signal(int signal) { arrived_signal.store(signal, std::memory_order_relaxed); }

// What a shell reports for a process a signal killed, should raising it
// again somehow not end us.
constexpr int KILLED_BY_SIGNAL_STATUS = 128;

}  // namespace

QuitSignals::QuitSignals()
{
    arrived_signal.store(0, std::memory_order_relaxed);
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < QUIT_SIGNALS.size(); ++i) {
        Saved& s = saved_[i];
        s.signal = QUIT_SIGNALS[i];
        if (sigaction(s.signal, nullptr, &s.previous) != 0 || s.previous.sa_handler == SIG_IGN) {
            continue;
        }
        s.taken = sigaction(s.signal, &action, nullptr) == 0;
    }
}

QuitSignals::~QuitSignals() { put_back(); }

int QuitSignals::pending() const { return arrived_signal.load(std::memory_order_relaxed); }

void QuitSignals::put_back()
{
    for (Saved& s : saved_) {
        if (s.taken) {
            sigaction(s.signal, &s.previous, nullptr);
            s.taken = false;
        }
    }
}

void QuitSignals::die_of(int signal)
{
    put_back();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(KILLED_BY_SIGNAL_STATUS + signal);
}

}  // namespace pc::window
