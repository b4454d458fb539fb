// Each run of the sign starts from its static data as at program start, as a
// program that DOS has just loaded does, whatever ran before in the process:
// a glyph whose code the font lacks is blank, not the pattern an earlier
// run left in its slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/sign_machine.h"

namespace {

using ravik_test::SignMachine;

constexpr int STEPS = 100;  // every glyph of the texts below through the panel

// The font of the first run: every dot of every code lit.
bool all_lit(std::uint16_t, std::uint8_t, std::uint8_t, std::uint8_t* destination)
{
    for (int i = 0; i < 32; ++i) {
        destination[i] = 0xFF;
    }
    return true;
}

// The font of the second: no pattern for a code with lead byte EFh (it
// writes nothing, as the DOS/V service does for a code it lacks), and a
// pattern made from the code for any other.
bool lacks_ef(std::uint16_t code, std::uint8_t, std::uint8_t, std::uint8_t* destination)
{
    if (code >> 8 == 0xEF) {
        return false;
    }
    for (int i = 0; i < 32; ++i) {
        destination[i] = static_cast<std::uint8_t>(code >> (i % 2 == 0 ? 8 : 0));
    }
    return true;
}

// The color numbers of the screen after STEPS column steps, on a PC of its
// own, as a new process would have.
std::vector<std::uint8_t> screen_after_steps(const std::string& text, SignMachine::Font font)
{
    SignMachine m;
    m.font = std::move(font);
    std::vector<std::uint8_t> screen;
    m.on_pause([&] {
        if (m.pauses() == STEPS) {
            screen = ravik_test::picture_colors(m.pc());
            m.pc().switch_off();
        }
    });
    EXPECT_EQ(m.run({text, "/w1"}), std::nullopt) << "the sign ended before step " << STEPS;
    return screen;
}

TEST(FreshLoad, ARunAfterAnotherEqualsAFirstRun)
{
    struct Case {
        const char* what;
        std::string first;
        std::string second;
    };
    const Case cases[] = {
        {"a code the font lacks in the middle", "\x82\xA0\x82\xA2\x82\xA4", "\x82\xA0\xEF\x40\x82\xA4"},
        {"only codes the font lacks", "\x82\xA0\x82\xA2", "\xEF\x40\xEF\x41"},
        {"fewer glyphs than the first", "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x82\xA9", "\xEF\x40\x82\xA2"},
        {"an odd length, its last code the byte and a zero", "\x82\xA0\x82\xA2\x82\xA4", "\x82\xA0\xEF"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> first_run = screen_after_steps(c.second, lacks_ef);
        screen_after_steps(c.first, all_lit);
        const std::vector<std::uint8_t> second_run = screen_after_steps(c.second, lacks_ef);
        ASSERT_EQ(second_run.size(), first_run.size()) << c.what;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < first_run.size(); ++i) {
            differing += second_run[i] != first_run[i];
        }
        EXPECT_EQ(differing, 0u) << c.what << ": pixels unlike those of a first run";
    }
}

}  // namespace
