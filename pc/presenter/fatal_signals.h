// The signals that would end the process while it holds what it must give
// back first (a terminal in raw mode on its alternate screen, a window):
// caught, so that it is given back, and then let end the process as they
// would have without us, so that the shell sees what ended it.
//
// A handler may call only async-signal-safe functions.  So either giving
// back is made of those alone (prebuilt bytes written, saved terminal
// modes set again), and the handler does it and ends the process at once;
// or the handler only notes the signal, and a thread that looks at the
// note gives back in its own time (closing a window) and then ends the
// process with die_of.
#pragma once

#include <span>
#include <vector>

namespace pc {

// Every signal whose default action ends the process and that a handler
// may catch.
std::vector<int> fatal_signals();

class FatalSignals {
public:
    // Runs in the handler: async-signal-safe calls only.
    using GiveBack = void (*)(int signal);

    // Catches those of signals that are not ignored (a program started
    // under nohup goes on ignoring SIGHUP); give_back runs in the handler,
    // which then ends the process by the signal.
    FatalSignals(std::span<const int> signals, GiveBack give_back);
    // The handler only notes the signal, for arrived().
    explicit FatalSignals(std::span<const int> signals);
    // Puts back every disposition it changed.  One instance at a time.
    ~FatalSignals();
    FatalSignals(const FatalSignals&) = delete;
    FatalSignals& operator=(const FatalSignals&) = delete;

    // The signal that arrived last, or 0.
    int arrived() const;

    // Puts every disposition back, the signal's own to the default, and
    // raises it again: the process ends by it.
    [[noreturn]] void die_of(int signal);
};

}  // namespace pc
