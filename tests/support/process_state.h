// What /proc tells a test of a process or a thread: the program behind a
// shell, su or setsid that it did not start itself, or how far another has
// got, for a test to go on once it has got as far as a blocking call,
// rather than after a fixed sleep.
#pragma once

#include <sys/types.h>

#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "tests/support/files.h"

namespace ravik_test {

// The process's state letter in /proc: T while stopped, Z once it has
// ended and nobody has waited for it (init in a container may never), '?'
// once it is gone.
inline char state_of(pid_t pid)
{
    std::string stat;
    try {
        stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    } catch (const std::runtime_error&) {
        return '?';
    }
    const std::size_t name_end = stat.rfind(')');
    return name_end == std::string::npos || name_end + 2 >= stat.size() ? '?' : stat[name_end + 2];
}

inline bool ended(pid_t pid) { return state_of(pid) == 'Z' || state_of(pid) == '?'; }

// The number of the system call that pid (a process, or a thread of any
// process) waits in, or -1 while it runs or once it has gone.
inline long waiting_in(pid_t pid)
{
    std::string call;
    try {
        call = read_file("/proc/" + std::to_string(pid) + "/syscall");
    } catch (const std::runtime_error&) {
        return -1;
    }
    return !call.empty() && std::isdigit(static_cast<unsigned char>(call[0])) != 0 ? std::stol(call) : -1;
}

// Whether a thread of this process waits in poll(2) with no time limit, as
// a client does that waits for a server that does not answer: to send it
// more, or for its reply.
bool a_thread_polls_without_limit();

// The number after label (as "rchar:") in a /proc file of pid, -1 when
// the file or the line is not there (the process has gone).
inline long long proc_count(pid_t pid, const std::string& file, const std::string& label)
{
    std::string text;
    try {
        text = read_file("/proc/" + std::to_string(pid) + "/" + file);
    } catch (const std::runtime_error&) {
        return -1;
    }
    const std::size_t at = text.find("\n" + label);
    const std::size_t start = text.rfind(label, 0) == 0 ? 0 : at == std::string::npos ? at : at + 1;
    return start == std::string::npos ? -1 : std::atoll(text.c_str() + start + label.size());
}

// The bytes the process has read from files and terminals.
inline long long bytes_read_by(pid_t pid) { return proc_count(pid, "io", "rchar:"); }

// How often the process has given up the processor to wait (in a sleep, a
// poll, a read): a program that pauses after every step does so at least
// once a step.
inline long long waits_of(pid_t pid) { return proc_count(pid, "status", "voluntary_ctxt_switches:"); }

// The first process that pid started, or 0.
inline pid_t first_child_of(pid_t pid)
{
    std::string children;
    try {
        children = read_file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    } catch (const std::runtime_error&) {
        return 0;
    }
    return static_cast<pid_t>(std::atoi(children.c_str()));
}

// The process ID a script wrote into a file, or 0 before it has.
inline pid_t pid_in(const std::string& file)
{
    try {
        return static_cast<pid_t>(std::atoi(read_file(file).c_str()));
    } catch (const std::runtime_error&) {
        return 0;
    }
}

}  // namespace ravik_test
