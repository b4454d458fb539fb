// Console input redirected from a file or a pipe: the next byte at each
// poll, undecoded, as DOS reads a redirected standard input, and at its end
// Ctrl+Z, the character that ends a file on DOS: a program that polls for
// a key sees the end of its input as one.
#pragma once

#include <cstdint>
#include <optional>

namespace pc {

class StdinBytes {
public:
    explicit StdinBytes(int fd) : fd_(fd) {}

    // The next byte if one is there; nothing while a pipe is empty; Ctrl+Z
    // once the input has ended, and then nothing ever again.
    std::optional<std::uint8_t> next();

private:
    static constexpr std::uint8_t END_OF_FILE = 0x1A;

    int fd_ = -1;
    bool at_end_ = false;
};

}  // namespace pc
