#include "tests/support/waiting_in.h"

#include <cctype>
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
    return !call.empty() && std::isdigit(static_cast<unsigned char>(call[0])) != 0 ? std::stol(call) : -1;
}

}  // namespace ravik_test
