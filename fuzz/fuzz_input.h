// Bytes from libFuzzer taken apart as a fuzzer needs them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ravik_fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ == size_; }

    // The next byte, 0 once all are taken.
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }

    std::uint16_t word()
    {
        const std::uint8_t low = byte();
        return static_cast<std::uint16_t>(low | byte() << 8);
    }

    // The bytes not taken yet.
    std::string_view rest()
    {
        const std::string_view bytes(reinterpret_cast<const char*>(data_) + at_, size_ - at_);
        at_ = size_;
        return bytes;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace ravik_fuzz
