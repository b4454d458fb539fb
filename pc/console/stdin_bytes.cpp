#include "pc/console/stdin_bytes.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

std::optional<std::uint8_t> StdinBytes::next()
{
    if (at_end_) {
        return std::nullopt;
    }
    // A pipe whose writer has not written yet is no key, not the end.
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) {
        return std::nullopt;
    }
    unsigned char byte = 0;
    ssize_t n = 0;
    do {
        n = ::read(fd_, &byte, 1);
    } while (n < 0 && errno == EINTR);
    if (n == 1) {
        return byte;
    }
    if (n == 0 || errno != EAGAIN) {
        at_end_ = true;
        return END_OF_FILE;
    }
    return std::nullopt;
}

}  // namespace pc
