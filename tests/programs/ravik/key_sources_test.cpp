// Which terminal the built program takes keys from and draws on when its
// standard input or output is not the terminal it runs in: keys come from
// the controlling terminal, as less and top read theirs, or without one
// (su -c, setsid) from the terminal drawn on, while whatever started the
// program waits in front there.  Every terminal is given back as it was,
// also when another program comes in front or the terminal closes.
// Skipped when tmux, setsid or bash is missing; su's also when su is, or
// when the tests do not run as root.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/programs/ravik/sign_on_pane.h"
#include "tests/support/process_state.h"
#include "tests/support/tmux_pane.h"

namespace {

using namespace std::chrono_literals;
using ravik_test::back_at_the_shell;
using ravik_test::ended;
using ravik_test::eventually;
using ravik_test::pid_in;
using ravik_test::read_file;
using ravik_test::showing_the_sign;
using ravik_test::TmuxPane;
using Files = std::vector<std::pair<std::string, std::string>>;

// Run by another user, who writes the program's pid into the pane's folder.
constexpr const char* UNDER_SU = "su -s /bin/sh nobody -c \"exec sh ./sign.sh\"";

class KeySources : public ravik_test::BuiltProgramTest {
protected:
    KeySources() : BuiltProgramTest({"tmux", "setsid", "bash"}) {}

    // The sign as a command line; pid names the program's process.
    std::string sign() const
    {
        return "sh -c 'echo $$ > pid; exec \"$@\" テスト' sh env LANG=C.UTF-8 LC_ALL=C.UTF-8 COLORTERM=truecolor " +
               ravik_test::quoted(binary_);
    }

    // The files of a pane whose lines may run the sign as nobody: the
    // folder open to all, sign.sh the sign.
    Files for_su(const std::string& run) const
    {
        return {{"run.sh", "chmod 777 .\n" + run}, {"sign.sh", ravik_test::sign_script(binary_)}};
    }

