// What ends the window's thread by an exception (out of memory) reaches the
// PC's thread, which then ends the program as if it had run out itself: a
// PC asleep in a long pause wakes for it, and every later call throws it.
#include "pc/presenter/window/handover.h"

#include <gtest/gtest.h>

#include <chrono>
#include <new>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(Handover, WhatBrokeTheWindowsThreadIsThrownOnThePcsThread)
{
    pc::window::Handover handover;
    std::thread window([&handover] {
        handover.opened(0, 16ms);
        std::this_thread::sleep_for(50ms);
        try {
            throw std::bad_alloc();
        } catch (...) {
            handover.broke(std::current_exception());
        }
    });
    ASSERT_TRUE(handover.wait_until_opened().has_value());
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
