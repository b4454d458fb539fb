// What a process or a thread waits in, from /proc: for a test to go on
// once another has got as far as a blocking call, rather than after a
// fixed sleep.
#pragma once

#include <sys/types.h>

namespace ravik_test {

// The number of the system call that pid (a process, or a thread of any
// process) waits in, or -1 while it runs or once it has gone.
long waiting_in(pid_t pid);

// Whether a thread of this process waits in poll(2) with no time limit, as
// a client does that waits for a server that does not answer: to send it
// more, or for its reply.
bool a_thread_polls_without_limit();

}  // namespace ravik_test
