// Every signal that can be blocked, held back while this lives: one that
// arrives meanwhile is delivered as the hold ends, and acted on then.
// SIGKILL and SIGSTOP cannot be held, nor a fault of the program's own.
#pragma once

#include <signal.h>

namespace output {

class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t all;
        ::sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, &before_);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

}  // namespace output
