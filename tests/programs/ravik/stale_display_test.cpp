// The built program with a DISPLAY whose X server has gone, as tmux and ssh
// leave one behind: it must not take a window nobody sees, but go on as it
// would without a desktop, here headless with its key from standard input.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/built_programs.h"
#include "tests/support/child_process.h"
#include "tests/support/x_display.h"

namespace {

using namespace std::chrono_literals;
using Variables = std::vector<std::pair<std::string, std::string>>;

TEST(StaleDisplay, TheProgramGoesOnWithoutAWindow)
{
    const std::string gone = ravik_test::display_without_server();
    const std::vector<Variables> desktops{
        {{"DISPLAY", gone}}, {{"WAYLAND_DISPLAY", "nope"}}, {{"DISPLAY", gone}, {"WAYLAND_DISPLAY", "nope"}}};
    for (const Variables& desktop : desktops) {
        SCOPED_TRACE(testing::PrintToString(desktop));
        // The time limit ends it if the key is never read.
        const ravik_test::Outcome o = ravik_test::run({
            .words = {ravik_test::ravik_program().string(), "テスト", "/w0"},
            .set = desktop,
            .unset = {"DISPLAY", "WAYLAND_DISPLAY"},
            .input = ravik_test::InputBytes{"x"},
            .time_limit = 20s,
        });
        ASSERT_TRUE(o.exited);
        EXPECT_EQ(o.status, 0);
    }
}

}  // namespace
