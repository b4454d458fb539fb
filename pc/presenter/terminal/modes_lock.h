// The lock that lets one program at a time change a terminal's modes.
//
// Two programs may read keys from one terminal (ravik A | ravik B).  Were
// each to save the modes it finds and put them back at its end, the one
// that starts second would save the first one's raw modes, and whichever
// ended last would leave them behind.  So a program changes the modes only
// while it holds this lock: it saves the modes once it has the lock, and
// puts them back before it lets go.  The modes a new holder finds are then
// never another holder's, whatever the order in which programs start and
// end, and the last to let go leaves them as they were before the first.
// The kernel lets go of the lock for a process that dies.
//
// It is a POSIX record lock on the terminal's device, as fcntl(2) takes
// it: one that belongs to the process.  The programs of a pipeline share
// the shell's open file description of the terminal, which would own an
// flock(2) or an OFD lock for all of them at once, and a fresh open of the
// device may be refused to another user (su nobody -c).  A write lock needs
// a descriptor open for writing; the terminal's own, inherited, is one.
#pragma once

namespace pc::terminal {

// A descriptor on the terminal that keys_fd reads (itself, or standard
// input, output or error) open for writing, that the lock can be taken
// on; -1 when there is none.  keys_fd may be /dev/tty, whose device is not
// the terminal's own.
int modes_lock_fd(int keys_fd);

// Async-signal-safe, both.  True when the lock is this process's now.
bool lock_modes(int lock_fd);
void unlock_modes(int lock_fd);

}  // namespace pc::terminal
