// What ends the window's thread by an exception (out of memory) reaches the
// PC's thread, which then ends the program as if it had run out itself: a
// PC asleep in a long pause wakes for it, and every later call throws it.
#include "pc/presenter/window/handover.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>

#include "tests/support/eventually.h"
#include "tests/support/process_state.h"

namespace {

using namespace std::chrono_literals;

TEST(Handover, WhatBrokeTheWindowsThreadIsThrownOnThePcsThread)
{
    pc::window::Handover handover;
    const pid_t pc_thread = ::gettid();
    std::atomic<bool> opened{false};
    std::thread window([&] {
        handover.opened(0, 16ms);
        // The PC's thread, past the wait for the window, falls asleep in
        // the long pause.
        ravik_test::eventually([&] { return opened && ravik_test::waiting_in(pc_thread) == SYS_futex; }, 10s);
        try {
            throw std::bad_alloc();
        } catch (...) {
            handover.broke(std::current_exception());
        }
    });
    ASSERT_TRUE(handover.wait_until_opened().has_value());
    opened = true;
    EXPECT_THROW(handover.sleep_for(600s), std::bad_alloc);
    window.join();

    pc::Frame frame;
    frame.width = 1;
    frame.height = 1;
    frame.rgb.assign(1, 0);
    frame.row_changed.assign(1, 1);
    EXPECT_THROW(handover.put(frame), std::bad_alloc);
    pc::KeyBuffer keys;
    EXPECT_THROW(handover.take_keys(keys), std::bad_alloc);
    EXPECT_THROW(handover.wait_until_opened(), std::bad_alloc);
}

}  // namespace
