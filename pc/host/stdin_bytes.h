// Console input redirected from a file or a pipe: the next byte at each
// poll, undecoded, as DOS reads a redirected standard input.
#pragma once

#include <cstdint>
#include <optional>

namespace pc {

class StdinBytes {
public:
    explicit StdinBytes(int fd) : fd_(fd) {}

    // The next byte if one is there; nothing while a pipe is empty, and
    // nothing ever again once the input has ended.
    std::optional<std::uint8_t> next();

private:
    int fd_ = -1;
    bool at_end_ = false;
};

}  // namespace pc
