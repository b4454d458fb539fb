// The built program on a private X server, as a user meets it: the window
// it opens, what the window shows, and the ways to end it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/built_programs.h"
#include "tests/support/child_process.h"
#include "tests/support/eventually.h"
#include "tests/support/x_display.h"

namespace {

using namespace std::chrono_literals;
using ravik_test::Picture;

// Mode 12h's panel band, scanlines 160-287, at twice the size.
constexpr int PANEL_TOP = 320;
constexpr int PANEL_BOTTOM = 576;

// A step so long that nothing but the window ends the program in time
// (and so long that the text may not show yet).
constexpr const char* ENDLESS_STEP = "/w100000000";

std::uint32_t red(std::uint32_t rgb) { return rgb >> 16; }
std::uint32_t green_blue(std::uint32_t rgb) { return rgb & 0xFFFF; }

enum class Lit { some, any };

// The panel as the window shows it, the picture's columns left to right - 1:
// black above and below, and only red dots in the band, unlit (dark) ones
// and, once the text scrolled in, lit (bright) ones.
std::string panel_difference(const Picture& p, int left, int right, Lit lit)
{
    bool dark_led = false;
    bool lit_led = false;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t c = p.at(x, y);
            const bool in_band = y >= PANEL_TOP && y < PANEL_BOTTOM && x >= left && x < right;
            if ((!in_band && c != 0) || green_blue(c) != 0) {
                return "color " + std::to_string(c) + " at " + std::to_string(x) + "," + std::to_string(y);
            }
            dark_led = dark_led || (red(c) > 0 && red(c) < 0x80);
            lit_led = lit_led || red(c) >= 0x80;
        }
    }
    if (!dark_led || (lit == Lit::some && !lit_led)) {
        return std::string("no ") + (dark_led ? "lit" : "unlit") + " LED";
    }
    return {};
}

class WindowProgram : public testing::Test {
protected:
    void SetUp() override
    {
        if (!xvfb_.running()) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        client_ = std::make_unique<ravik_test::XClient>(xvfb_.display());
        ASSERT_TRUE(client_->connected());
    }

    // Starts the program with the text テスト and a step, and finds its window.
    void start(const std::string& step)
    {
        program_ = std::make_unique<ravik_test::Child>(ravik_test::Command{
            .words = {ravik_test::ravik_program().string(), "テスト", step},
            .set = {{"LANG", "C.UTF-8"}},
            .unset = {"LC_ALL"},
        });
        window_ = client_->find_window("ravik", 20s);
        ASSERT_NE(window_, 0u) << "no window";
    }

    // How the program ended, or nothing when it still runs after patience.
    std::optional<ravik_test::Outcome> ended(std::chrono::milliseconds patience) { return program_->wait(patience); }

    // What still differs from the panel once it shows, or after 20 s.
    std::string panel_shown(int left, int right, Lit lit)
    {
        std::string difference;
        ravik_test::eventually(
            [&] {
                difference = panel_difference(client_->grab(window_), left, right, lit);
                return difference.empty();
            },
            20s);
        return difference;
    }

    ravik_test::Xvfb xvfb_;
    std::unique_ptr<ravik_test::XClient> client_;
    // Killed, if it still runs, before the X server goes.
    std::unique_ptr<ravik_test::Child> program_;
    Window window_ = 0;
};

TEST_F(WindowProgram, ShowsThePanelAndEndsAfterAKey)
{
    ASSERT_NO_FATAL_FAILURE(start("/w20000"));
    const Picture first = client_->grab(window_);
    EXPECT_EQ(first.width, 1280);
    EXPECT_EQ(first.height, 960);
    EXPECT_EQ(panel_shown(0, 1280, Lit::some), "");

    if (!ravik_test::xdotool(xvfb_.display(), {"windowfocus", "--sync", std::to_string(window_)})) {
        GTEST_SKIP() << "xdotool is not installed";
    }
    ASSERT_TRUE(ravik_test::xdotool(xvfb_.display(), {"key", "x"}));
    // The key is read after the glyph that scrolls now, a third of a second.
    const std::optional<ravik_test::Outcome> status = ended(20s);
    ASSERT_TRUE(status.has_value()) << "still running after the key";
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->status, 0);
}

TEST_F(WindowProgram, RedrawsAndClosesDuringALongPause)
{
    ASSERT_NO_FATAL_FAILURE(start(ENDLESS_STEP));
    ASSERT_EQ(panel_shown(0, 1280, Lit::any), "");
    // Wider than 4:3: the panel keeps its shape, centred between bars.
    client_->resize(window_, 1600, 960);
    EXPECT_EQ(panel_shown(160, 1440, Lit::any), "");

    client_->ask_to_close(window_);
    const std::optional<ravik_test::Outcome> status = ended(20s);
    ASSERT_TRUE(status.has_value()) << "the close button did not end the pause";
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->status, 0);
}

// Ctrl+C is a key that the program reads only after a step; the second one
// ends it at once.
TEST_F(WindowProgram, ASecondCtrlCEndsDuringALongPause)
{
    ASSERT_NO_FATAL_FAILURE(start(ENDLESS_STEP));
    ASSERT_EQ(panel_shown(0, 1280, Lit::any), "");
    if (!ravik_test::xdotool(xvfb_.display(), {"windowfocus", "--sync", std::to_string(window_)})) {
        GTEST_SKIP() << "xdotool is not installed";
    }
    ASSERT_TRUE(ravik_test::xdotool(xvfb_.display(), {"key", "ctrl+c"}));
    EXPECT_FALSE(ended(500ms).has_value()) << "the first Ctrl+C ended the pause";
    ASSERT_TRUE(ravik_test::xdotool(xvfb_.display(), {"key", "ctrl+c"}));
    const std::optional<ravik_test::Outcome> status = ended(20s);
    ASSERT_TRUE(status.has_value()) << "the second Ctrl+C did not end the pause";
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->status, 0);
    EXPECT_EQ(client_->find_window("ravik", 0ms), 0u);
}

TEST_F(WindowProgram, QuitSignalsCloseTheWindowAndEndTheProgramByTheSignal)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        ASSERT_NO_FATAL_FAILURE(start(ENDLESS_STEP));
        ASSERT_EQ(panel_shown(0, 1280, Lit::any), "");
        program_->send(signal);
        const std::optional<ravik_test::Outcome> status = ended(20s);
        ASSERT_TRUE(status.has_value()) << "the signal did not end the pause";
        EXPECT_FALSE(status->exited);
        EXPECT_EQ(status->signal, signal);
        EXPECT_EQ(client_->find_window("ravik", 0ms), 0u);
    }
}

}  // namespace
