// What a process or a thread waits in, from /proc: for a test to go on
// once another has got as far as a blocking call, rather than after a
// fixed sleep.
#pragma once

#include <sys/types.h>

namespace ravik_test {

// The number of the system call that pid (a process, or a thread of any
// process) waits in, or -1 while it runs or once it has gone.
long waiting_in(pid_t pid);

}  // namespace ravik_test
