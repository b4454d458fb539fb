// Who is in front on a terminal that is not this process's controlling
// terminal.  A process started by su -c or by setsid has none, but draws on
// and reads keys from the terminal of the program that started it, which
// waits for it there.  tcgetpgrp(3) does not answer on such a terminal (the
// kernel tells a terminal's foreground process group only to its own
// session); /proc does: each process's stat holds its parent, its process
// group, its controlling terminal and that terminal's foreground process
// group (ps calls it TPGID).
#pragma once

#include <sys/types.h>

namespace pc::terminal {

class ForegroundWatch {
public:
    explicit ForegroundWatch(dev_t terminal);

    // The keys typed on the terminal are this process's to read: the
    // process group in front there is that of one of its ancestors, the
    // nearest on the terminal and those between (su, setsid -w, a script:
    // whatever started it and waits for it), or the terminal belongs to no
    // session at all (a console nobody has logged in on, a kiosk's).
    // Otherwise another program is in front, such as a shell back at its
    // prompt once su was killed or setsid returned at once, and the keys
    // are its.  A terminal no ancestor had at the start stays as it was
    // then: looking for other processes on it means reading all of /proc.
    bool ours() const;

private:
    dev_t terminal_ = 0;
    bool ancestor_on_it_ = false;
    bool ours_at_start_ = false;
};

}  // namespace pc::terminal