    // An interactive shell with job control, as a user meets it, with the
    // terminal's modes in `before`.
    std::unique_ptr<TmuxPane> interactive_shell(const std::string& sign_line) const
    {
        auto pane =
            std::make_unique<TmuxPane>("chmod 777 .; exec bash --noprofile --rcfile ./bashrc -i",
                                       Files{{"bashrc", "PS1='$ '\n"}, {"sign.sh", ravik_test::sign_script(binary_)}});
        EXPECT_TRUE(eventually([&] { return pane->tmux("capture-pane -p").find("$") != std::string::npos; }));
        pane->type_line("stty -a > before; " + sign_line);
        return pane;
    }
};

// Only root may su without a password.
bool su_here() { return ::geteuid() == 0 && ravik_test::installed("su"); }
constexpr const char* SU_NEEDS = "su -c needs su, and root to run it without a password";

// The line that runs the sign, between a look at the terminal's modes
// before and after it.
std::string around(const std::string& line)
{
    return "stty -a > before\n" + line + "\necho $? > status\nstty -a > after\n";
}

// The sign ends at a key with status 0, the terminal as it was.
void ends_at(const TmuxPane& pane, const std::string& key)
{
    ASSERT_TRUE(eventually([&] { return showing_the_sign(pane); })) << pane.capture();
    pane.press(key);
    ASSERT_TRUE(eventually([&] { return pane.written("after"); })) << pane.capture();
    EXPECT_EQ(read_file(pane.file("status")), "0\n");
    EXPECT_EQ(read_file(pane.file("after")), read_file(pane.file("before")));
    EXPECT_TRUE(back_at_the_shell(pane));
}

// The sign is gone and the interactive shell's terminal is as it was.
void ended_at_the_shell(const TmuxPane& pane)
{
    ASSERT_TRUE(eventually([&] { return pid_in(pane.file("pid")) > 0; })) << pane.capture();
    ASSERT_TRUE(eventually([&] { return ended(pid_in(pane.file("pid"))); })) << pane.capture();
    ASSERT_TRUE(eventually([&] { return back_at_the_shell(pane); })) << pane.capture();
    pane.type_line("stty -a > after");
    ASSERT_TRUE(eventually([&] { return pane.written("after"); }));
    EXPECT_EQ(read_file(pane.file("after")), read_file(pane.file("before")));
}

TEST_F(KeySources, KeysComeFromTheControllingTerminal)
{
    struct Case {
        const char* what;
        std::string line;
    };
    const Case cases[] = {
        {"standard input /dev/null", sign() + " < /dev/null"},
        {"standard input a pipe that stays open", "mkfifo fifo\nsleep 600 > fifo &\n" + sign() + " < fifo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TmuxPane pane("sh ./run.sh; exec sleep 60", {{"run.sh", around(c.line)}});
        ends_at(pane, "x");
    }
}

// Ctrl+C is a key there too: the terminal is in the program's raw mode.
TEST_F(KeySources, WithoutOneKeysComeFromTheTerminalDrawnOn)
{
    for (const char* key : {"x", "C-c"}) {
        SCOPED_TRACE(key);
        const TmuxPane pane("sh ./run.sh; exec sleep 60", {{"run.sh", around("setsid -w " + sign() + " < /dev/null")}});
        ends_at(pane, key);
    }
}

TEST_F(KeySources, UnderSuKeysComeFromTheTerminalDrawnOn)
{
    if (!su_here()) {
        GTEST_SKIP() << SU_NEEDS;
    }
    for (const char* key : {"x", "C-c"}) {
        SCOPED_TRACE(key);
        const TmuxPane pane("sh ./run.sh; exec sleep 60", for_su(around(UNDER_SU)));
        ends_at(pane, key);
    }
}

// A shell back in front takes the keys typed there: the sign gives the
// screen back and ends.  setsid returns at once, its program in a session
// of its own: the shell is in front from the start, and the sign says so.
TEST_F(KeySources, AnotherProgramInFrontEndsIt)
{
    const auto pane = interactive_shell("setsid sh ./sign.sh");
    ended_at_the_shell(*pane);
    EXPECT_NE(pane->tmux("capture-pane -p -J").find("ravik: another program is in front"), std::string::npos)
        << pane->capture();
}

TEST_F(KeySources, AnotherProgramInFrontEndsItUnderSu)
{
    if (!su_here()) {
        GTEST_SKIP() << SU_NEEDS;
    }
    const auto pane = interactive_shell(UNDER_SU);
    ASSERT_TRUE(eventually([&] { return showing_the_sign(*pane); })) << pane->capture();
    const pid_t su = ravik_test::first_child_of(std::atoi(pane->format("pane_pid").c_str()));
    ASSERT_GT(su, 0);
    ::kill(su, SIGKILL);
    ended_at_the_shell(*pane);
}

// Closing the terminal (the pane, here with its server) ends the sign,
// however long its pauses: at /w0 it would otherwise spin for ever.
void closing_the_pane_ends(TmuxPane& pane)
{
    ASSERT_TRUE(eventually([&] { return showing_the_sign(pane); })) << pane.capture();
    const pid_t sign = pid_in(pane.file("pid"));
    ASSERT_GT(sign, 0);
    pane.tmux("kill-server");
    EXPECT_TRUE(eventually([&] { return ended(sign); })) << "state " << ravik_test::state_of(sign);
}

TEST_F(KeySources, AClosedTerminalEndsIt)
{
    struct Case {
        const char* what;
        const char* command;
    };
    const Case cases[] = {
        {"setsid -w", "setsid -w sh ./sign.sh"},
        {"setsid -w, /w0", "setsid -w sh ./fast.sh"},
        // A controlling terminal whose hangup is ignored, as under nohup.
        {"SIGHUP ignored", "trap '' HUP; exec sh ./sign.sh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TmuxPane pane(c.command, {{"sign.sh", ravik_test::sign_script(binary_)},
                                  {"fast.sh", ravik_test::sign_script(binary_, "", "/w0")}});
        closing_the_pane_ends(pane);
    }
}

TEST_F(KeySources, AClosedTerminalEndsItUnderSu)
{
    if (!su_here()) {
        GTEST_SKIP() << SU_NEEDS;
    }
    TmuxPane pane("sh ./run.sh", for_su(UNDER_SU));
    closing_the_pane_ends(pane);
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
