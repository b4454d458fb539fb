// Which terminal the built program takes keys from and draws on when its
// standard input or output is not the terminal it runs in: keys come from
// the controlling terminal, as less and top read theirs, and every terminal
// is given back as it was.  Skipped when tmux or setsid is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/programs/ravik/sign_on_pane.h"
#include "tests/support/tmux_pane.h"

namespace {

using namespace std::chrono_literals;
using ravik_test::back_at_the_shell;
using ravik_test::eventually;
using ravik_test::read_file;
using ravik_test::showing_the_sign;
using ravik_test::TmuxPane;

class KeySources : public ravik_test::BuiltProgramTest {
protected:
    KeySources() : BuiltProgramTest({"tmux", "setsid"}) {}

    // The sign as a command line; pid names the program's process.
    std::string sign() const
    {
        return "sh -c 'echo $$ > pid; exec \"$@\" テスト' sh env LANG=C.UTF-8 LC_ALL=C.UTF-8 COLORTERM=truecolor " +
               ravik_test::quoted(binary_);
    }
};

// The line that runs the sign, between a look at the terminal's modes
// before and after it.
std::string around(const std::string& line)
{
    return "stty -a > before\n" + line + "\necho $? > status\nstty -a > after\n";
}

TEST_F(KeySources, KeysComeFromTheControllingTerminal)
{
    struct Case {
        const char* what;
        std::string line;
        // Else there is no terminal to read keys from: the sign runs until
        // a signal, as a kiosk would.
        bool key_ends_it;
    };
    const Case cases[] = {
        {"standard input /dev/null", sign() + " < /dev/null", true},
        {"standard input a pipe that stays open", "mkfifo fifo\nsleep 600 > fifo &\n" + sign() + " < fifo", true},
        {"no controlling terminal", "setsid -w " + sign() + " < /dev/null", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TmuxPane pane("sh ./run.sh; exec sleep 60", {{"run.sh", around(c.line)}});
        ASSERT_TRUE(eventually([&] { return showing_the_sign(pane); })) << pane.capture();
        pane.press("x");
        if (c.key_ends_it) {
            ASSERT_TRUE(eventually([&] { return pane.written("status"); })) << pane.capture();
            EXPECT_EQ(read_file(pane.file("status")), "0\n");
        } else {
            // A glyph takes a third of a second to scroll in.
            std::this_thread::sleep_for(1s);
            EXPECT_FALSE(pane.has("status"));
            EXPECT_TRUE(showing_the_sign(pane));
            ::kill(std::atoi(read_file(pane.file("pid")).c_str()), SIGTERM);
            ASSERT_TRUE(eventually([&] { return pane.written("after"); })) << pane.capture();
            EXPECT_EQ(read_file(pane.file("status")), "143\n");
        }
        ASSERT_TRUE(eventually([&] { return pane.written("after"); }));
        EXPECT_EQ(read_file(pane.file("after")), read_file(pane.file("before")));
        EXPECT_TRUE(back_at_the_shell(pane));
    }
}

// A second terminal B beside the pane A the sign is started in: B is
// neither put into raw mode nor read, and both are given back as they were
// once a key on A ends the sign.
TEST_F(KeySources, ATerminalNotOursIsLeftAsItIs)
{
    struct Case {
        const char* what;
        const char* redirection;
        const char* screen;  // the pane the sign is drawn on
    };
    const Case cases[] = {
        {"standard input from B", " < \"$B\"", ":0"},
        {"standard output to B", " > \"$B\"", ":1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TmuxPane pane("sh ./run.sh; exec sleep 60",
                            {{"run.sh", "while [ ! -s b ]; do sleep 0.05; done\n"
                                        "B=$(cat b)\n"
                                        "stty -a < \"$B\" > b_before\n" +
                                            around(sign() + c.redirection) + "stty -a < \"$B\" > b_after\n"}});
        std::string b = pane.tmux("new-window -d -P -F '#{pane_tty}' 'exec sleep 600'");
        ASSERT_FALSE(b.empty());
        b.pop_back();
        ravik_test::write_file(pane.file("b"), b);
        ASSERT_TRUE(eventually([&] { return showing_the_sign(pane, c.screen); })) << pane.capture(c.screen);
        const std::string b_now =
            ravik_test::run({.words = {"sh", "-c", "stty -a < \"$0\"", b}, .time_limit = 10s}).output;
        EXPECT_EQ(b_now, read_file(pane.file("b_before")));

        pane.press("x");
        ASSERT_TRUE(eventually([&] { return pane.written("b_after"); })) << pane.capture();
        EXPECT_EQ(read_file(pane.file("status")), "0\n");
        EXPECT_EQ(read_file(pane.file("after")), read_file(pane.file("before")));
        EXPECT_EQ(read_file(pane.file("b_after")), read_file(pane.file("b_before")));
        EXPECT_TRUE(back_at_the_shell(pane, ":0"));
        EXPECT_TRUE(back_at_the_shell(pane, ":1"));
    }
}

}  // namespace
