// The LED panel on the emulated VGA, checked on the scanned-out picture.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "machine/services.h"
#include "panel/led_panel.h"
#include "tests/support/sign_machine.h"

namespace {

using namespace std::chrono_literals;
using ravik_test::SignMachine;

constexpr int WIDTH = 640;
constexpr int PANEL_TOP = 160;
constexpr int PANEL_BOTTOM = 287;
constexpr std::uint8_t DOT[7] = {0x7C, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0x7C};

// Color at the middle of LED (column, row): 3 lit, 1 unlit.
std::uint8_t led_color(const std::vector<std::uint8_t>& colors, int column, int row)
{
    return colors[static_cast<std::size_t>((PANEL_TOP + row * 8 + 3) * WIDTH + column * 8 + 3)];
}

TEST(Panel, InitDrawsEveryDotUnlitAndNothingElse)
{
    SignMachine m;
    set_video_mode(VIDEO_MODE_PANEL);
    init_panel();

    pc::Frame frame;
    m.pc().vga().scanout(frame);
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    int wrong = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            std::uint8_t expected = 0;
            if (y >= PANEL_TOP && y <= PANEL_BOTTOM) {
                int k = (y - PANEL_TOP) % 8;
                expected = (k < 7 && (DOT[k] >> (7 - x % 8) & 1)) ? 1 : 0;
            }
            std::size_t i = static_cast<std::size_t>(y * WIDTH + x);
            std::uint32_t rgb = expected == 1 ? 0x510000 : 0x000000;  // DAC 20 -> 81
            wrong += frame.colors[i] != expected || frame.rgb[i] != rgb;
        }
    }
    EXPECT_EQ(wrong, 0);

    // The four colors the panel sets, whether or not a pixel shows them
    // yet: color 7 (the mode's light grey) is made black as well.
    const std::pair<int, std::uint32_t> colors[] = {{0, 0x000000}, {1, 0x510000}, {3, 0xFF0000}, {7, 0x000000}};
    for (const auto& [color, rgb] : colors) {
        EXPECT_EQ(frame.palette[static_cast<std::size_t>(color)], rgb) << "color " << color;
    }
}

TEST(Panel, LitDrawnBeforeTheFirstShiftShowsColorThree)
{
    SignMachine m;
    set_video_mode(VIDEO_MODE_PANEL);
    init_panel();
    draw_led(5, 7, 1);
    auto colors = ravik_test::picture_colors(m.pc());
    EXPECT_EQ(led_color(colors, 5, 7), 3);
    EXPECT_EQ(led_color(colors, 6, 7), 1);
}

// A glyph whose top row is 80h 01h: lit at its first and sixteenth column.
bool top_row_edges(std::uint16_t code, std::uint8_t, std::uint8_t, std::uint8_t* d)
{
    std::memset(d, 0, 32);
    if (code == 0x8140) {
        d[0] = 0x80;
        d[1] = 0x01;
    }
    return true;
}

// Where a dot lit at step `entered` is after step `step`: it enters column 79,
// the shift copies it to 78 while 79 keeps it, then it moves one a step.
std::set<int> expected_lit(int step, std::initializer_list<int> entered)
{
    std::set<int> lit;
    for (int e : entered) {
        if (step == e) {
            lit.insert(79);
        }
        int column = 78 - (step - e);
        if (step >= e && column >= 0) {
            lit.insert(column);
        }
    }
    return lit;
}

TEST(Panel, LitColumnsTravelOneLedPerStepAndFallOffTheLeft)
{
    SignMachine m;
    m.font = top_row_edges;
    constexpr int GLYPHS = 6;
    // The key waits until the poll after the last glyph.
    m.type({std::chrono::microseconds(GLYPHS * 16 - 1), {'q'}});

    int step = 0;
    int faults = 0;
    m.on_pause([&] {
        ++step;
        auto colors = ravik_test::picture_colors(m.pc());
        std::set<int> want = expected_lit(step, {1, 16});
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 80; ++column) {
                bool lit = row == 0 && want.count(column) != 0;
                // An unlit dot is dim (1), never erased to background (0).
                if (led_color(colors, column, row) != (lit ? 3 : 1)) {
                    ADD_FAILURE() << "step " << step << " LED " << column << "," << row;
                    ++faults;
                }
            }
        }
    });
    std::string text;
    text += "\x81\x40";
    for (int i = 1; i < GLYPHS; ++i) {
        text += "\x81\x41";
    }
    EXPECT_EQ(m.run({text, "/w1"}), 0);
    EXPECT_EQ(step, GLYPHS * 16);
    EXPECT_EQ(faults, 0);
}

}  // namespace
