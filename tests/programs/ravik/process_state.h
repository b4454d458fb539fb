// What /proc tells the terminal tests of a process they did not start
// themselves: the program behind a shell, su or setsid.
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

// The number of the system call the process waits in, or -1 while it runs.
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
