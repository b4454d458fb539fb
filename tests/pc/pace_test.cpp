// The BIOS wait keeps the pace a program asks for: the host's time between
// two waits is not added to the pause, a stall is not raced after.
#include <gtest/gtest.h>

#include "pc/clock/clock.h"
#include "pc/pc.h"

namespace {

using namespace std::chrono_literals;

TEST(Pace, AWaitCountsFromTheEndOfTheLastUnlessThatIsLongPast)
{
    pc::VirtualClock clock;
    pc::Pc pc(pc::Pc::Devices{.clock = &clock, .font = {}, .console = nullptr, .attach_presenter = {}});
    pc.wait(20000);
    EXPECT_EQ(clock.now(), 20ms);

    clock.advance(300us);  // the host emulating and presenting
    pc.wait(20000);
    EXPECT_EQ(clock.now(), 40ms);

    clock.advance(25ms);  // late by more than the pause: no sleep at all
    pc.wait(20000);
    EXPECT_EQ(clock.now(), 65ms);
    pc.wait(20000);  // and the next one makes up for it
    EXPECT_EQ(clock.now(), 80ms);

    clock.advance(60ms);  // a stall: start again from now
    pc.wait(20000);
    EXPECT_EQ(clock.now(), 160ms);

    pc.wait(0);
    EXPECT_EQ(clock.now(), 160ms);
}

}  // namespace
