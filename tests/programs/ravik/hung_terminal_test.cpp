// The built program on a pseudo-terminal that nobody reads, as when the
// terminal emulator has stopped: once the picture fills what the terminal
// holds, the program waits in write(2) for ever.  A signal that ends a
// program must end it all the same, and soon.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>

#include "tests/support/built_programs.h"
#include "tests/support/child_process.h"
#include "tests/support/eventually.h"
#include "tests/support/process_state.h"

namespace {

using namespace std::chrono_literals;

TEST(HungTerminal, AFatalSignalEndsTheProgram)
{
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(::strsignal(signal_number));
        // No core file for SIGQUIT; a terminal that takes 24-bit color, to
        // fill it sooner.
        ravik_test::Child sign(
            {.words = {"sh", "-c", "ulimit -c 0; exec \"$0\" テスト /w0", ravik_test::ravik_program().string()},
             .set = {{"LANG", "C.UTF-8"}, {"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}},
             .unset = {"DISPLAY", "WAYLAND_DISPLAY", "LC_ALL"},
             .input = ravik_test::Terminal{}});
        ASSERT_TRUE(ravik_test::eventually([&] { return ravik_test::waiting_in(sign.pid()) == SYS_write; }, 20s));
        sign.send(signal_number);
        const std::optional<ravik_test::Outcome> end = sign.wait_unread(10s);
        ASSERT_TRUE(end.has_value()) << "still running";
        EXPECT_EQ(end->signal, signal_number);
    }
}

}  // namespace
