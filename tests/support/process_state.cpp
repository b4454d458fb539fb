#include "tests/support/process_state.h"

#include <sys/syscall.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

namespace ravik_test {

bool a_thread_polls_without_limit()
{
    constexpr std::uint32_t NO_LIMIT = 0xFFFFFFFF;  // poll's timeout of -1 ms, an int
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::string call;
        try {
            call = read_file(task.path() / "syscall");
        } catch (const std::runtime_error&) {
            continue;
        }
        // The call's number, then its arguments: poll's are the descriptors,
        // their count and the timeout.
        std::istringstream words(call);
        long number = -1;
        std::string descriptors;
        std::string count;
        std::string timeout;
        if (words >> number >> descriptors >> count >> timeout && number == SYS_poll &&
            static_cast<std::uint32_t>(std::stoull(timeout, nullptr, 16)) == NO_LIMIT) {
            return true;
        }
    }
    return false;
}

}  // namespace ravik_test
