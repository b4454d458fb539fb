/*
 * Reads the syscall files under /proc to tell what a thread is blocked in, either for one given ID
 * or by going through the threads of this process. Nothing is cached, so each answer is a snapshot
 * that callers have to ask for again.
 */
#include "tests/support/waiting_in.h"

#include <sys/syscall.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/support/files.h"

namespace ravik_test {

long waiting_in(pid_t pid)
{
    std::string call;
    try {
        call = read_file("/proc/" + std::to_string(pid) + "/syscall");
    } catch (const std::runtime_error&) {
        return -1;
    }
    // The text starts with a digit only when blocked in a system call: "running" and a leading -1
    // both give -1.
    return !call.empty() && std::isdigit(static_cast<unsigned char>(call[0])) != 0 ? std::stol(call) : -1;
}

bool a_thread_polls_without_limit()
{
    constexpr std::uint32_t NO_LIMIT = 0xFFFFFFFF;  // poll's timeout of -1 ms, an int
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::string call;
        try {
            call = read_file(task.path() / "syscall");
        } catch (const std::runtime_error&) {
            // A thread can end between the listing and this read; the others still count.
            continue;
        }
        // The call's number, then its arguments: poll's are the descriptors,
        // their count and the timeout.
        std::istringstream words(call);
        long number = -1;
        std::string descriptors;
        std::string count;
        std::string timeout;
        // The argument is a whole register in hex, while the timeout is an int: the cast keeps the
        // low 32 bits, so 0xffffffff and 0xffffffffffffffff both match.
        if (words >> number >> descriptors >> count >> timeout && number == SYS_poll &&
            static_cast<std::uint32_t>(std::stoull(timeout, nullptr, 16)) == NO_LIMIT) {
            return true;
        }
    }
    return false;
}

}  // namespace ravik_test
