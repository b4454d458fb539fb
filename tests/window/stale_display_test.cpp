// The built program with a DISPLAY whose X server has gone, as tmux and ssh
// leave one behind: it must not take a window nobody sees, but go on as it
// would without a desktop, here headless with its key from standard input.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "x_display.h"

namespace {

TEST(StaleDisplay, TheProgramGoesOnWithoutAWindow)
{
    const char* binary = std::getenv("RAVIK_BINARY");
    if (binary == nullptr || ::access(binary, X_OK) != 0) {
        GTEST_SKIP() << "the program is not built";
    }
    const std::string gone = ravik_test::display_without_server();
    const std::vector<std::string> desktops{"DISPLAY=" + gone, "WAYLAND_DISPLAY=nope",
                                            "DISPLAY=" + gone + " WAYLAND_DISPLAY=nope"};
    for (const std::string& desktop : desktops) {
        SCOPED_TRACE(desktop);
        // timeout(1) ends it with 124 if the key is never read.
        const std::string command = "printf x | env -u DISPLAY -u WAYLAND_DISPLAY " + desktop +
                                    " timeout 20 '" + binary + "' テスト /w0 > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

}  // namespace
