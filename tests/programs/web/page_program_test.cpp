// The sign as the page runs it, in WebAssembly: a run ends through DOS's
// exit or by switching the PC off, both by an exception that crosses the
// sign's frames, and every run starts from the program's own data, which
// the program image's segments give back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/clock/clock.h"
#include "pc/console/console_output.h"
#include "pc/kernel/program.h"
#include "pc/pc.h"
#include "pc/presenter/headless_presenter.h"
#include "recorder/sign_recorder.h"

namespace {

constexpr long STEPS = 20;

class Collected final : public pc::ConsoleOutput {
public:
    void write(std::string_view bytes) override { text.append(bytes); }
    void flush() override {}
    void finish() override {}
    std::string text;
};

TEST(PageProgram, EndsThroughDosExitWithTheStatus)
{
    pc::VirtualClock clock;
    Collected console;
    pc::Pc pc(pc::Pc::Devices{.clock = &clock, .console = &console});
    EXPECT_EQ(pc::run_program(pc, pc::CommandLine({"RAVIK.EXE"})), 0);
    EXPECT_EQ(console.text.substr(0, 31), "Ravikon for DOS/V version1.00\r\n");
}

// Every dot lit for a code of lead byte 88h; nothing written for any other,
// as the DOS/V service does for a code it lacks.
bool lit_for_88(std::uint16_t code, std::uint8_t, std::uint8_t, std::uint8_t* destination)
{
    if (code >> 8 != 0x88) {
        return false;
    }
    for (int i = 0; i < 32; ++i) {
        destination[i] = 0xFF;
    }
    return true;
}

std::vector<std::uint8_t> screen_after_steps(const std::string& text)
{
    recorder::SignRecorder sign(lit_for_88, pc::CommandLine({"RAVIK.EXE", text, "/w1"}));
    std::vector<std::uint8_t> screen;
    sign.run([&](const recorder::Step& step) {
        if (step.number < STEPS) {
            return true;
        }
        screen = step.frame().colors;
        return false;
    });
    return screen;
}

TEST(PageProgram, StartsEveryRunFromTheProgramsOwnData)
{
    const std::vector<std::uint8_t> first = screen_after_steps("\x89\x40");
    const std::vector<std::uint8_t> lit = screen_after_steps("\x88\x40");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(lit, first);
    // A code the font lacks is blank, not what the run before left in its
    // glyph's slot.
    EXPECT_EQ(screen_after_steps("\x89\x40"), first);
}

}  // namespace
