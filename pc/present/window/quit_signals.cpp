#include "pc/present/window/quit_signals.h"

#include <cstdlib>

namespace pc::window {

namespace {

volatile std::sig_atomic_t arrived_signal = 0;

extern "C" void note_signal(int signal) { arrived_signal = signal; }

// What a shell reports for a process a signal killed, should raising it
// again somehow not end us.
constexpr int KILLED_BY_SIGNAL_STATUS = 128;

}  // namespace

QuitSignals::QuitSignals()
{
    arrived_signal = 0;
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

int QuitSignals::pending() const { return arrived_signal; }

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
