// Waiting for what another process or thread brings about: the condition
// looked at every 50 ms until it holds or the time is up.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace ravik_test {

inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

}  // namespace ravik_test
