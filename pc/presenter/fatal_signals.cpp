#include "pc/presenter/fatal_signals.h"

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

namespace pc {

namespace {

// Every signal whose default action ends the process and that a handler
// may catch.  The real-time signals end it too; glibc tells their range
// only at run time, and keeps the first few for itself.
constexpr int FATAL_SIGNALS[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
                                 SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
                                 SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSYS};

// What a shell reports for a process a signal ended, should raising it
// again somehow not end us.
constexpr int KILLED_BY_SIGNAL_STATUS = 128;

// All a handler reads, set before the handlers go in.  Read by whichever
// thread a signal interrupts: the note is an atomic that needs no lock, safe
// both in a handler and across threads.
struct Caught {
    struct sigaction previous {};
    bool taken = false;
};
Caught caught[NSIG];
FatalSignals::GiveBack give_back_action = nullptr;
bool installed = false;
std::atomic<int> arrived_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Async-signal-safe: sigaction(2) and raise(3) only.
void put_back()
{
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (caught[signal_number].taken) {
            ::sigaction(signal_number, &caught[signal_number].previous, nullptr);
            caught[signal_number].taken = false;
        }
    }
}

void raise_with_default_action(int signal_number)
{
    put_back();
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    ::sigemptyset(&default_action.sa_mask);
    ::sigaction(signal_number, &default_action, nullptr);
    ::raise(signal_number);
}

extern "C" void on_fatal_signal(int signal_number)
{
    const int saved_errno = errno;
    arrived_signal.store(signal_number, std::memory_order_relaxed);
    if (give_back_action != nullptr) {
        give_back_action(signal_number);
        // The signal, blocked while this runs, is delivered with its default
        // action as soon as the handler returns.
        raise_with_default_action(signal_number);
    }
    errno = saved_errno;
}

void install(std::span<const int> signals, FatalSignals::GiveBack give_back)
{
    if (installed) {
        throw std::logic_error("the fatal signals are caught already");
    }
    installed = true;
    give_back_action = give_back;
    arrived_signal.store(0, std::memory_order_relaxed);
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    ::sigemptyset(&action.sa_mask);
    // A handler that gives the screen back runs once: a fault inside it
    // ends the process as the default would.
    action.sa_flags = give_back != nullptr ? SA_RESETHAND : 0;
    for (int signal_number : signals) {
        if (signal_number <= 0 || signal_number >= NSIG) {
            continue;
        }
        Caught& c = caught[signal_number];
        if (::sigaction(signal_number, nullptr, &c.previous) != 0 || c.previous.sa_handler == SIG_IGN) {
            continue;
        }
        c.taken = ::sigaction(signal_number, &action, nullptr) == 0;
    }
}

}  // namespace

std::vector<int> fatal_signals()
{
    std::vector<int> signals(std::begin(FATAL_SIGNALS), std::end(FATAL_SIGNALS));
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
        signals.push_back(signal_number);
    }
    return signals;
}

FatalSignals::FatalSignals(std::span<const int> signals, GiveBack give_back) { install(signals, give_back); }

FatalSignals::FatalSignals(std::span<const int> signals) { install(signals, nullptr); }

FatalSignals::~FatalSignals()
{
    put_back();
    give_back_action = nullptr;
    installed = false;
}

int FatalSignals::arrived() const { return arrived_signal.load(std::memory_order_relaxed); }

void FatalSignals::die_of(int signal)
{
    raise_with_default_action(signal);
    std::_Exit(KILLED_BY_SIGNAL_STATUS + signal);
}

}  // namespace pc
