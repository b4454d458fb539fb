// SIGINT, SIGTERM and SIGHUP while the window is open.  A handler may only
// note the signal (closing a window is far from async-signal-safe), so the
// window's thread looks at the note at least every tenth of a second,
// closes the window itself, and then lets the signal end the process as it
// would have without us.
#pragma once

#include <array>
#include <csignal>

namespace pc::window {

inline constexpr std::array<int, 3> QUIT_SIGNALS{SIGINT, SIGTERM, SIGHUP};

class QuitSignals {
public:
    // Takes over the signals not already ignored (a program started under
    // nohup keeps ignoring SIGHUP).  One instance at a time.
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal that arrived, or 0.
    int pending() const;

    // Puts every disposition back, the caught signal's to the default, and
    // raises it again.
    [[noreturn]] void die_of(int signal);

private:
    void put_back();

    struct Saved {
        int signal = 0;
        struct sigaction previous {};
        bool taken = false;
    };
    std::array<Saved, QUIT_SIGNALS.size()> saved_{};
};

}  // namespace pc::window
