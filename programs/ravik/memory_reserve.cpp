#include "programs/ravik/memory_reserve.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace ravik {

namespace {

// Enough for the exception, the unwinding and the message, with room over.
constexpr std::size_t RESERVE_BYTES = 256 * 1024;

// Any thread may run out first.
std::atomic<void*> reserve{nullptr};

void let_go_of_reserve()
{
    std::free(reserve.exchange(nullptr));
    std::set_new_handler(nullptr);
    throw std::bad_alloc();
}

}  // namespace

bool keep_memory_reserve()
{
    void* kept = std::malloc(RESERVE_BYTES);
    if (kept == nullptr) {
        return false;
    }
    reserve = kept;
    std::set_new_handler(let_go_of_reserve);
    return true;
}

}  // namespace ravik
